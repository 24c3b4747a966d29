#ifndef HALYX_LOCALE_SRC_FORMATTING_PADDED_OUTPUT_HPP
#define HALYX_LOCALE_SRC_FORMATTING_PADDED_OUTPUT_HPP

#include <halyx/locale/formatting_facets.hpp>

#include <algorithm>
#include <cstddef>
#include <ios>
#include <iterator>
#include <string>

namespace halyx {
namespace locale {
namespace util {
namespace impl {

/// Writes [begin, end) padded to the stream's width with `fill`, measured in
/// display positions: after the text when the stream adjusts left, before it
/// otherwise. The width is used up, as by any formatted output.
template<typename CharType>
std::ostreambuf_iterator<CharType> write_padded(std::ostreambuf_iterator<CharType> out, std::ios_base& ios,
                                                CharType fill, const CharType* begin, const CharType* end)
{
    const std::streamsize w = ios.width();
    ios.width(0);
    std::size_t pad_before = 0;
    std::size_t pad_after = 0;
    if (w > 0) {
        const std::size_t n =
            formatting_size_traits<CharType>::size(std::basic_string<CharType>(begin, end), ios.getloc());
        if (n < static_cast<std::size_t>(w)) {
            const std::size_t pad = static_cast<std::size_t>(w) - n;
            if ((ios.flags() & std::ios_base::adjustfield) == std::ios_base::left)
                pad_after = pad;
            else
                pad_before = pad;
        }
    }
    for (; pad_before > 0; --pad_before)
        *out++ = fill;
    out = std::copy(begin, end, out);
    for (; pad_after > 0; --pad_after)
        *out++ = fill;
    return out;
}

} // namespace impl
} // namespace util
} // namespace locale
} // namespace halyx

#endif
