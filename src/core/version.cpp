/*
 * Returns the version string compiled into the library, whatever header callers use.
 */
#include <halyx/locale/version.hpp>

const char* halyx_locale_version() noexcept
{
    return HALYX_LOCALE_VERSION_STRING;
}
