/*
 * Finds out how an encoding treats each possible first byte by feeding all 256 values to iconv.
 * Each byte is tried as a complete character and, if that fails, alone, to see whether iconv asks
 * for more input. The finished table is read-only and kept by encoding name for later callers.
 */
#include "backend_posix/lead_byte_table.hpp"
#include "encodings/kept_per_name.hpp"

#include <halyx/locale/util/base_converter.hpp>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace halyx {
namespace locale {
namespace impl_posix {

namespace {

constexpr std::uint32_t invalid = util::base_converter::invalid_code_point;
constexpr std::uint32_t incomplete = util::base_converter::incomplete_sequence;

std::uint32_t classify(impl::iconv_handle& cd, unsigned char byte)
{
    // One descriptor serves all 256 probes, so state left by the previous byte must be cleared
    // first.
    cd.reset();
    const char lead = static_cast<char>(byte);
    const std::uint32_t c = decode_nul_terminated(cd, &lead, 1);
    if (c != invalid)
        return c;
    // Otherwise: a lead byte if iconv wants more input after it.
    cd.reset();
    std::uint32_t units[2];
    const char* ip = &lead;
    std::size_t in_left = 1;
    char* op = reinterpret_cast<char*>(units);
    std::size_t out_left = sizeof units;
    const std::size_t r = cd.convert(&ip, &in_left, &op, &out_left);
    // errno has a meaning here only when r is -1; EINVAL is iconv's report of input that ends
    // inside a character.
    const int err = errno;
    return r == static_cast<std::size_t>(-1) && err == EINVAL ? incomplete : invalid;
}

} // namespace

std::uint32_t decode_nul_terminated(impl::iconv_handle& cd, const char* bytes, std::size_t len)
{
    // The zero fill supplies the NUL after the copied bytes, which in_left counts as len + 1.
    char in[8] = {};
    std::memcpy(in, bytes, len);
    std::uint32_t units[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    const char* ip = in;
    std::size_t in_left = len + 1;
    char* op = reinterpret_cast<char*>(units);
    std::size_t out_left = sizeof units;
    cd.convert(&ip, &in_left, &op, &out_left);
    // Byte 'A' gives units {0x41, 0} and returns 0x41. If the bytes held two characters, they
    // would fill both units, leaving the NUL unread, and the result is invalid.
    return in_left == 0 && out_left == 0 && units[1] == 0 ? units[0] : invalid;
}

std::shared_ptr<const lead_byte_table> make_lead_byte_table(const std::string& encoding)
{
    // Each table takes 256 probes through iconv, more than the rest of a
    // generated locale costs, and never changes.
    static impl::kept_per_name<lead_byte_table, 16> kept;
    return kept.get(encoding, [&] {
        impl::iconv_handle cd("UTF-32LE", encoding.c_str());
        if (!cd.is_open())
            throw std::runtime_error("Unsupported encoding" + encoding);
        auto table = std::make_shared<lead_byte_table>(256);
        for (unsigned i = 0; i < 256; ++i)
            (*table)[i] = classify(cd, static_cast<unsigned char>(i));
        return std::shared_ptr<const lead_byte_table>(std::move(table));
    });
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
