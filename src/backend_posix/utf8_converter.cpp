#include "backend_posix/utf8_converter.hpp"

#include "backend_posix/case_mapping.hpp"
#include "encodings/utf8_codec.hpp"

#include <stdexcept>

namespace halyx {
namespace locale {
namespace impl_posix {

utf8_converter::utf8_converter(posix_locale lc, std::size_t refs) : converter<char>(refs), lc_(std::move(lc))
{
    if (!lc_)
        throw std::invalid_argument("case converter needs an open POSIX locale");
}

std::string utf8_converter::convert(conversion_type how, const char* begin, const char* end, int /*flags*/) const
{
    const int direction = case_direction(how);
    if (direction < 0)
        return std::string(begin, end);
    const bool upper = direction == 1;
    const locale_t l = *lc_;
    // One pass over the strict codec's own decode and encode: the same
    // results as decoding to UTF-32, mapping and encoding again (bytes that
    // are not part of a valid character are dropped one at a time), without
    // the intermediate wide string or any iconv descriptor.
    using traits = utf8_codec::traits;
    std::string out;
    out.resize(static_cast<std::size_t>(end - begin) + traits::max_width);
    std::size_t used = 0;
    const char* p = begin;
    while (p != end) {
        const unsigned char b = static_cast<unsigned char>(*p);
        if (b < 0x80) {
            out[used++] = static_cast<char>(upper ? ascii_upper(b) : ascii_lower(b));
            ++p;
            continue;
        }
        const char* const start = p;
        const utf::code_point c = traits::decode(p, end);
        if (c == utf::illegal || c == utf::incomplete) {
            p = start + 1;
            continue;
        }
        const utf::code_point mapped = static_cast<utf::code_point>(map_wide(static_cast<wchar_t>(c), upper, l));
        if (!utf::is_valid_codepoint(mapped))
            continue;
        // Keep room for this character and one byte per byte still to come.
        const std::size_t needed = used + traits::max_width + static_cast<std::size_t>(end - p);
        if (needed > out.size())
            out.resize(2 * needed);
        used = static_cast<std::size_t>(traits::encode(mapped, &out[used]) - out.data());
    }
    out.resize(used);
    return out;
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
