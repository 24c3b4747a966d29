#ifndef HALYX_LOCALE_SRC_SKELETON_BACKEND_BASE_HPP
#define HALYX_LOCALE_SRC_SKELETON_BACKEND_BASE_HPP

#include "backend_posix/posix_locale.hpp"

#include <halyx/locale/category_names.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/util/locale_data.hpp>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace halyx {
namespace locale {
namespace impl {

/// The options every backend takes; other names are ignored.
struct backend_options {
    /// "locale": the name; empty for the environment's (util::get_system_locale).
    std::string locale;
    /// "message_application", in the order received.
    std::vector<std::string> message_domains;
    /// "message_path", in the order received.
    std::vector<std::string> message_paths;
    /// "use_ansi_encoding", set by the value "true" and cleared by any other:
    /// an empty name then means the environment's locale in its own code
    /// set rather than in UTF-8. Only Windows tells the two apart; on POSIX
    /// systems the environment's name already carries its code set, so the
    /// option changes nothing in any backend.
    bool ansi_encoding = false;
};

/// The locale a backend is asked for, opened once per sequence of installs.
struct opened_locale {
    /// The option "locale", or the environment's names when that is empty:
    /// one name, or the mixed form of category_names::str() for names that
    /// differ by category, each as opened (a name the C library lacks is
    /// "C", one in another code set than the ctype name's is that locale in
    /// the ctype code set where there is one). `std::locale` and `newlocale`
    /// accept it as it is.
    std::string name;
    /// The ctype name parsed, with the C library's code set where it names none.
    util::locale_data data;
    /// The C library's locale for `name`: every POSIX category from its own
    /// name, "C" for a name it does not know.
    impl_posix::posix_locale platform;
    /// Whether the C library knows the ctype name.
    bool platform_has_locale = false;
    /// The names asked for, by category (all the same for a plain name).
    category_names requested;
    /// Whether the C library knows each category's name, in posix_category order.
    std::array<bool, 6> category_available{};
    /// The name library category `cat` (one bit) follows, parsed, in the
    /// ctype name's encoding: what its catalogs, calendar and info describe.
    util::locale_data data_for(category_mask cat) const;
    /// Whether the C library knows the name library category `cat` follows.
    bool available_for(category_mask cat) const
    {
        return category_available[static_cast<std::size_t>(category_names::source_of(cat))];
    }
};

/// `name` opened as every backend opens it: the C library's locale_t for
/// it (or for "C"), and the name parsed with that locale's code set where
/// it names none; a mixed name (category_names::str()) opens each
/// category's name. Throws std::runtime_error when not even "C" opens.
opened_locale open_locale(const std::string& name);

/// Makes the facets of one category: `base` with them added for one
/// character type (chars_narrow or chars_wide; 0 for cat_calendar).
using facet_factory = std::function<std::locale(const std::locale& base, char_type_mask type)>;

struct category_factory {
    category_mask category;
    facet_factory make;
};

/// What a backend makes of an opened locale.
struct backend_locale {
    /// The categories the backend makes itself. Messages, information and,
    /// where the backend lists none, a Gregorian calendar are made for it.
    std::vector<category_factory> factories;
    /// What info::available() reports: whether the backend's own data has
    /// the locale (its facets follow "C" or a root locale otherwise).
    bool available = true;
    /// The narrow encoding the backend's facets use, which catalogs are
    /// converted to; empty for the code set of the opened locale's data.
    std::string encoding;
};

/// The one implementation of localization_backend's protocol: a backend
/// derives from it and supplies open(), its part of preparing a locale.
///
/// Options are stored here and copied by clones. The first install after an
/// option change opens the locale (the name, or the environment's; the C
/// library's locale_t for it, or "C"; the code set) and hands it to open();
/// later installs reuse both. install() itself routes a category to the
/// backend's factory, and installs the catalogs, the info facet and the
/// Gregorian calendar for every backend the same way.
class backend_base : public localization_backend {
public:
    void set_option(const std::string& name, const std::string& value) final;
    void clear_options() final;
    /// `base` for a category with several bits, one the backend does not
    /// serve, or a character type other than chars_narrow and chars_wide
    /// (calendar and information take any).
    std::locale install(const std::locale& base, category_mask category, char_type_mask type) final;

protected:
    backend_base();
    /// Copies the options only: the copy opens the locale anew when first used.
    backend_base(const backend_base& other);
    backend_base& operator=(const backend_base&) = delete;
    ~backend_base() override;

    const backend_options& options() const noexcept { return options_; }

private:
    struct prepared_locale;

    /// The backend's data for `locale` and the factories that use it. The
    /// factories may keep what they capture for as long as their facets live.
    virtual backend_locale open(const opened_locale& locale) const = 0;

    const prepared_locale& prepared();

    backend_options options_;
    /// Null until the first install and after every option change.
    std::unique_ptr<const prepared_locale> prepared_;
};

} // namespace impl
} // namespace locale
} // namespace halyx

#endif
