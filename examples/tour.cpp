// A tour of what generated locales know, side by side.
#include <halyx/locale.hpp>

#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> names{"en_US.UTF-8", "de_DE.ISO-8859-1", "de_DE@euro", "ru_RU.KOI8-R", "ja_JP.EUC-JP", "C"};
    if (argc > 1)
        names.assign(argv + 1, argv + argc);

    std::cout << std::left << std::setw(20) << "name" << std::setw(10) << "language" << std::setw(9) << "country"
              << std::setw(14) << "encoding" << std::setw(9) << "variant" << "utf8\n";
    for (const std::string& name : names) {
        const std::locale l = halyx::locale::util::create_info(std::locale::classic(), name);
        const auto& inf = std::use_facet<halyx::locale::info>(l);
        std::cout << std::setw(20) << inf.name() << std::setw(10) << inf.language() << std::setw(9) << inf.country()
                  << std::setw(14) << inf.encoding() << std::setw(9) << inf.variant() << (inf.utf8() ? "yes" : "no")
                  << '\n';
    }
}
