// Numbers, currency and dates for several locales, through stream
// manipulators and through format strings.
#include <halyx/locale.hpp>

#include <ctime>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace hl = halyx::locale;

int main()
{
    hl::generator gen;
    const std::time_t moment = 1797780600;  // 2026-12-20 15:30 UTC
    for (const char* name : {"en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8"}) {
        std::ostringstream out;
        out.imbue(gen(name));
        // Manipulators change the stream until changed again.
        out << name << ": " << std::setprecision(10) << hl::as::number << 1234567.891 << " | " << hl::as::currency
            << 1234.5 << " | " << hl::as::currency_iso << 1234.5 << hl::as::currency_default << " | " << hl::as::gmt
            << hl::as::date << moment << " | " << hl::as::time << moment << hl::as::classic << '\n';
        // The same through a format string, as a translator would write it.
        out << hl::format("  {1,num} items, {2,cur}, on {3,date,gmt} at {3,time,gmt}") % 1234567 % 99.5 % moment
            << '\n';
        std::cout << out.str();
    }
}
