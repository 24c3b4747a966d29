/*
 * Builds the data for a locale name and, when the name gives no encoding, fills it in from the
 * codeset the system reports for the opened locale.
 */
#include "core/platform_locale_data.hpp"

#include "backend_posix/posix_locale.hpp"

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

locale_data platform_locale_data(const std::string& name)
{
    locale_data data(name);
    if (data.names_encoding())
        return data;
    impl_posix::posix_locale lc = impl_posix::posix_locale::open(name);
    if (!lc)
        lc = impl_posix::posix_locale::open("C");
    // The name asked for is passed on, so the data keeps it even when the codeset comes from the C
    // fallback.
    return platform_locale_data(name, lc.get());
}

} // namespace util
} // namespace locale
} // namespace halyx
