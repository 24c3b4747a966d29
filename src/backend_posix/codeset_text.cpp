/*
 * Converts between wide text and the code set of a given locale_t, asking that locale for the name
 * so that the thread's current locale plays no part, and recognises the spellings of UTF-8.
 */
#include "backend_posix/codeset_text.hpp"

#include <halyx/locale/encoding.hpp>

#include <langinfo.h>

namespace halyx {
namespace locale {
namespace impl_posix {

std::wstring codeset_to_wide(const char* begin, const char* end, locale_t lc)
{
    return conv::to_utf<wchar_t>(begin, end, nl_langinfo_l(CODESET, lc), conv::skip_invalid);
}

std::string wide_to_codeset(const wchar_t* begin, const wchar_t* end, locale_t lc)
{
    return conv::from_utf<wchar_t>(begin, end, nl_langinfo_l(CODESET, lc), conv::skip_invalid);
}

bool is_utf8_codeset(const char* codeset)
{
    std::string lowered;
    for (; *codeset != '\0'; ++codeset) {
        const char c = *codeset;
        // Only A to Z are lowered, by arithmetic, so the result does not vary with the locale as
        // tolower's could.
        lowered += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lowered == "utf-8" || lowered == "utf8" || lowered == "utf_8";
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
