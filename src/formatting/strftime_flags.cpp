/*
 * Applies GNU padding, case and width flags to text that a strftime conversion wrote without them.
 * A directive enters at put_flagged_conversion, which passes it on whole if the facet can write
 * flags itself. Otherwise the facet writes into a buffer, flagged_text widens each char or wchar_t
 * to one char32_t, apply_strftime_flags edits that text, and the result is narrowed again and
 * copied to the output. Nothing is kept between calls.
 */
#include "formatting/strftime_flags.hpp"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace halyx {
namespace locale {
namespace util {
namespace {

// Only ever lengthens: text already at the width or beyond is left whole. To width 4, "-5" becomes
// "-005" with zeros and "  -5" with spaces.
void pad_to(std::u32string& text, std::size_t width, char32_t pad)
{
    if (text.size() >= width)
        return;
    const std::size_t n = width - text.size();
    // Zeros go after a sign, spaces before it.
    const std::size_t at = (pad == U'0' && !text.empty() && (text[0] == U'-' || text[0] == U'+')) ? 1 : 0;
    text.insert(at, n, pad);
}

} // namespace

// On false, default_width is left as it was, but default_pad has already been set to '0'.
bool strftime_number_format(char conversion, int& default_width, char& default_pad)
{
    default_pad = '0';
    switch (conversion) {
    case 'C': case 'd': case 'g': case 'H': case 'I': case 'm': case 'M': case 'S': case 'U': case 'V': case 'W':
    case 'y':
        default_width = 2;
        return true;
    case 'e': case 'k': case 'l':
        default_width = 2;
        default_pad = ' ';
        return true;
    case 'j':
        default_width = 3;
        return true;
    // Width 1 adds no padding, so a year written as "0099" comes out as "99" unless a width is
    // given.
    case 'G': case 'Y': case 's': case 'u': case 'w':
        default_width = 1;
        return true;
    default:
        return false;
    }
}

// Numbers return early, so '^' and '#' have no effect on them.
std::u32string apply_strftime_flags(const strftime_directive& directive, std::u32string text,
                                    const strftime_case& change_case)
{
    const char c = directive.conversion;
    int default_width = 0;
    char default_pad = 0;
    if (strftime_number_format(c, default_width, default_pad)) {
        // Only ASCII digits are the C library's padding; other digits
        // (%O's alternative ones) stand as written.
        std::size_t sign = (!text.empty() && (text[0] == U'-' || text[0] == U'+')) ? 1 : 0;
        std::size_t i = sign;
        // A zero or space goes only when an ASCII digit follows it directly, so the last digit
        // stays: "007" becomes "7", "00" becomes "0" and "-05" becomes "-5".
        while (i + 1 < text.size() && (text[i] == U'0' || text[i] == U' ') && text[i + 1] >= U'0' && text[i + 1] <= U'9')
            ++i;
        text.erase(sign, i - sign);
        std::size_t width = 0;
        char32_t pad = U' ';
        if (directive.pad == '-') {
            width = directive.width < 0 ? 0 : static_cast<std::size_t>(directive.width);
        } else {
            // An absent width is -1 and loses to the default, as does a smaller one: "07" for %1d
            // is stripped to "7", then padded back to "07".
            width = static_cast<std::size_t>(std::max(directive.width, default_width));
            pad = directive.pad == '_' ? U' ' : directive.pad == '0' ? U'0' : static_cast<char32_t>(default_pad);
        }
        pad_to(text, width, pad);
        return text;
    }
    // Lower case wins when both apply, so %^#p gives lower case. The test for 0 is needed because
    // strchr also finds the terminating null.
    const bool lower = c == 'P' || (directive.swap_case && (c == 'p' || c == 'Z'));
    const bool upper =
        !lower && (directive.upper || (directive.swap_case && c != 0 && std::strchr("aAbBh", c) != nullptr));
    // An empty std::function would throw when called, so without a mapper the case stays as
    // written.
    if ((lower || upper) && change_case)
        change_case(text, upper);
    // Names and whole patterns have no padding of their own: a width pads
    // them with spaces, or zeros when asked.
    if (directive.width > 0)
        pad_to(text, static_cast<std::size_t>(directive.width), directive.pad == '0' ? U'0' : U' ');
    return text;
}

namespace {

// Going through unsigned char keeps a high byte from being sign-extended: 0xE9 stays 0xE9, not
// 0xFFFFFFE9.
char32_t unit_of(char c)
{
    return static_cast<unsigned char>(c);
}

char32_t unit_of(wchar_t c)
{
    return static_cast<char32_t>(c);
}

} // namespace

// For char as strftime_l does in a narrow code set: widths count bytes and
// the case of each byte changes as the locale's ctype says (only ASCII in
// UTF-8); for wchar_t as wcsftime_l does, by character.
template<typename CharType>
std::basic_string<CharType> flagged_text(const strftime_directive& directive, const std::basic_string<CharType>& text,
                                         const std::locale& loc)
{
    const std::ctype<CharType>& ct = std::use_facet<std::ctype<CharType>>(loc);
    std::u32string units;
    for (const CharType c : text)
        units += unit_of(c);
    units = apply_strftime_flags(directive, std::move(units), [&ct](std::u32string& t, bool upper) {
        for (char32_t& c : t) {
            // Each unit came from one CharType, so the cast restores it. Mapping unit by unit
            // keeps the length unchanged.
            const auto unit = static_cast<CharType>(c);
            c = unit_of(upper ? ct.toupper(unit) : ct.tolower(unit));
        }
    });
    std::basic_string<CharType> out;
    for (const char32_t c : units)
        out += static_cast<CharType>(c);
    return out;
}

// The template body is visible only here, so another character type needs its own instantiation.
template std::string flagged_text<char>(const strftime_directive&, const std::string&, const std::locale&);
template std::wstring flagged_text<wchar_t>(const strftime_directive&, const std::wstring&, const std::locale&);

template<typename CharType>
std::ostreambuf_iterator<CharType> put_flagged_conversion(const std::time_put<CharType>& facet,
                                                          std::ostreambuf_iterator<CharType> out,
                                                          std::ios_base& ios, CharType fill, const std::tm& tm,
                                                          const strftime_directive& directive)
{
    if (const auto* own = dynamic_cast<const flagged_time_put<CharType>*>(&facet))
        return own->put_flagged(out, ios, fill, &tm, directive);
    // Padding depends on the full length, so the text is collected before anything reaches out.
    std::basic_stringbuf<CharType> buf;
    facet.put(std::ostreambuf_iterator<CharType>(&buf), ios, fill, &tm, directive.conversion, directive.modifier);
    const std::basic_string<CharType> text = flagged_text<CharType>(directive, buf.str(), ios.getloc());
    return std::copy(text.begin(), text.end(), out);
}

template std::ostreambuf_iterator<char> put_flagged_conversion<char>(const std::time_put<char>&,
                                                                     std::ostreambuf_iterator<char>, std::ios_base&,
                                                                     char, const std::tm&, const strftime_directive&);
template std::ostreambuf_iterator<wchar_t> put_flagged_conversion<wchar_t>(const std::time_put<wchar_t>&,
                                                                           std::ostreambuf_iterator<wchar_t>,
                                                                           std::ios_base&, wchar_t, const std::tm&,
                                                                           const strftime_directive&);

} // namespace util
} // namespace locale
} // namespace halyx
