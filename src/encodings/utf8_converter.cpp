/*
 * Converts one character at a time between UTF-8 and code points with the library's UTF-8 traits,
 * keeping no state between calls.
 */
#include "encodings/utf8_converter.hpp"

namespace halyx {
namespace locale {
namespace util {

using traits = utf::utf_traits<char>;

int utf8_converter::max_len() const { return 4; }

bool utf8_converter::is_thread_safe() const { return true; }

base_converter* utf8_converter::clone() const { return new utf8_converter(); }

std::uint32_t utf8_converter::to_unicode(const char*& begin, const char* end)
{
    // Decodes on a copy, so begin stays at the start of the character when it is invalid or cut
    // off.
    const char* p = begin;
    const utf::code_point c = traits::decode(p, end);
    if (c != utf::illegal && c != utf::incomplete)
        begin = p;
    return c;
}

std::uint32_t utf8_converter::from_unicode(std::uint32_t u, char* begin, const char* end)
{
    if (!utf::is_valid_codepoint(u))
        return invalid_code_point;
    const int width = traits::width(u);
    // Tested before the write; on success the byte count is returned instead.
    if (end - begin < width)
        return incomplete_sequence;
    traits::encode(u, begin);
    return static_cast<std::uint32_t>(width);
}

} // namespace util
} // namespace locale
} // namespace halyx
