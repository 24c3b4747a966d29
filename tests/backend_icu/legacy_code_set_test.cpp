// Narrow streams in code sets that lack some of ICU's characters: what the
// icu backend writes is the nearest text the code set holds, and it reads
// that text back.
#include "legacy_round_trip.hpp"

#include <gtest/gtest.h>

#include <string>

namespace as = halyx::locale::as;
using legacy_round_trip::manip;
using legacy_round_trip::write;

namespace {

const char* const legacy_locales[] = {
    "en_US.ISO-8859-1", "de_DE.ISO-8859-1", "de_DE@euro",      "ru_RU.KOI8-R",     "uk_UA.KOI8-U",
    "ja_JP.EUC-JP",     "zh_CN.GBK",        "zh_CN.GB2312",    "zh_CN.GB18030",    "zh_TW.BIG5",
    "zh_HK.BIG5-HKSCS", "zh_TW.EUC-TW",     "ko_KR.EUC-KR",    "bg_BG.CP1251",     "tr_TR.ISO-8859-9",
    "sv_SE.ISO-8859-1", "fi_FI.ISO-8859-1", "nb_NO.ISO-8859-1", "fr_FR.ISO-8859-1", "lt_LT.ISO-8859-13",
    "sl_SI.ISO-8859-2", "hr_HR.ISO-8859-2", "ar_EG.ISO-8859-6",
};

class icu_legacy_code_set : public ::testing::TestWithParam<const char*> {};

TEST_P(icu_legacy_code_set, writes_what_it_reads_back)
{
    legacy_round_trip::expect_round_trip(GetParam());
}

INSTANTIATE_TEST_SUITE_P(locales, icu_legacy_code_set, ::testing::ValuesIn(legacy_locales));

// A minus sign, grouping space, digit, currency symbol, separator or name
// the code set lacks shows as its nearest form, in the code set's bytes;
// code sets ICU has no converter for keep their own letters.
TEST(icu_legacy_code_set_text, nearest_forms)
{
    struct text_case {
        const char* locale;
        manip mode;
        double value;
        const char* expected;
    };
    const text_case cases[] = {
        {"sv_SE.ISO-8859-1", as::number, -1234, "-1\xa0" "234"},
        {"fi_FI.ISO-8859-1", as::number, -1234, "-1\xa0" "234"},
        {"sl_SI.ISO-8859-2", as::number, -1234, "-1.234"},
        {"fr_FR.ISO-8859-1", as::number, 1234, "1\xa0" "234"},
        {"ar_EG.ISO-8859-6", as::number, 1234567.5, "1,234,567.5"},
        {"ar_EG.ISO-8859-6", as::number, -5, "-5"},
        {"ar_EG.ISO-8859-6", as::currency, -1234.5, "-1,234.50\xa0\xcc.\xe5."},
        {"de_DE.ISO-8859-1", as::currency, 1234.5, "1.234,50\xa0" "EUR"},
        {"ru_RU.KOI8-R", as::currency, 1234.5, "1\x9a" "234,50\x9a" "RUB"},
        {"uk_UA.KOI8-U", as::currency, 1234.5, "1\x9a" "234,50\x9a" "UAH"},
        {"tr_TR.ISO-8859-9", as::currency, 1234.5, "TRY\xa0" "1.234,50"},
        {"de_DE@euro", as::currency, 1234.5, "1.234,50\xa0\xa4"},
        {"de_CH.ISO-8859-1", as::number, -1234, "-1'234"},
        {"it_CH.ISO-8859-1", as::currency, 1234, "CHF\xa0" "1'234.00"},
        {"ar_SA.ISO-8859-6", as::percent, -0.25, "-25%"},
        {"he_IL.ISO-8859-8", as::date, 1797724800.0, "20 \xe1\xe3\xf6\xee' 2026"},
        {"tg_TJ.KOI8-T", as::date, 1797724800.0, "20 \xe4\xc5\xcb 2026"},
    };
    for (const text_case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(write(icu_test::icu_locale(c.locale), c.mode, c.value), c.expected);
    }
}

} // namespace
