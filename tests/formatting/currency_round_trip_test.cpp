// Currency amounts written and read back through both backends, over
// locales that between them show every combination glibc's locales have of
// symbol position, sign position, separator kind and fraction digits; and
// near misses that must fail without storing a value.
#include "locale_round_trips.hpp"
#include "test_locales.hpp"

#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/manipulators.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace hl = halyx::locale;
namespace as = halyx::locale::as;

namespace {

// One locale per combination, and the single-byte code sets of the fixture.
const char* const currency_locales[] = {
    "de_DE.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8", "he_IL.UTF-8", "de_CH.UTF-8", "ps_AF.UTF-8",
    "uk_UA.UTF-8", "nb_NO.UTF-8", "fr_CA.UTF-8", "el_GR.UTF-8", "is_IS.UTF-8", "hu_HU.UTF-8", "vi_VN.UTF-8",
    "zh_HK.UTF-8", "af_ZA.UTF-8", "sq_AL.UTF-8", "ko_KR.UTF-8", "zh_CN.UTF-8", "se_NO.UTF-8", "fil_PH.UTF-8",
    "ur_PK.UTF-8", "ti_ER.UTF-8", "es_AR.UTF-8", "ar_EG.UTF-8", "de_BE.UTF-8", "dz_BT.UTF-8", "nl_NL.UTF-8",
    "da_DK.UTF-8", "ar_SA.UTF-8", "rif_MA.UTF-8", "so_DJ.UTF-8", "nn_NO.UTF-8", "bs_BA.UTF-8", "pap_AW.UTF-8",
    "lv_LV.UTF-8", "de_DE.ISO-8859-1", "ru_RU.KOI8-R", "bg_BG.CP1251",
    // A positive sign written before the amount where the negative one goes after.
    "ckb_IQ.UTF-8",
    // Nothing specified: strfmon_l writes two digits, '.' and '-'.
    "C"};

struct backend_locale {
    const char* backend;
    const char* locale;
};

void PrintTo(const backend_locale& c, std::ostream* os)
{
    *os << c.backend << ' ' << c.locale;
}

std::vector<backend_locale> all_cases()
{
    std::vector<backend_locale> v;
    for (const char* backend : {"posix", "std"})
        for (const char* l : currency_locales)
            // std::money_put writes negative amounts of "C" without a sign:
            // nothing could read them back.
            if (std::string(backend) != "std" || std::string(l) != "C")
                v.push_back({backend, l});
    return v;
}

class currency_round_trip : public ::testing::TestWithParam<backend_locale> {};

TEST_P(currency_round_trip, reads_back_what_it_writes)
{
    HALYX_REQUIRE_LOCALE(GetParam().locale);
    for (const std::string& problem : halyx_test::currency_problems(GetParam().backend, GetParam().locale))
        ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(locales, currency_round_trip, ::testing::ValuesIn(all_cases()));

std::locale generated(const std::string& backend, const std::string& name)
{
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select(backend);
    hl::generator gen(m);
    return gen(name);
}

struct read_case {
    const char* locale;
    bool iso;
    const char* text;
    bool ok;
    double value;     ///< what is stored: on failure what std::num_get stores
    const char* rest; ///< what stays in the stream, when ok
};

void PrintTo(const read_case& c, std::ostream* os)
{
    *os << c.locale << (c.iso ? " ISO \"" : " \"") << c.text << '"';
}

class currency_reading : public ::testing::TestWithParam<read_case> {};

TEST_P(currency_reading, reads_what_is_written_and_fails_as_num_get_fails)
{
    const read_case& c = GetParam();
    HALYX_REQUIRE_LOCALE(c.locale);
    for (const char* backend : {"posix", "std"}) {
        std::istringstream in(c.text);
        in.imbue(generated(backend, c.locale));
        double v = -7;
        in >> as::currency >> (c.iso ? as::currency_iso : as::currency_national) >> v;
        EXPECT_EQ(!in.fail(), c.ok) << backend;
        EXPECT_EQ(v, c.value) << backend;
        if (!c.ok)
            continue;
        in.clear();
        std::string rest;
        std::getline(in, rest);
        EXPECT_EQ(rest, c.rest) << backend;
    }
}

INSTANTIATE_TEST_SUITE_P(cases, currency_reading, ::testing::Values(
    read_case{"de_DE.UTF-8", false, "1.234,50 \u20ac", true, 1234.5, ""},
    read_case{"de_DE.UTF-8", false, "-1.234,50 \u20ac", true, -1234.5, ""},
    read_case{"de_DE.UTF-8", false, "1.234,50", true, 1234.5, ""},
    read_case{"de_DE.UTF-8", false, "1234 \u20ac und mehr", true, 1234, "und mehr"},
    read_case{"de_DE.UTF-8", true, "1.234,50 EUR", true, 1234.5, ""},
    read_case{"en_US.UTF-8", false, "$1,234.50", true, 1234.5, ""},
    read_case{"en_US.UTF-8", false, "-$1,234.50;", true, -1234.5, ";"},
    read_case{"en_US.UTF-8", false, "1234.50", true, 1234.5, ""},
    read_case{"en_US.UTF-8", true, "USD 1,234.50", true, 1234.5, ""},
    // A fraction of other than the locale's digits, a separator where the
    // decimal point belongs, a misplaced group, no digits, a sign twice,
    // the symbol twice, a sign where the locale does not write one: 0 is
    // stored; for groups in the wrong places, the digits.
    read_case{"de_DE.UTF-8", false, "1.234,5x", false, 0, ""},
    read_case{"de_DE.UTF-8", false, "1.234,567 \u20ac", false, 0, ""},
    read_case{"de_DE.UTF-8", false, "1234.50", false, 123450, ""},
    read_case{"de_DE.UTF-8", false, "12.34,50", false, 1234.5, ""},
    read_case{"de_DE.UTF-8", false, "1.234.", false, 0, ""},
    read_case{"de_DE.UTF-8", false, "\u20ac", false, 0, ""},
    read_case{"de_DE.UTF-8", false, "", false, -7, ""}, // the stream's sentry fails first
    read_case{"de_DE.UTF-8", false, "--5", false, 0, ""},
    read_case{"de_DE.UTF-8", false, "5 \u20ac \u20ac", false, 0, ""},
    read_case{"en_US.UTF-8", false, "$1,23.50", false, 123.5, ""},
    read_case{"en_US.UTF-8", false, "$1234,50", false, 123450, ""},
    read_case{"en_US.UTF-8", false, "1.5", false, 0, ""},
    // A sign after the amount where the locale writes it before is not part of it.
    read_case{"en_US.UTF-8", false, "5$-", true, 5, "-"}));

} // namespace
