// The icu backend's number facets take any value, zone and strftime pattern
// a stream can hold, and any text a stream can be asked to read.
#include "fuzz_input.hpp"

#include <halyx/locale/formatting.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/manipulators.hpp>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace hl = halyx::locale;

namespace {

const std::vector<std::locale>& locales()
{
    static const std::vector<std::locale> all = [] {
        hl::localization_backend_manager m = hl::localization_backend_manager::global();
        m.select("icu", hl::cat_all);
        hl::generator gen(m);
        std::vector<std::locale> v;
        for (const char* name : {"en_US.UTF-8", "de_DE.UTF-8", "ar_EG.UTF-8", "ja_JP.UTF-8@calendar=japanese",
                                 "ru_RU.KOI8-R", "he_IL.UTF-8@calendar=hebrew"})
            v.push_back(gen(name));
        return v;
    }();
    return all;
}

template<typename Stream>
void set_state(Stream& s, std::uint8_t display, std::uint8_t styles, const std::string& zone)
{
    hl::ios_info& info = hl::ios_info::get(s);
    info.display_flags(display % 10);
    info.currency_flags((styles & 3) << 5);
    info.date_flags(((styles >> 2) % 5) << 10);
    info.time_flags(((styles >> 5) % 5) << 7);
    info.time_zone(zone);
}

template<typename Value>
void read_back(const std::locale& l, std::uint8_t display, std::uint8_t styles, const std::string& zone,
               const std::string& text)
{
    std::istringstream in(text);
    in.imbue(l);
    set_state(in, display, styles, zone);
    Value v = Value(7);
    // A failed read stores what std::num_get stores (0, a limit, or the
    // digits of a misgrouped number); reading must only stay defined.
    in >> v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halyx_fuzz::fuzz_input in(data, size);
    const std::locale& l = locales()[in.byte() % locales().size()];
    const std::uint8_t display = in.byte();
    const std::uint8_t styles = in.byte();
    const std::uint8_t flags = in.byte();
    const std::string zone = in.short_string(24);
    const std::string pattern = in.short_string(32);
    const double real = in.integer<double>();
    const long long whole = in.integer<long long>();

    std::ostringstream out;
    out.imbue(l);
    set_state(out, display, styles, zone);
    if (display % 10 == hl::display_pattern)
        hl::ios_info::get(out).date_time_pattern_set().set(pattern.c_str());
    if (flags & 1)
        out << std::fixed;
    if (flags & 2)
        out << std::scientific;
    if (flags & 4)
        out << std::showpos;
    out.precision(flags >> 3);
    out.width(flags & 0x1F);
    out << real << ' ' << whole << ' ' << static_cast<unsigned long long>(whole);

    std::wostringstream wout;
    wout.imbue(l);
    set_state(wout, display, styles, zone);
    if (display % 10 == hl::display_pattern) {
        const std::wstring wide(pattern.begin(), pattern.end());
        hl::ios_info::get(wout).date_time_pattern_set().set(wide.c_str());
    }
    wout << real << L' ' << whole;

    const std::string text = in.rest();
    read_back<double>(l, display, styles, zone, text);
    // Not int or short: the standard stream reads those through a long of
    // its own and copies it even when the facet stored nothing.
    read_back<long>(l, display, styles, zone, text);
    read_back<unsigned short>(l, display, styles, zone, text);
    read_back<long long>(l, display, styles, zone, text);
    // What the locale wrote reads back without fault too.
    read_back<double>(l, display, styles, zone, out.str());
    return 0;
}
