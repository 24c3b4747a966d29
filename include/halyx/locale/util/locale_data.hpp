#ifndef HALYX_LOCALE_UTIL_LOCALE_DATA_HPP
#define HALYX_LOCALE_UTIL_LOCALE_DATA_HPP

#include <halyx/locale/config.hpp>

#include <string>

namespace halyx {
namespace locale {
namespace util {

/// A locale name split as `language_COUNTRY.encoding@variant`.
/// parse() never throws: a part that does not fit leaves its fields at the defaults.
class HALYX_LOCALE_API locale_data {
public:
    /// The language, lowered ("C" when the name has none).
    std::string lang_code = "C";
    /// The country, raised.
    std::string country_code;
    /// The text after '@', lowered.
    std::string variant_tag;
    /// The encoding, lowered ("us-ascii" when the name has none).
    std::string charset_name = "us-ascii";
    /// Whether the encoding is UTF-8 in any spelling.
    bool is_utf8 = false;

    locale_data() = default;
    /// The parts of `name`.
    explicit locale_data(const std::string& name) { parse(name); }

    /// Resets every field and parses `name` into them.
    void parse(const std::string& name);

    /// Sets charset_name and is_utf8 as an encoding part of a name would;
    /// names_encoding() is left as it is.
    void set_encoding(const std::string& encoding);

    /// Whether the name parsed gave an encoding part; without one,
    /// charset_name holds the default "us-ascii".
    bool names_encoding() const noexcept { return names_encoding_; }

private:
    void reset();
    void parse_from_lang(const std::string& input);
    void parse_from_country(const std::string& input);
    void parse_from_encoding(const std::string& input);
    void parse_from_variant(const std::string& input);

    bool names_encoding_ = false;
};

} // namespace util
} // namespace locale
} // namespace halyx

#endif
