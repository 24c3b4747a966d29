/*
 * Converts one ASCII character at a time between bytes and code points, and stands in when
 * create_codecvt gets no converter.
 */
#include <halyx/locale/util/base_converter.hpp>

namespace halyx {
namespace locale {
namespace util {

base_converter::~base_converter() = default;

int base_converter::max_len() const { return 1; }

bool base_converter::is_thread_safe() const { return false; }

// A derived converter that is not thread-safe must override this, or code_converter's per-call
// copy would be a plain ASCII one.
base_converter* base_converter::clone() const { return new base_converter(); }

std::uint32_t base_converter::to_unicode(const char*& begin, const char* end)
{
    if (begin == end)
        return incomplete_sequence;
    const unsigned char b = static_cast<unsigned char>(*begin);
    // Tested before begin moves, so a refused byte such as 0xE9 stays unread.
    if (b >= 0x80)
        return invalid_code_point;
    ++begin;
    return b;
}

std::uint32_t base_converter::from_unicode(std::uint32_t u, char* begin, const char* end)
{
    if (begin == end)
        return incomplete_sequence;
    if (u >= 0x80)
        return invalid_code_point;
    *begin = static_cast<char>(u);
    return 1;
}

} // namespace util
} // namespace locale
} // namespace halyx
