// The icu backend: formatting from ICU's CLDR data, numbers spelled out,
// IANA time zones and the calendars of other cultures. A library built
// without ICU lacks the backend: the example says so and succeeds.
#include <halyx/locale.hpp>

#include <ctime>
#include <iostream>
#include <sstream>

namespace hl = halyx::locale;

int main()
{
#if HALYX_LOCALE_HAS_ICU
    hl::localization_backend_manager backends = hl::localization_backend_manager::global();
    backends.select("icu", hl::cat_all);
    hl::generator gen(backends);
    const std::time_t moment = 1797780600;  // 2026-12-20 15:30 UTC
    for (const char* name : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        std::ostringstream out;
        out.imbue(gen(name));
        out << name << ": " << hl::as::number << 1234567.891 << " | " << hl::as::percent << 0.25 << " | "
            << hl::as::spellout << 42 << " | " << hl::as::time_zone("America/New_York") << hl::as::datetime
            << hl::as::date_long << hl::as::time_short << moment << '\n';
        std::cout << out.str();
    }
    // A calendar the locale names: Buddhist years in Thai.
    std::ostringstream thai;
    thai.imbue(gen("th_TH.UTF-8"));
    thai << hl::as::gmt << hl::as::date << hl::as::date_long << moment;
    std::cout << "th_TH.UTF-8: " << thai.str() << '\n';
#else
    std::cout << "this halyx-locale was built without the icu backend\n";
#endif
}
