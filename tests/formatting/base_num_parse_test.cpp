/*
 * Tests how numbers and money are read back through the formatting facets, in classic, number and
 * currency mode. Each test puts text into a stream with a chosen locale, selects the mode and
 * extracts into variables of several types. It then checks the values and the stream's error
 * state. Malformed or oversized amounts must leave the same value and failbit as std::num_get does
 * for plain numbers.
 */
#include "facet_locales.hpp"
#include "test_locales.hpp"

#include <halyx/locale/formatting.hpp>
#include <halyx/locale/manipulators.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <sstream>
#include <string>

namespace hl = halyx::locale;
namespace as = halyx::locale::as;

namespace {

// Holds an American and a German locale, whose comma and dot have opposite roles.
class parsing : public testing::Test {
protected:
    void SetUp() override
    {
        HALYX_REQUIRE_LOCALE("en_US.UTF-8");
        HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
        us = halyx_test::formatting_locale("en_US.UTF-8");
        de = halyx_test::formatting_locale("de_DE.UTF-8");
    }

    /// A stream over `text` in `loc` with display mode `display`.
    std::istringstream input(const std::string& text, const std::locale& loc, std::uint64_t display)
    {
        std::istringstream in(text);
        in.imbue(loc);
        // Set on the stream itself, so the mode has to travel with it when the tests move-assign
        // the result to an existing stream. That assignment also replaces the old flags and error
        // state.
        hl::ios_info::get(in).display_flags(display);
        return in;
    }

