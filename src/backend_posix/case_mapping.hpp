#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_CASE_MAPPING_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_CASE_MAPPING_HPP

#include <halyx/locale/conversion.hpp>

#include <ctype.h>
#include <locale.h>
#include <wctype.h>

namespace halyx {
namespace locale {
namespace impl_posix {

// ASCII maps by the C rules whatever the locale: a Turkish locale must not
// turn the 'i' of a keyword into a dotted capital.
inline bool ascii(unsigned c) { return c < 0x80; }
inline unsigned ascii_upper(unsigned c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }
inline unsigned ascii_lower(unsigned c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

/// One wide character (a code point) mapped upper (`upper`) or lower.
inline wchar_t map_wide(wchar_t c, bool upper, locale_t l)
{
    const unsigned u = static_cast<unsigned>(c);
    if (ascii(u))
        return static_cast<wchar_t>(upper ? ascii_upper(u) : ascii_lower(u));
    return static_cast<wchar_t>(upper ? towupper_l(static_cast<wint_t>(c), l) : towlower_l(static_cast<wint_t>(c), l));
}

/// One byte of a single-byte locale encoding mapped upper or lower.
inline char map_byte(char c, bool upper, locale_t l)
{
    const unsigned u = static_cast<unsigned char>(c);
    if (ascii(u))
        return static_cast<char>(upper ? ascii_upper(u) : ascii_lower(u));
    return static_cast<char>(upper ? toupper_l(static_cast<int>(u), l) : tolower_l(static_cast<int>(u), l));
}

/// 1 for upper case, 0 for lower case, -1 for a kind that leaves text unchanged.
inline int case_direction(converter_base::conversion_type how)
{
    switch (how) {
    case converter_base::to_upper_case: return 1;
    case converter_base::to_lower_case:
    case converter_base::to_lower_case_alt: return 0;
    default: return -1;
    }
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
