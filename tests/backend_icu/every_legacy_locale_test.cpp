// The round trip of every display mode over every locale the C library
// supports in a code set other than UTF-8.
#include "legacy_round_trip.hpp"

#include <gtest/gtest.h>

#include <exception>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> legacy_locale_names()
{
    std::vector<std::string> names;
    std::ifstream in(HALYX_LEGACY_LOCALE_NAMES);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

TEST(icu_every_legacy_locale, writes_what_it_reads_back)
{
    const std::vector<std::string> names = legacy_locale_names();
    ASSERT_FALSE(names.empty()) << "no locale names in " HALYX_LEGACY_LOCALE_NAMES;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        try {
            legacy_round_trip::expect_round_trip(name);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// Separators, signs and names the code set lacks show as what a reader of
// the code set writes for them; code sets ICU has no converter for keep
// their own letters.
TEST(icu_every_legacy_locale, nearest_forms)
{
    using legacy_round_trip::manip;
    namespace as = halyx::locale::as;
    struct text_case {
        const char* locale;
        manip mode;
        double value;
        const char* expected;
    };
    const text_case cases[] = {
        {"de_CH.ISO-8859-1", as::number, -1234, "-1'234"},
        {"it_CH.ISO-8859-1", as::currency, 1234, "CHF\xa0" "1'234.00"},
        {"ar_SA.ISO-8859-6", as::percent, -0.25, "-25%"},
        {"he_IL.ISO-8859-8", as::date, 1797724800.0, "20 \xe1\xe3\xf6\xee' 2026"},
        {"tg_TJ.KOI8-T", as::date, 1797724800.0, "20 \xe4\xc5\xcb 2026"},
    };
    for (const text_case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(legacy_round_trip::write(icu_test::icu_locale(c.locale), c.mode, c.value), c.expected);
    }
}

} // namespace
