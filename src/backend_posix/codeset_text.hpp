#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_CODESET_TEXT_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_CODESET_TEXT_HPP

#include <halyx/locale/config.hpp>

#include <locale.h>

#include <string>

namespace halyx {
namespace locale {
namespace impl_posix {

// The C library speaks the locale's code set (nl_langinfo CODESET); the wide
// facets speak UTF-32. Bytes that do not convert are dropped; a code set that
// cannot be converted at all throws conv::invalid_charset_error.

std::wstring codeset_to_wide(const char* begin, const char* end, locale_t lc);
std::string wide_to_codeset(const wchar_t* begin, const wchar_t* end, locale_t lc);

/// Whether the code set is spelled as UTF-8 (utf-8, utf8, utf_8 in any case).
bool is_utf8_codeset(const char* codeset);

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
