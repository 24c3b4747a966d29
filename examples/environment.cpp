// The locale the user chose in the environment (LC_ALL, LC_CTYPE, LANG):
// an empty name asks for it.
//   LANG=de_DE.UTF-8 environment
#include <halyx/locale.hpp>

#include <ctime>
#include <iostream>

namespace hl = halyx::locale;

int main()
{
    hl::generator gen;
    const std::locale loc = gen("");
    const hl::info& inf = std::use_facet<hl::info>(loc);
    std::cout << "the environment names " << inf.name() << ": language " << inf.language() << ", country "
              << (inf.country().empty() ? "none" : inf.country()) << ", encoding " << inf.encoding()
              << (inf.available() ? "" : " (not installed: C conventions)") << '\n';
    // Make it the program's global locale, so that every stream created
    // later uses it; cout existed before, so it is imbued by hand.
    std::locale::global(loc);
    std::cout.imbue(loc);
    std::cout << hl::as::number << 1234567 << " | " << hl::as::currency << 1234.5 << " | " << hl::as::gmt
              << hl::as::date << std::time_t(1797780600) << '\n';
}
