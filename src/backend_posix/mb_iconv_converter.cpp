#include "backend_posix/mb_iconv_converter.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace halyx {
namespace locale {
namespace impl_posix {

namespace {

constexpr std::uint32_t invalid = util::base_converter::invalid_code_point;
constexpr std::uint32_t incomplete = util::base_converter::incomplete_sequence;
constexpr std::size_t failed = static_cast<std::size_t>(-1);

} // namespace

mb_iconv_converter::mb_iconv_converter(const std::string& encoding, int max_len)
    : iconv_(encoding), max_len_(max_len)
{
    if (max_len < 1 || max_len > longest)
        throw std::invalid_argument("mb_iconv_converter: character length out of range");
    lead_byte_table_ = make_lead_byte_table(encoding);
}

mb_iconv_converter::mb_iconv_converter(std::shared_ptr<const lead_byte_table> table, std::string encoding,
                                       int max_len)
    : lead_byte_table_(std::move(table)), iconv_(std::move(encoding)), max_len_(max_len)
{
}

mb_iconv_converter::~mb_iconv_converter() = default;

int mb_iconv_converter::max_len() const { return max_len_; }

bool mb_iconv_converter::is_thread_safe() const { return false; }

util::base_converter* mb_iconv_converter::clone() const
{
    return new mb_iconv_converter(lead_byte_table_, iconv_.encoding(), max_len_);
}

std::uint32_t mb_iconv_converter::to_unicode(const char*& begin, const char* end)
{
    const std::uint32_t first = decode_by_table(*lead_byte_table_, begin, end);
    if (first != incomplete || begin == end)
        return first;
    impl::iconv_handle* cd = iconv_.decoder();
    if (cd == nullptr)
        return invalid;
    // Room for exactly one code point: iconv stops after the first
    // character, and what it consumed is that character's length.
    const std::size_t avail = std::min<std::size_t>(static_cast<std::size_t>(end - begin), max_len_);
    cd->reset();
    std::uint32_t unit = 0;
    const char* ip = begin;
    std::size_t in_left = avail;
    char* op = reinterpret_cast<char*>(&unit);
    std::size_t out_left = sizeof unit;
    const std::size_t r = cd->convert(&ip, &in_left, &op, &out_left);
    const int err = errno;
    if (out_left == 0 && ip != begin) {
        begin = ip;
        return unit;
    }
    // Nothing decoded: cut off by the end of the input, or not a character
    // (nor one that decodes to a single code point).
    if (r == failed && err == EINVAL && avail == static_cast<std::size_t>(end - begin) &&
        avail < static_cast<std::size_t>(max_len_))
        return incomplete;
    return invalid;
}

std::uint32_t mb_iconv_converter::from_unicode(std::uint32_t u, char* begin, const char* end)
{
    if (u == 0)
        return encode_nul(begin, end);
    impl::iconv_handle* cd = iconv_.encoder();
    if (cd == nullptr)
        return invalid;
    cd->reset();
    char out[longest];
    const char* ip = reinterpret_cast<const char*>(&u);
    std::size_t in_left = sizeof u;
    char* op = out;
    std::size_t out_left = sizeof out;
    // The flush writes what a stateful encoder keeps back for a combining
    // character that might follow.
    if (cd->convert(&ip, &in_left, &op, &out_left) == failed || in_left != 0 || cd->flush(&op, &out_left) == failed)
        return invalid;
    const std::size_t len = static_cast<std::size_t>(op - out);
    if (len == 0 || len > static_cast<std::size_t>(max_len_))
        return invalid;
    if (static_cast<std::size_t>(end - begin) < len)
        return incomplete;
    std::memcpy(begin, out, len);
    return static_cast<std::uint32_t>(len);
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
