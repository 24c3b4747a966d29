// Converting text between character sets, and case conversion in a locale.
#include <halyx/locale.hpp>

#include <iostream>
#include <string>

namespace hl = halyx::locale;

int main()
{
    const std::string utf8 = "Grüße aus Köln";
    // The text has 14 characters, three of them outside ASCII: 17 bytes in UTF-8, but 14 in
    // ISO-8859-1.
    const std::string latin1 = hl::conv::from_utf<char>(utf8, "ISO-8859-1");
    const std::wstring wide = hl::conv::to_utf<wchar_t>(utf8, "UTF-8");
    // The target encoding comes before the source encoding.
    const std::string koi8 = hl::conv::between("Привет", "KOI8-R", "UTF-8");
    std::cout << utf8.size() << " bytes in UTF-8, " << latin1.size() << " in ISO-8859-1, " << wide.size()
              << " wide characters; KOI8-R bytes:";
    // Going through unsigned char keeps bytes above 0x7F positive; a signed char would print as
    // ffffff followed by the byte.
    for (unsigned char c : koi8)
        std::cout << ' ' << std::hex << static_cast<int>(c) << std::dec;
    std::cout << '\n';

    try {
        // With stop_on_invalid, a character the target lacks raises conversion_error.
        hl::conv::from_utf<char>(std::string("5 €"), "ISO-8859-1", hl::conv::stop_on_invalid);
    } catch (const hl::conv::conversion_error& e) {
        std::cout << "no euro sign in ISO-8859-1: " << e.what() << '\n';
    }

    hl::generator gen;
    const std::locale de = gen("de_DE.UTF-8");
    std::cout << hl::to_upper(utf8, de) << " / " << hl::to_lower(utf8, de) << '\n';
}