    std::locale us;
    std::locale de;
};

TEST_F(parsing, classic_mode_ignores_the_locale_punctuation)
{
    auto in = input("1,234", us, hl::display_classic);
    int i = 0;
    in >> i;
    // The comma is no group separator here: reading stops after the 1 and leaves the comma in the
    // stream.
    EXPECT_EQ(i, 1);
    EXPECT_EQ(in.peek(), ',');

    in = input("2.5 2,5", de, hl::display_classic);
    double d = 0;
    in >> d;
    EXPECT_EQ(d, 2.5);

    // The base flags still apply.
    in = input("ff 17", de, hl::display_classic);
    long l = 0;
    unsigned u = 0;
    in >> std::hex >> l >> std::oct >> u;
    EXPECT_EQ(l, 255);
    // 17 in octal is 15.
    EXPECT_EQ(u, 15u);
}

TEST_F(parsing, other_modes_read_locale_numbers)
{
    // Modes without a reader of their own, such as percent or date, fall back to plain locale
    // numbers, so the comma in 1,234 is a group separator.
    for (auto mode : {hl::display_number, hl::display_percent, hl::display_date, hl::display_pattern,
                      hl::display_ordinal}) {
        auto in = input("1,234 25", us, mode);
        long long a = 0;
        unsigned short b = 0;
        in >> a >> b;
        EXPECT_EQ(a, 1234) << "mode " << mode;
        EXPECT_EQ(b, 25) << "mode " << mode;
    }
    auto in = input("1.234,5", de, hl::display_number);
    long double x = 0;
    in >> x;
    EXPECT_EQ(x, 1234.5L);
}

TEST_F(parsing, currency_amounts_into_integers_and_floating_values)
{
    // The integer drops the cents, but the reader must still consume them, or the second read
    // would start at ".99". Without showbase the currency symbol may be present or absent.
    auto in = input("12.99 $12.99", us, hl::display_currency);
    int i = 0;
    double d = 0;
    in >> i >> d;
    EXPECT_EQ(i, 12);
    EXPECT_DOUBLE_EQ(d, 12.99);

    in = input("1.234,56 \u20ac", de, hl::display_currency);
    float f = 0;
    in >> f;
    EXPECT_FLOAT_EQ(f, 1234.56f);
    EXPECT_FALSE(in.fail());

    // Both style bits together read the international form, like the iso style.
    for (std::uint64_t style : {hl::currency_style_iso, std::uint64_t{0x60}}) {
        in = input("USD  7.50", us, hl::display_currency);
        hl::ios_info::get(in).currency_flags(style);
        in >> std::showbase >> d;
        EXPECT_DOUBLE_EQ(d, 7.5) << "style " << style;
    }
    in = input("USD  7.50", us, hl::display_currency);
    in >> std::showbase >> d;
    // showbase makes the symbol mandatory, and the default style expects $, so the international
    // code does not match.
    EXPECT_TRUE(in.fail());
}

// One amount with the type to read it into and the expected outcome.
struct bad_amount {
    const char* text;
    // Compared as text in the test body; a name not listed there is read as double.
    const char* target;
    // long double serves all targets, so it must hold the 64-bit limits exactly for the cast back
    // to the target to be valid.
    long double stored; ///< what std::num_get stores for the same failure
    bool fails;
};

void PrintTo(const bad_amount& c, std::ostream* os)
{
    *os << '"' << c.text << "\" into " << c.target;
}

class unreadable_amounts : public testing::TestWithParam<bad_amount> {};

// Reads one value of type T and compares the error state and the stored value.
template<typename T>
void expect_stored(std::istream& in, const bad_amount& c)
{
    // An unusual start value, so that a variable the reader never touched differs from one set to
    // 0.
    T value = 77;
    in >> value;
    EXPECT_EQ(in.fail(), c.fails);
    EXPECT_EQ(value, static_cast<T>(c.stored));
}

// Malformed amounts store 0 and amounts the target cannot hold its limit,
// with failbit, as std::num_get does for numbers.
TEST_P(unreadable_amounts, store_what_the_standard_reader_stores)
{
    HALYX_REQUIRE_LOCALE("en_US.UTF-8");
    std::istringstream in(GetParam().text);
    in.imbue(halyx_test::formatting_locale("en_US.UTF-8"));
    in >> as::currency;
    const std::string target = GetParam().target;
    if (target == "long")
        expect_stored<long>(in, GetParam());
    else if (target == "unsigned long long")
        expect_stored<unsigned long long>(in, GetParam());
    else if (target == "unsigned short")
        expect_stored<unsigned short>(in, GetParam());
    else if (target == "unsigned")
        expect_stored<unsigned>(in, GetParam());
    else if (target == "float")
        expect_stored<float>(in, GetParam());
    else
        expect_stored<double>(in, GetParam());
}

constexpr long double ull_max = static_cast<long double>(std::numeric_limits<unsigned long long>::max());

// The empty text keeps 77 because the extraction ends before the facet runs. With a 64-bit long,
// 10^19 exceeds the largest value of about 9.2 * 10^18, and 2 * 10^19 exceeds the unsigned limit
// of about 1.8 * 10^19. 65536 and 4294967296 are each one past their type's limit.
INSTANTIATE_TEST_SUITE_P(amounts, unreadable_amounts, testing::Values(
    bad_amount{"abc", "double", 0, true},
    bad_amount{"", "long", 77, true}, // the stream's sentry fails first
    bad_amount{"$", "long", 0, true},
    bad_amount{"10000000000000000000.00", "long", static_cast<long double>(LONG_MAX), true},
    bad_amount{"-10000000000000000000.00", "long", static_cast<long double>(LONG_MIN), true},
    bad_amount{"20000000000000000000.00", "unsigned long long", ull_max, true},
    // std::num_get negates in the unsigned type, as strtoull does
    bad_amount{"-1.00", "unsigned long long", ull_max, false},
    bad_amount{"65536.00", "unsigned short", 65535, true},
    bad_amount{"4294967296.00", "unsigned", 4294967295.0L, true},
    bad_amount{"1000000000000000000000000000000000000000000.00", "float", std::numeric_limits<float>::max(), true}));

TEST(parsing_limits, amounts_at_the_edge_of_the_target_fit)
{
    HALYX_REQUIRE_LOCALE("en_US.UTF-8");
    // The fraction is dropped before the range is checked: 65535.99 becomes 65535 and fits an
    // unsigned short, and -0.99 becomes 0 rather than a negative value.
    std::istringstream in("65535.99 -0.99 4294967295.99 -9000000000000000000.00 "
                          "100000000000000000000000000000000000000000.00");
    in.imbue(halyx_test::formatting_locale("en_US.UTF-8"));
    unsigned short s = 0;
    // Starts at 5, so the 0 expected below must have been written by the read.
    unsigned zero = 5;
    unsigned u = 0;
    long l = 0;
    double d = 0;
    in >> as::currency >> s >> zero >> u >> l >> d;
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(s, 65535);
    EXPECT_EQ(zero, 0u);
    EXPECT_EQ(u, 4294967295u);
    EXPECT_EQ(l, -9000000000000000000L);
    EXPECT_DOUBLE_EQ(d, 1e41);
}

TEST(parsing_wide, reads_with_the_wide_punctuation)
{
    HALYX_REQUIRE_LOCALE("fr_FR.UTF-8");
    // The first number is grouped with U+202F and has a decimal comma, the second is in classic
    // form, and the third has its symbol at the end. The mode is switched between the reads on one
    // stream.
    std::wistringstream in(L"1\u202f234,5 2.5 3,25 \u20ac");
    in.imbue(halyx_test::formatting_locale("fr_FR.UTF-8"));
    double a = 0;
    double b = 0;
    double c = 0;
    in >> as::number >> a >> as::classic >> b >> as::currency >> c;
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(a, 1234.5);
    EXPECT_EQ(b, 2.5);
    EXPECT_DOUBLE_EQ(c, 3.25);
}

} // namespace
