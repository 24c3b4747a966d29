// Built against an installed copy of the library, in C++17 and in C++20.
// It generates a locale, so a static archive that lost its built-in backends
// fails here. The header, the CMake package and the registry agree on
// whether the icu backend is in.
#include <halyx/locale.hpp>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <sstream>
#if __cplusplus >= 202002L
#include <span>
#endif

int main()
{
    namespace hl = halyx::locale;
    const std::locale l = hl::generator()("de_DE.UTF-8@euro");
    const auto& inf = std::use_facet<hl::info>(l);
    std::ostringstream number;
    number.imbue(l);
    number << hl::as::number << 1234;
#if __cplusplus >= 202002L
    const char standard[] = "c++20";
    const std::span<const char> shown(standard, 5);
#else
    const char* const shown = "c++17";
#endif
    std::cout << inf.language() << ' ' << inf.country() << ' ' << inf.encoding() << ' ' << inf.variant() << ' '
              << std::string(&shown[0], 5) << ' ' << halyx_locale_version() << '\n';
    const bool same_version = std::strcmp(halyx_locale_version(), HALYX_LOCALE_VERSION_STRING) == 0;
    const auto backends = hl::localization_backend_manager::global().get_all_backends();
    const bool icu_registered = std::find(backends.begin(), backends.end(), "icu") != backends.end();
    bool icu_agrees = icu_registered == (HALYX_LOCALE_HAS_ICU == 1);
#ifdef HALYX_PACKAGE_HAS_ICU
    icu_agrees = icu_agrees && HALYX_PACKAGE_HAS_ICU == HALYX_LOCALE_HAS_ICU;
#endif
    return inf.utf8() && inf.country() == "DE" && same_version && icu_agrees && !number.str().empty() ? 0 : 1;
}
