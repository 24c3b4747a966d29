#ifndef HALYX_LOCALE_SRC_FORMATTING_CLASSIC_INTEGER_HPP
#define HALYX_LOCALE_SRC_FORMATTING_CLASSIC_INTEGER_HPP

#include <algorithm>
#include <ios>
#include <iterator>
#include <limits>
#include <type_traits>

namespace halyx {
namespace locale {
namespace util {
namespace impl {

/// Writes `v` in decimal as the classic locale does (a '-', or a '+' for a
/// signed type with `showpos`, then the digits) ending just before `end`;
/// returns where the text starts. `end` needs 21 characters before it.
template<typename CharType, typename ValueType>
CharType* decimal_digits(ValueType v, bool showpos, CharType* end)
{
    using unsigned_type = std::make_unsigned_t<ValueType>;
    CharType* p = end;
    const bool negative = v < 0;
    // Negating in the unsigned type is defined for the minimum value too.
    unsigned_type u = negative ? static_cast<unsigned_type>(unsigned_type(0) - static_cast<unsigned_type>(v))
                               : static_cast<unsigned_type>(v);
    do {
        *--p = static_cast<CharType>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (negative)
        *--p = CharType('-');
    else if (std::is_signed<ValueType>::value && showpos)
        *--p = CharType('+');
    return p;
}

/// Writes `v` exactly as std::num_put does for a stream with the classic
/// locale and the flags and width of `ios` (base, showbase, showpos,
/// uppercase, adjustment), then sets the width of `ios` to 0. The classic
/// locale has no grouping and widens digits to themselves, so this needs no
/// stream of its own: that is all it is for.
template<typename CharType, typename ValueType>
std::ostreambuf_iterator<CharType> put_classic_integer(std::ostreambuf_iterator<CharType> out, std::ios_base& ios,
                                                       CharType fill, ValueType v)
{
    static_assert(std::is_integral<ValueType>::value, "integers only");
    using unsigned_type = std::make_unsigned_t<ValueType>;
    const std::ios_base::fmtflags flags = ios.flags();
    const std::ios_base::fmtflags base = flags & std::ios_base::basefield;
    const bool upper = (flags & std::ios_base::uppercase) != 0;
    const bool showbase = (flags & std::ios_base::showbase) != 0;

    // Octal digits of a 64-bit value are the longest: 22, plus a prefix.
    CharType buf[std::numeric_limits<unsigned_type>::digits / 3 + 4];
    CharType* const end = buf + sizeof buf / sizeof buf[0];
    CharType* p = end;
    std::size_t prefix = 0; // sign or 0x kept in front of internal padding
    if (base == std::ios_base::oct) {
        unsigned_type u = static_cast<unsigned_type>(v);
        do {
            *--p = static_cast<CharType>('0' + (u & 7));
            u >>= 3;
        } while (u != 0);
        if (showbase && v != 0)
            *--p = CharType('0');
    } else if (base == std::ios_base::hex) {
        const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        unsigned_type u = static_cast<unsigned_type>(v);
        do {
            *--p = static_cast<CharType>(digits[u & 15]);
            u >>= 4;
        } while (u != 0);
        if (showbase && v != 0) {
            *--p = CharType(upper ? 'X' : 'x');
            *--p = CharType('0');
            prefix = 2;
        }
    } else {
        p = decimal_digits(v, (flags & std::ios_base::showpos) != 0, end);
        prefix = *p == CharType('-') || *p == CharType('+') ? 1 : 0;
    }

    const std::size_t len = static_cast<std::size_t>(end - p);
    const std::streamsize w = ios.width();
    ios.width(0);
    std::size_t pad = w > 0 && static_cast<std::size_t>(w) > len ? static_cast<std::size_t>(w) - len : 0;
    const std::ios_base::fmtflags adjust = flags & std::ios_base::adjustfield;
    if (pad != 0 && adjust == std::ios_base::internal) {
        out = std::copy(p, p + prefix, out);
        p += prefix;
    }
    if (adjust != std::ios_base::left)
        for (; pad != 0; --pad)
            *out++ = fill;
    out = std::copy(p, end, out);
    for (; pad != 0; --pad)
        *out++ = fill;
    return out;
}

} // namespace impl
} // namespace util
} // namespace locale
} // namespace halyx

#endif
