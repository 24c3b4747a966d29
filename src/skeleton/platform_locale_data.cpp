/*
 * Completes a parsed locale name with the code set that the C library reports for the opened
 * locale, and keeps the plain parse where none is reported.
 */
#include "skeleton/platform_locale_data.hpp"

#include <langinfo.h>

namespace halyx {
namespace locale {
namespace util {

locale_data platform_locale_data(const std::string& name, locale_t opened)
{
    locale_data data(name);
    if (!data.names_encoding() && opened != static_cast<locale_t>(0)) {
        const char* codeset = nl_langinfo_l(CODESET, opened);
        if (codeset != nullptr && *codeset != '\0')
            data.set_encoding(codeset);
    }
    return data;
}

} // namespace util
} // namespace locale
} // namespace halyx
