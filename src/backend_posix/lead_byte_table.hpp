#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_LEAD_BYTE_TABLE_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_LEAD_BYTE_TABLE_HPP

#include "encodings/iconv_handle.hpp"

#include <halyx/locale/util/base_converter.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace halyx {
namespace locale {
namespace impl_posix {

/// Per byte of a multibyte encoding: its code point when it is a character
/// by itself, incomplete_sequence when it starts a longer one, else
/// invalid_code_point.
using lead_byte_table = std::vector<std::uint32_t>;

/// The table of `encoding` as iconv decodes it, shared with earlier calls
/// for the same encoding; throws std::runtime_error "Unsupported
/// encoding<name>" when iconv cannot open it.
std::shared_ptr<const lead_byte_table> make_lead_byte_table(const std::string& encoding);

/// The code point of the one character in bytes[0, len) (len below 8), or
/// invalid_code_point. A NUL follows it, so a complete character shows as a
/// second unit of 0.
std::uint32_t decode_nul_terminated(impl::iconv_handle& cd, const char* bytes, std::size_t len);

/// The first step of decoding at `begin` (before `end`): a character of one
/// byte (position advanced past it), invalid_code_point, or
/// incomplete_sequence when the character is longer or the input is empty.
inline std::uint32_t decode_by_table(const lead_byte_table& table, const char*& begin, const char* end)
{
    if (begin == end)
        return util::base_converter::incomplete_sequence;
    const std::uint32_t entry = table[static_cast<unsigned char>(*begin)];
    if (entry != util::base_converter::incomplete_sequence && entry != util::base_converter::invalid_code_point)
        ++begin;
    return entry;
}

/// Code point 0 as its one byte: 1, or incomplete_sequence without room.
inline std::uint32_t encode_nul(char* begin, const char* end)
{
    if (begin == end)
        return util::base_converter::incomplete_sequence;
    *begin = '\0';
    return 1;
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
