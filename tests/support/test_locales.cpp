/*
 * Asks the C library whether a locale can be opened, words the failure when it cannot, and builds
 * paths below directories fixed when the tests are compiled.
 */
#include "test_locales.hpp"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace halyx_test {

bool locale_available(const std::string& name)
{
    // With LC_ALL_MASK and no base locale, this fails unless every category can be loaded for the
    // name.
    locale_t l = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
    if (l == static_cast<locale_t>(0))
        return false;
    freelocale(l);
    return true;
}

std::string missing_locale_message(const std::string& name)
{
    const char* locpath = std::getenv("LOCPATH");
    return "test locale '" + name + "' is not available (LOCPATH=" + (locpath ? locpath : "unset") +
           "); it should have been generated into " HALYX_TEST_LOCPATH " from tests/locales.txt";
}

std::string source_path(const std::string& relative)
{
    return std::string(HALYX_TEST_SOURCE_DIR) + "/" + relative;
}

std::string binary_path(const std::string& relative)
{
    return std::string(HALYX_TEST_BINARY_DIR) + "/" + relative;
}

} // namespace halyx_test
