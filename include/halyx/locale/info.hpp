#ifndef HALYX_LOCALE_INFO_HPP
#define HALYX_LOCALE_INFO_HPP

#include <halyx/locale/categories.hpp>
#include <halyx/locale/config.hpp>
#include <halyx/locale/util/locale_data.hpp>

#include <cstddef>
#include <locale>
#include <string>

namespace halyx {
namespace locale {

/// What a generated locale knows about its own name.
class HALYX_LOCALE_API info : public std::locale::facet {
public:
    /// The facet identity.
    static std::locale::id id;

    // A fixed underlying type: any int is a value the facet answers.
    /// The text properties get_string_property answers.
    enum string_property : int {
        info_language = 0,
        info_country = 1,
        info_variant = 2,
        info_encoding = 3,
        info_name = 4,
    };
    /// The old, misspelled name.
    using string_propery [[deprecated("use string_property")]] = string_property;
    /// The integer properties get_integer_property answers.
    enum integer_property : int {
        info_utf8 = 0,
        info_available = 1,
    };

    /// `refs` as std::locale::facet takes it.
    explicit info(std::size_t refs = 0) : std::locale::facet(refs) {}

    /// The parts of the name `language_COUNTRY.encoding@variant` (language
    /// lowered, country raised, encoding and variant lowered), the whole name,
    /// and whether the encoding is UTF-8.
    ///@{
    std::string language() const { return get_string_property(info_language); }
    std::string country() const { return get_string_property(info_country); }
    std::string variant() const { return get_string_property(info_variant); }
    std::string encoding() const { return get_string_property(info_encoding); }
    std::string name() const { return get_string_property(info_name); }
    bool utf8() const { return get_integer_property(info_utf8) != 0; }
    ///@}
    /// False when the platform lacks the named locale and the facets of the
    /// backend that made this one follow "C" instead (the name still selects
    /// catalogs and the calendar). Generate the locale (localedef) or point
    /// LOCPATH at it to make it available.
    bool available() const { return get_integer_property(info_available) != 0; }
    /// The name the facets of library category `cat` (one bit) were made
    /// from: name() unless the locale was generated from names that differ
    /// by category (category_names), where name() and the parts above
    /// describe the ctype name.
    std::string category_name(category_mask cat) const { return get_category_name(cat); }
    /// available() for the name category `cat` (one bit) was made from.
    bool available(category_mask cat) const { return get_category_available(cat); }

    /// The property `v`; an unknown one is empty, or 0.
    ///@{
    virtual std::string get_string_property(string_property v) const = 0;
    virtual int get_integer_property(integer_property v) const = 0;
    /// Defaults: name() and available(), as for a locale made from one name.
    virtual std::string get_category_name(category_mask cat) const;
    virtual bool get_category_available(category_mask cat) const;

///@}
protected:
    ~info() override;
};

namespace util {

/// The default locale name: LC_ALL, then LC_CTYPE, then LANG (empty values
/// count as unset), else "C". The argument has no effect.
HALYX_LOCALE_API std::string get_system_locale(bool use_utf8_on_windows = false);

/// `in` with an info facet describing `name`.
HALYX_LOCALE_API std::locale create_info(const std::locale& in, const std::string& name);

/// `in` with an info facet for `name` whose parts are `data`: what the
/// backend found the name to be (its code set completed from the platform).
/// `available` is what info::available() reports: whether the platform
/// provided the locale the backend's other facets were made from.
HALYX_LOCALE_API std::locale create_info(const std::locale& in, const std::string& name, const locale_data& data,
                                         bool available = true);

} // namespace util
} // namespace locale
} // namespace halyx

#endif
