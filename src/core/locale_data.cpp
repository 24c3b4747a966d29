/*
 * Splits a locale name of the form language_COUNTRY.encoding@variant into its parts. Each parse
 * step takes the text up to the next separator, stores it in its normal case and hands the rest to
 * the step that separator calls for. A step that meets an empty or malformed part stops there:
 * parts stored earlier stay, later ones keep the defaults from reset().
 */
#include "encodings/normalize_encoding.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/util/locale_data.hpp>

namespace halyx {
namespace locale {
namespace util {

namespace {

// Plain ASCII ranges, so the result does not depend on the current C locale as the <cctype>
// functions would.
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
char to_lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
char to_upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

std::string rest_after(const std::string& input, std::string::size_type sep)
{
    return input.substr(sep + 1);
}

} // namespace

void locale_data::reset()
{
    lang_code = "C";
    country_code.clear();
    variant_tag.clear();
    charset_name = "us-ascii";
    is_utf8 = false;
    names_encoding_ = false;
}

void locale_data::parse(const std::string& name)
{
    reset();
    parse_from_lang(name);
}

// "EN_us.UTF-8@Euro" gives lang_code "en", country_code "US", charset_name "utf-8" and variant_tag
// "euro".
void locale_data::parse_from_lang(const std::string& input)
{
    const auto end = input.find_first_of("-_.@");
    std::string part = input.substr(0, end);
    if (part.empty())
        return;
    for (char& c : part) {
        if (is_upper(c))
            c = to_lower(c);
        else if (!is_lower(c))
            return;
    }
    lang_code = part;
    if (end == std::string::npos)
        return;
    // The search stopped at one of four characters, so the default case is '@'.
    switch (input[end]) {
    case '-':
    case '_': parse_from_country(rest_after(input, end)); break;
    case '.': parse_from_encoding(rest_after(input, end)); break;
    default: parse_from_variant(rest_after(input, end)); break;
    }
}

void locale_data::parse_from_country(const std::string& input)
{
    const auto end = input.find_first_of("@.");
    std::string part = input.substr(0, end);
    if (part.empty())
        return;
    // A digit or a second '_' ends the parse here, before country_code is set.
    for (char& c : part) {
        if (is_lower(c))
            c = to_upper(c);
        else if (!is_upper(c))
            return;
    }
    country_code = part;
    if (end == std::string::npos)
        return;
    if (input[end] == '.')
        parse_from_encoding(rest_after(input, end));
    else
        parse_from_variant(rest_after(input, end));
}

void locale_data::parse_from_encoding(const std::string& input)
{
    // Only '@' ends an encoding, so the hyphens of "iso-8859-1" stay in it.
    const auto end = input.find('@');
    std::string part = input.substr(0, end);
    if (part.empty())
        return;
    set_encoding(part);
    // Tells a name that spelled its encoding out from one that kept the default, even when both
    // say us-ascii.
    names_encoding_ = true;
    if (end != std::string::npos)
        parse_from_variant(rest_after(input, end));
}

void locale_data::set_encoding(const std::string& encoding)
{
    charset_name = encoding;
    for (char& c : charset_name)
        c = to_lower(c);
    // The normalised spelling serves this test alone; charset_name keeps its punctuation.
    is_utf8 = conv::impl::normalize_encoding(charset_name.c_str()) == "utf8";
}

void locale_data::parse_from_variant(const std::string& input)
{
    variant_tag = input;
    for (char& c : variant_tag)
        c = to_lower(c);
}

} // namespace util
} // namespace locale
} // namespace halyx
