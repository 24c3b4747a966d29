#ifndef HALYX_LOCALE_SRC_FORMATTING_PADDED_OUTPUT_HPP
#define HALYX_LOCALE_SRC_FORMATTING_PADDED_OUTPUT_HPP

#include "formatting/formatting_facets.hpp"

#include <algorithm>
#include <ios>
#include <iterator>
#include <string>

namespace halyx {
namespace locale {
namespace util {
namespace impl {

/// Writes [begin, end) padded to the stream's width in display positions
/// (code points in a UTF-8 locale) with `fill`, then sets the width to 0.
/// Left adjustment pads after the text; internal pads after its first
/// `prefix` characters (a sign); anything else pads before.
template<typename CharType>
std::ostreambuf_iterator<CharType> write_padded(std::ostreambuf_iterator<CharType> out, std::ios_base& ios,
                                                CharType fill, const CharType* begin, const CharType* end,
                                                std::size_t prefix = 0)
{
    const std::streamsize w = ios.width();
    ios.width(0);
    std::size_t pad = 0;
    if (w > 0) {
        const std::size_t n =
            formatting_size_traits<CharType>::size(std::basic_string<CharType>(begin, end), ios.getloc());
        if (n < static_cast<std::size_t>(w))
            pad = static_cast<std::size_t>(w) - n;
    }
    const std::ios_base::fmtflags adjust = ios.flags() & std::ios_base::adjustfield;
    if (pad != 0 && adjust == std::ios_base::internal) {
        out = std::copy(begin, begin + prefix, out);
        begin += prefix;
    }
    if (adjust != std::ios_base::left)
        for (; pad != 0; --pad)
            *out++ = fill;
    out = std::copy(begin, end, out);
    for (; pad != 0; --pad)
        *out++ = fill;
    return out;
}

} // namespace impl
} // namespace util
} // namespace locale
} // namespace halyx

#endif
