// A tour of what generated locales know, side by side.
#include <halyx/locale.hpp>

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace hl = halyx::locale;

namespace {

void show_names(const std::vector<std::string>& names)
{
    // std::left stays in force for the rows below, while setw covers just the next item and has to
    // be repeated for each column.
    std::cout << std::left << std::setw(20) << "name" << std::setw(10) << "language" << std::setw(9) << "country"
              << std::setw(14) << "encoding" << std::setw(9) << "variant" << "utf8\n";
    for (const std::string& name : names) {
        const std::locale l = hl::util::create_info(std::locale::classic(), name);
        const auto& inf = std::use_facet<hl::info>(l);
        std::cout << std::setw(20) << inf.name() << std::setw(10) << inf.language() << std::setw(9) << inf.country()
                  << std::setw(14) << inf.encoding() << std::setw(9) << inf.variant() << (inf.utf8() ? "yes" : "no")
                  << '\n';
    }
}

/// `value` written to a stream in `l` with the given display mode.
template<typename Value>
std::string shown(const std::locale& l, std::uint64_t display, Value value)
{
    // A new stream for each value keeps display flags and precision from leaking into std::cout or
    // into the next column.
    std::ostringstream ss;
    ss.imbue(l);
    hl::ios_info::get(ss).display_flags(display);
    // A fixed zone makes the printed date and time independent of the machine's own zone.
    hl::ios_info::get(ss).time_zone("GMT");
    ss << std::fixed << std::setprecision(2) << value;
    return ss.str();
}

/// Pads UTF-8 text to `width` code points (a byte count would misalign accents).
std::string pad(const std::string& s, std::size_t width)
{
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code
    // points. The French sample word below takes 15 bytes but 12 points, and gets two spaces at
    // width 14.
    std::size_t points = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++points;
    // Text that fills or exceeds the width still gets one space, so columns stay apart and the
    // unsigned subtraction cannot wrap round.
    return points >= width ? s + " " : s + std::string(width - points, ' ');
}

void show_formatting(const std::vector<std::string>& names)
{
    hl::generator gen;
    // The last letter is a separate literal because a hex escape takes in every hex digit that
    // follows: "\xa9e" would be read as one escape.
    const std::string word = "cr\xc3\xa8me br\xc3\xbbl\xc3\xa9" "e";
    const std::vector<std::string> words{"zebra", "\xc3\x84rger", "Arm", "\xc3\x96l", "Ofen"};
    const std::time_t when = 1797799029;  // 2026-12-20 20:37:09 UTC

    std::cout << '\n'
              << pad("name", 14) << pad("number", 16) << pad("currency", 14) << pad("date and time", 34)
              << pad("upper case", 14) << "sorted\n";
    for (const std::string& name : names) {
        const std::locale l = gen(name);
        std::vector<std::string> sorted = words;
        // A std::locale is itself a comparison object: its call operator compares two strings
        // through the locale's collate facet. Sorting a copy gives each locale the same starting
        // order.
        std::sort(sorted.begin(), sorted.end(), l);
        std::string list;
        for (const std::string& w : sorted)
            list += (list.empty() ? "" : " ") + w;
        const std::string upper =
            std::use_facet<hl::converter<char>>(l).convert(hl::converter_base::to_upper_case, word.data(),
                                                           word.data() + word.size());
        std::cout << pad(name, 14) << pad(shown(l, hl::display_number, 1234567.891), 16)
                  << pad(shown(l, hl::display_currency, 1234.5), 14)
                  << pad(shown(l, hl::display_date_time, static_cast<double>(when)), 34) << pad(upper, 14) << list
                  << '\n';
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> names{"en_US.UTF-8", "de_DE.ISO-8859-1", "de_DE@euro", "ru_RU.KOI8-R", "ja_JP.EUC-JP", "C"};
    std::vector<std::string> utf8_names{"en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "sv_SE.UTF-8", "ru_RU.UTF-8"};
    // Arguments replace both default lists, so each given name appears in both tables.
    if (argc > 1) {
        names.assign(argv + 1, argv + argc);
        utf8_names = names;
    }
    show_names(names);
    // Generated through a default generator; shown in UTF-8 locales so the
    // text reads on a UTF-8 terminal.
    show_formatting(utf8_names);
}
