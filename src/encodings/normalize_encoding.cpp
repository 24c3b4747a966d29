/*
 * Builds a comparison key for encoding names in one pass, so spellings differing in case or
 * punctuation match.
 */
#include "encodings/normalize_encoding.hpp"

#include <cstring>

namespace halyx {
namespace locale {
namespace conv {
namespace impl {

std::string normalize_encoding(const char* name)
{
    std::string result;
    result.reserve(std::strlen(name));
    for (; *name != '\0'; ++name) {
        const char c = *name;
        // Fixed ranges, unlike isalnum, don't depend on the C locale: "ISO-8859-1" gives
        // "iso88591".
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))
            result += c;
        else if (c >= 'A' && c <= 'Z')
            result += static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

} // namespace impl
} // namespace conv
} // namespace locale
} // namespace halyx
