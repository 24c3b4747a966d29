// GNU strftime flags and widths in as::ftime patterns, against strftime_l.
#include "contract_backends.hpp"

#include <halyx/locale/formatting.hpp>
#include <halyx/locale/manipulators.hpp>

#include <locale.h>
#include <time.h>

#include <ctime>
#include <sstream>
#include <string>

namespace {

namespace hl = halyx::locale;
using halyx_contract::backend_test;

struct flags_case {
    const char* pattern;
    bool names; // locale texts: icu takes them from CLDR, not from the C library
};

// A GNU flag and an optional width stand between % and the conversion: - drops the padding, _ pads
// with spaces, 0 with zeros, ^ turns to upper case and # changes the case. For 3 March, %-d gives
// "3" and %_5d gives "    3".
const flags_case flag_patterns[] = {
    {"%-d %_H %0e %-m %-j %_M", false},
    {"%_5d|%-3j|%05e|%-y|%_m|%010Y|%3S|%1d", false},
    {"%_k|%-l|%0k|%-I|%_I|%-C|%-V|%-U|%_W|%-u|%-w", false},
    {"%^a %#B %10A %-10b %^B", true},
    {"%#p %P %^P %#Z %^Z %8Z", true},
    {"%^c|%_12x|%-12X|%^10r", true},
};

const char* const flag_locales[] = {"de_DE.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE.ISO-8859-1"};

// Formats t in UTC with the C library under a locale object of its own, so the process's global
// locale stays untouched. A locale that can't be opened yields "no locale", a text the patterns
// don't produce, so the comparison fails and shows the cause.
std::string strftime_oracle(const char* locale_name, const char* pattern, std::time_t t)
{
    locale_t l = newlocale(LC_ALL_MASK, locale_name, static_cast<locale_t>(0));
    if (l == static_cast<locale_t>(0))
        return "no locale";
    std::tm tm;
    gmtime_r(&t, &tm);
    char buf[512];
    // The result is 0 when the text and its terminator don't fit in buf, whose contents are then
    // unspecified. Building the string from n rather than from the terminator turns that case into
    // an empty string.
    const std::size_t n = strftime_l(buf, sizeof buf, pattern, &tm, l);
    freelocale(l);
    return std::string(buf, n);
}

class contract_strftime_flags : public backend_test {};

TEST_P(contract_strftime_flags, are_applied_as_strftime_l_applies_them)
{
    for (const char* name : flag_locales) {
        const std::locale loc = make(name);
        for (const flags_case& c : flag_patterns) {
            if (c.names && backend() == "icu")
                continue;
            // Morning and evening, one-digit days and months, a day of the
            // year below 100, and a Sunday.
            for (const std::time_t t : {std::time_t(1797780645), std::time_t(1425373509), std::time_t(1262304000)}) {
                std::ostringstream out;
                out.imbue(loc);
                // as::gmt has to match the gmtime_r in strftime_oracle, or the two sides would
                // differ by the offset of the machine's time zone.
                out << hl::as::gmt << hl::as::ftime(c.pattern) << t;
                EXPECT_EQ(out.str(), strftime_oracle(name, c.pattern, t)) << name << " \"" << c.pattern << "\" " << t;
            }
        }
    }
}

TEST_P(contract_strftime_flags, apply_to_wide_streams_too)
{
    const std::locale loc = make("ru_RU.UTF-8");
    std::wostringstream out;
    out.imbue(loc);
    out << hl::as::gmt << hl::as::ftime(L"%-d|%_5m|%-H") << std::time_t(1425373509);
    // The instant is 2015-03-03 09:05:09 UTC: the width 5 with _ puts four spaces before the
    // month's single digit, and %-H drops the zero of 09.
    EXPECT_EQ(out.str(), L"3|    3|9");
    if (backend() == "icu")
        return;
    std::wostringstream names;
    names.imbue(loc);
    names << hl::as::gmt << hl::as::ftime(L"%^B") << std::time_t(1425373509);
    EXPECT_EQ(names.str(), L"\u041c\u0410\u0420\u0422\u0410");
}

HALYX_CONTRACT_SUITE(contract_strftime_flags);

} // namespace
