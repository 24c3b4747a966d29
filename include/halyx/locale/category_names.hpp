#ifndef HALYX_LOCALE_CATEGORY_NAMES_HPP
#define HALYX_LOCALE_CATEGORY_NAMES_HPP

#include <halyx/locale/categories.hpp>
#include <halyx/locale/config.hpp>

#include <array>
#include <string>

namespace halyx {
namespace locale {

/// The POSIX categories a locale name is given for.
enum class posix_category { ctype, collate, monetary, numeric, time, messages };

/// One locale name per POSIX category: what `setlocale(LC_ALL, "")` reads
/// from the environment, or what an application chooses.
///
///     halyx::locale::category_names names("en_US.UTF-8");
///     names.set(halyx::locale::posix_category::collate, "sv_SE.UTF-8");
///     std::locale loc = gen.generate(names);
///
/// Narrow text in the generated locale is in the encoding of the ctype
/// name: a category whose name has another code set takes the same locale
/// in that encoding where the system has it (LC_TIME=ru_RU.KOI8-R under
/// LC_CTYPE=en_US.UTF-8 writes ru_RU.UTF-8's day names).
class HALYX_LOCALE_API category_names {
public:
    /// "C" for every category.
    category_names();
    /// `name` for every category. A text in the form str() writes for
    /// mixed names ("LC_CTYPE=...;LC_COLLATE=...;...") is read back.
    explicit category_names(const std::string& name);

    /// The environment's names as setlocale(LC_ALL, "") reads them: for
    /// each category LC_ALL, then the category's own variable (LC_CTYPE,
    /// LC_COLLATE, LC_MONETARY, LC_NUMERIC, LC_TIME, LC_MESSAGES), then
    /// LANG, else "C"; an empty value counts as unset.
    static category_names from_environment();

    /// The name of category `c`.
    const std::string& get(posix_category c) const { return names_[static_cast<std::size_t>(c)]; }
    /// Gives category `c` the name `name`; returns `*this`.
    category_names& set(posix_category c, const std::string& name);

    /// The POSIX category whose name the library category `cat` (one bit)
    /// follows: collation LC_COLLATE; messages LC_MESSAGES; calendar
    /// LC_TIME; formatting and parsing LC_NUMERIC (their currency follows
    /// LC_MONETARY and their dates LC_TIME where the backend reads the
    /// platform's data per category); everything else LC_CTYPE.
    static posix_category source_of(category_mask cat);
    /// The name the library category `cat` (one bit) follows.
    const std::string& name_of(category_mask cat) const { return get(source_of(cat)); }

    /// Whether every category has the same name.
    bool uniform() const;
    /// The one name when uniform(); else every POSIX category's name in the
    /// form setlocale() returns for a mixed locale, which `std::locale` and
    /// `newlocale` accept (the categories this type does not hold take the
    /// ctype name).
    std::string str() const;

    /// Whether every category has the same name in both.
    bool operator==(const category_names& o) const { return names_ == o.names_; }
    /// Whether some category's name differs.
    bool operator!=(const category_names& o) const { return names_ != o.names_; }

private:
    std::array<std::string, 6> names_;
};

} // namespace locale
} // namespace halyx

#endif
