#include <halyx/locale.hpp>

#include <iostream>

int main()
{
    std::locale l = halyx::locale::util::create_info(std::locale::classic(), "de_DE.UTF-8@euro");
    const auto& inf = std::use_facet<halyx::locale::info>(l);
    std::cout << inf.language() << ' ' << inf.country() << ' ' << inf.encoding() << ' ' << inf.variant() << '\n';
    return inf.utf8() && inf.country() == "DE" ? 0 : 1;
}
