#ifndef HALYX_LOCALE_SRC_ENCODINGS_SUBSTITUTING_ENCODER_HPP
#define HALYX_LOCALE_SRC_ENCODINGS_SUBSTITUTING_ENCODER_HPP

#include <halyx/locale/config.hpp>

#include <string>

namespace halyx {
namespace locale {
namespace conv {
namespace impl {

/// Whether iconv can convert from UTF-8 into `charset`.
bool can_encode_to(const std::string& charset);

/// UTF-32 `text` in `charset`, whatever characters it holds: one the charset
/// lacks becomes iconv's transliteration of it (charset//TRANSLIT: "EUR" for
/// U+20AC in ISO-8859-1), or '?' where there is none. This is how GNU
/// gettext converts a catalog for a locale's code set. Throws
/// invalid_charset_error when iconv cannot open `charset`.
std::string from_utf32_substituting(const std::wstring& text, const std::string& charset);

} // namespace impl
} // namespace conv
} // namespace locale
} // namespace halyx

#endif
