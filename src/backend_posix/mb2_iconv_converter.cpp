/*
 * Converts single characters of one or two bytes to and from Unicode code points. Decoding asks
 * the shared lead-byte table first and goes to iconv only for a byte that starts a longer
 * character; encoding uses iconv for everything except code point 0. Both directions append a NUL
 * so that a fully converted character can be recognized by what follows it.
 */
#include "backend_posix/mb2_iconv_converter.hpp"
#include "backend_posix/lead_byte_table.hpp"

#include <cstring>

namespace halyx {
namespace locale {
namespace impl_posix {

namespace {

constexpr std::uint32_t invalid = util::base_converter::invalid_code_point;
constexpr std::uint32_t incomplete = util::base_converter::incomplete_sequence;

} // namespace

mb2_iconv_converter::mb2_iconv_converter(const std::string& encoding)
    : lead_byte_table_(make_lead_byte_table(encoding)), iconv_(encoding)
{
}

mb2_iconv_converter::mb2_iconv_converter(std::shared_ptr<const lead_byte_table> table, std::string encoding)
    : lead_byte_table_(std::move(table)), iconv_(std::move(encoding))
{
}

mb2_iconv_converter::~mb2_iconv_converter() = default;

int mb2_iconv_converter::max_len() const { return 2; }

bool mb2_iconv_converter::is_thread_safe() const { return false; }

util::base_converter* mb2_iconv_converter::clone() const
{
    // Passes on the existing table, so a clone skips the 256 probes and copies just the encoding
    // name. The caller owns the returned object.
    return new mb2_iconv_converter(lead_byte_table_, iconv_.encoding());
}

std::uint32_t mb2_iconv_converter::to_unicode(const char*& begin, const char* end)
{
    const std::uint32_t first = decode_by_table(*lead_byte_table_, begin, end);
    if (first != incomplete || begin == end)
        return first;
    // A lead byte with nothing after it: begin stays put so the caller can retry with more input.
    if (end - begin < 2)
        return incomplete;
    impl::iconv_handle* cd = iconv_.decoder();
    if (cd == nullptr)
        return invalid;
    const std::uint32_t c = decode_nul_terminated(*cd, begin, 2);
    // begin moves only on success; after a failure it still points at the lead byte.
    if (c != invalid)
        begin += 2;
    return c;
}

std::uint32_t mb2_iconv_converter::from_unicode(std::uint32_t u, char* begin, const char* end)
{
    if (u == 0)
        return encode_nul(begin, end);
    impl::iconv_handle* cd = iconv_.encoder();
    if (cd == nullptr)
        return invalid;
    const std::uint32_t units[2] = {u, 0};
    char out[3] = {0, 0, 0};
    const char* ip = reinterpret_cast<const char*>(units);
    std::size_t in_left = sizeof units;
    char* op = out;
    std::size_t out_left = sizeof out;
    cd->convert(&ip, &in_left, &op, &out_left);
    // Not representable, or more than two bytes long.
    if (in_left != 0 || out_left > 1)
        return invalid;
    // Of the 3 bytes in out, one went to the NUL. A two-byte character leaves out_left 0 and len
    // 2; a one-byte character leaves 1 and len 1.
    const std::size_t len = 2 - out_left;
    // Nothing has been written to the caller's buffer yet when room is short.
    if (static_cast<std::size_t>(end - begin) < len)
        return incomplete;
    std::memcpy(begin, out, len);
    return static_cast<std::uint32_t>(len);
}

std::unique_ptr<util::base_converter> create_iconv_converter(const std::string& encoding)
{
    // The constructor reports an encoding iconv cannot open by throwing; here that becomes an
    // empty pointer.
    try {
        return std::make_unique<mb2_iconv_converter>(encoding);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
