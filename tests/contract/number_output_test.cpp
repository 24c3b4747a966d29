// What number output writes in every backend: the default precision of
// as::number for reals, each display mode where a backend has no data of
// its own for it, values a mode cannot show, integers exactly.
#include "contract_backends.hpp"
#include "test_locales.hpp"

#include <halyx/locale/formatting.hpp>
#include <halyx/locale/manipulators.hpp>

#include <iomanip>
#include <sstream>
#include <string>

namespace {

namespace hl = halyx::locale;
namespace as = hl::as;
using halyx_contract::backend_test;

template<typename T>
std::string written(const std::locale& loc, std::ios_base& (*mode)(std::ios_base&), T v, bool* failed = nullptr)
{
    std::ostringstream out;
    out.imbue(loc);
    out << mode << as::gmt << v;
    if (failed != nullptr)
        *failed = out.fail();
    return out.str();
}

class contract_default_precision : public backend_test {};

// Up to three fraction digits, trailing zeros dropped, never an exponent;
// std::fixed and std::scientific keep the stream's precision.
TEST_P(contract_default_precision, writes_reals_with_up_to_three_fraction_digits)
{
    struct row {
        const char* locale;
        double value;
        const char* text;
    };
    const row rows[] = {
        {"de_DE.UTF-8", 1234567.891, "1.234.567,891"},
        {"de_DE.UTF-8", 1234.56789, "1.234,568"},
        {"de_DE.UTF-8", -0.25, "-0,25"},
        {"de_DE.UTF-8", 2.0, "2"},
        {"en_US.UTF-8", 1e15, "1,000,000,000,000,000"},
        {"en_US.UTF-8", 0.0001, "0"},
        {"fr_FR.UTF-8", 1234.5, "1\u202f234,5"},
    };
    for (const row& r : rows) {
        HALYX_REQUIRE_LOCALE(r.locale);
        const std::locale loc = make(r.locale);
        EXPECT_EQ(written(loc, as::number, r.value), r.text) << r.locale << ' ' << r.value;
        EXPECT_EQ(written(loc, as::number, static_cast<long double>(r.value)), r.text) << r.locale << ' ' << r.value;
    }
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    std::ostringstream out;
    out.imbue(make("de_DE.UTF-8"));
    out << as::number << std::fixed << std::setprecision(2) << 1234567.891;
    EXPECT_EQ(out.str(), "1.234.567,89");
}

HALYX_CONTRACT_SUITE(contract_default_precision);

class contract_display_modes : public backend_test {};

// posix and std have no data for percent, spell-out and ordinal text: they
// write the locale number (README, backend table).
TEST_P(contract_display_modes, write_the_locale_number_where_a_backend_has_no_text)
{
    HALYX_REQUIRE_LOCALE("en_US.UTF-8");
    const std::locale loc = make("en_US.UTF-8");
    const bool icu = backend() == "icu";
    EXPECT_EQ(written(loc, as::percent, 0.25), icu ? "25%" : "0.25");
    EXPECT_EQ(written(loc, as::spellout, 42), icu ? "forty-two" : "42");
    EXPECT_EQ(written(loc, as::ordinal, 1), icu ? "1st" : "1");
    EXPECT_EQ(written(loc, as::number, 1234567), "1,234,567");
    // A display value no mode has is a locale number.
    std::ostringstream out;
    out.imbue(loc);
    hl::ios_info::get(out).display_flags(31);
    out << 1234567;
    EXPECT_EQ(out.str(), "1,234,567");
}

// A time no calendar can hold sets failbit and writes nothing, in every
// time mode; so does a pattern mode without a pattern of the stream's type.
TEST_P(contract_display_modes, fail_without_output_on_a_time_they_cannot_show)
{
    HALYX_REQUIRE_LOCALE("en_US.UTF-8");
    const std::locale loc = make("en_US.UTF-8");
    for (const auto mode : {as::date, as::time, as::datetime}) {
        for (const double v : {1e300, -1e300}) {
            bool failed = false;
            EXPECT_EQ(written(loc, mode, v, &failed), "") << v;
            EXPECT_TRUE(failed) << v;
        }
        bool failed = false;
        EXPECT_EQ(written(loc, mode, 18446744073709551615ULL, &failed), "");
        EXPECT_TRUE(failed);
    }
    std::ostringstream out;
    out.imbue(loc);
    out << as::ftime("%Y") << as::gmt << std::setw(8) << 1e300 << 0;
    EXPECT_TRUE(out.fail());
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(out.width(), 0);
}

HALYX_CONTRACT_SUITE(contract_display_modes);

class contract_integer_output : public backend_test {};

// Integers go to every writer with all their bits: no double on the way.
TEST_P(contract_integer_output, writes_integers_beyond_two_to_the_53_exactly)
{
    HALYX_REQUIRE_LOCALE("en_US.UTF-8");
    const std::locale en = make("en_US.UTF-8");
    EXPECT_EQ(written(en, as::currency, 9007199254740993LL), "$9,007,199,254,740,993.00");
    EXPECT_EQ(written(en, as::currency, -9223372036854775807LL - 1), "-$9,223,372,036,854,775,808.00");
    EXPECT_EQ(written(en, as::currency, 18446744073709551615ULL), "$18,446,744,073,709,551,615.00");
    EXPECT_EQ(written(en, as::number, 9007199254740993LL), "9,007,199,254,740,993");
    EXPECT_EQ(written(en, as::number, 18446744073709551615ULL), "18,446,744,073,709,551,615");
}

// An integer currency amount reads back into the type it was written from.
TEST_P(contract_integer_output, reads_back_integer_currency_into_a_long)
{
    for (const char* name : {"de_DE.ISO-8859-1", "de_DE.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8"}) {
        HALYX_REQUIRE_LOCALE(name);
        const std::locale loc = make(name);
        for (const long v : {9223372036854775806L, -9223372036854775807L, 9007199254740993L}) {
            for (const auto style : {as::currency_national, as::currency_iso}) {
                // icu drops a symbol the code set cannot hold (README, backend
                // table), and its reader needs the symbol.
                if (backend() == "icu" && style == as::currency_national && std::string(name) == "de_DE.ISO-8859-1")
                    continue;
                std::stringstream io;
                io.imbue(loc);
                io << as::currency << style << v;
                long back = 0;
                io >> back;
                EXPECT_FALSE(io.fail()) << name << ' ' << io.str();
                EXPECT_EQ(back, v) << name << ' ' << io.str();
            }
        }
    }
}

HALYX_CONTRACT_SUITE(contract_integer_output);

} // namespace
