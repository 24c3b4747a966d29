#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_CODE_UNIT_TEXT_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_CODE_UNIT_TEXT_HPP

#include "backend_icu/icu_handles.hpp"

#include <unicode/umachine.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace halyx {
namespace locale {
namespace impl_icu {

/// The character of each byte of a single-byte code set.
using single_byte_table = std::array<UChar, 256>;

/// Read-only UTexts over text in its own code units, decoded to UTF-16 a
/// small chunk at a time, so ICU walks it without a copy; native indexes
/// are the caller's code unit offsets. The text (and the table) must
/// outlive the UText and every clone of it.
///@{
/// UTF-32 (wchar_t on this platform): surrogates and values above
/// 0x10FFFF read as U+FFFD.
text_handle open_utf32_text(const wchar_t* begin, std::size_t length);
/// One byte, one character, through `table`.
text_handle open_single_byte_text(const char* begin, std::size_t length, const single_byte_table& table);
///@}

/// The character at a UTF-32 code unit as ICU reads it.
inline UChar32 utf32_char(wchar_t unit)
{
    const auto c = static_cast<std::uint32_t>(unit);
    return c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : static_cast<UChar32>(c);
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
