// Translation with plural forms and contexts from a catalog that the build
// extracts with xgettext and compiles with msgfmt.
//   translation CATALOG_DIR [LOCALE]
// CATALOG_DIR holds LANGUAGE/LC_MESSAGES/example.mo (the build writes them
// to locale/ beside the program).
#include <halyx/locale.hpp>

#include <iostream>
#include <string>

namespace hl = halyx::locale;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: translation CATALOG_DIR [LOCALE]\n";
        return 2;
    }
    const std::string catalogs = argv[1];
    const std::string name = argc > 2 ? argv[2] : "de_DE.UTF-8";

    hl::generator gen;
    gen.add_messages_path(catalogs);
    gen.add_messages_domain("example");
    const std::locale loc = gen(name);
    std::cout.imbue(loc);

    std::cout << hl::translate("Hello, world!") << '\n';
    for (int n : {0, 1, 2, 5, 21})
        std::cout << hl::format(hl::translate("{1} file was deleted.", "{1} files were deleted.", n)) % n << '\n';
    // The same word, two meanings: a context tells them apart.
    std::cout << hl::translate("menu", "Open") << " | " << hl::translate("state", "Open") << '\n';
    std::cout << hl::format(hl::translate("mail", "{1} new message", "{1} new messages", 3)) % 3 << '\n';
    // The gettext-style functions return the text at once.
    std::cout << hl::pgettext("menu", "Quit", loc) << '\n';
    std::cout << hl::format(hl::ngettext("{1} day", "{1} days", 7, loc)) % 7 << '\n';
    std::cout << hl::gettext("Not in the catalog: shown as written.", loc) << '\n';
}
