// Locale numbers in narrow streams of locales whose separators take more
// than one byte, through both backends, against the C library's own %'d and
// %'.2f under uselocale.
#include "test_locales.hpp"

#include <halyx/locale/categories.hpp>
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/manipulators.hpp>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <iomanip>
#include <locale.h>
#include <sstream>
#include <string>

namespace hl = halyx::locale;
namespace as = halyx::locale::as;

namespace {

const char* const multibyte_locales[] = {"fr_FR.UTF-8", "ru_RU.UTF-8", "sv_SE.UTF-8", "pl_PL.UTF-8", "cs_CZ.UTF-8",
                                         "nb_NO.UTF-8", "fi_FI.UTF-8", "uk_UA.UTF-8", "es_MX.UTF-8", "fr_CA.UTF-8",
                                         "de_CH.UTF-8", "it_CH.UTF-8", "ps_AF.UTF-8"};

// Builds the named locale with one chosen backend, so that the same expectations can be run
// against posix and std.
std::locale generated(const std::string& backend, const std::string& name)
{
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select(backend);
    hl::generator gen(m);
    return gen(name);
}

/// What printf writes for `format` in the C library's locale `name`.
template<typename Value>
std::string c_library(const std::string& name, const char* format, Value v)
{
    // A locale that cannot be opened yields a text no number is ever written as, so the comparison
    // in the caller fails and shows the reason.
    const locale_t l = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
    if (l == static_cast<locale_t>(0))
        return "(no locale)";
    // uselocale switches the calling thread only and returns what was in force. That has to be put
    // back before freelocale, since a locale still in use must not be freed.
    const locale_t old = uselocale(l);
    char buf[128];
    // The value goes through variadic arguments, so its type must match the format: long for %'ld,
    // double for %'.2f. The longest value used, 1e15, has 16 digits, five separators of up to
    // three bytes, a decimal separator and two decimals, well within the buffer.
    std::snprintf(buf, sizeof buf, format, v);
    uselocale(old);
    freelocale(l);
    return buf;
}

// Writes v in number mode and returns the bytes. A negative precision leaves the stream's
// floating-point settings alone, which is what the integer callers want.
template<typename Value>
std::string written(const std::locale& loc, Value v, int precision = -1)
{
    std::ostringstream out;
    out.imbue(loc);
    out << as::number;
    if (precision >= 0)
        out << std::fixed << std::setprecision(precision);
    out << v;
    return out.str();
}

struct backend_locale {
    const char* backend;
    const char* locale;
};

void PrintTo(const backend_locale& c, std::ostream* os)
{
    *os << c.backend << ' ' << c.locale;
}

// Pairs both backends with each of the 13 locales, 26 cases in all.
std::vector<backend_locale> all_cases()
{
    std::vector<backend_locale> v;
    for (const char* backend : {"posix", "std"})
        for (const char* l : multibyte_locales)
            v.push_back({backend, l});
    return v;
}

class multibyte_numbers : public ::testing::TestWithParam<backend_locale> {};

TEST_P(multibyte_numbers, write_what_printf_writes)
{
    HALYX_REQUIRE_LOCALE(GetParam().locale);
    const std::locale loc = generated(GetParam().backend, GetParam().locale);
    // 999 and 1000 lie on either side of the first separator, and the negative value shows that
    // the sign does not count as a digit of a group.
    for (const long v : {0L, 999L, 1000L, 1234567L, -1234567L, 2147483647L})
        EXPECT_EQ(written(loc, v), c_library(GetParam().locale, "%'ld", v)) << v;
    for (const double v : {0.5, 1234.5, -1234567.891, 1e15})
        EXPECT_EQ(written(loc, v, 2), c_library(GetParam().locale, "%'.2f", v)) << v;
}

TEST_P(multibyte_numbers, read_back_what_they_write)
{
    HALYX_REQUIRE_LOCALE(GetParam().locale);
    const std::locale loc = generated(GetParam().backend, GetParam().locale);
    // The last value is the largest 64-bit long, which must be read back without being taken for
    // an overflow.
    for (const long v : {0L, 999L, 1234567L, -1234567L, 9223372036854775807L}) {
        std::istringstream in(written(loc, v));
        in.imbue(loc);
        // Starts at a value that is not in the list, so a read that stores nothing is noticed even
        // when 0 is expected.
        long back = 1;
        in >> as::number >> back;
        EXPECT_FALSE(in.fail()) << in.str();
        EXPECT_EQ(back, v) << in.str();
        // Reaching the end shows that the separators and the last group were consumed, not left in
        // the stream.
        EXPECT_TRUE(in.eof()) << in.str();
    }
    // These fractions are exact in binary and need at most three decimals, so writing with
    // precision 3 loses nothing and the results can be compared with ==.
    for (const double v : {0.25, 1234567.5, -98765.125}) {
        // The plain space after the number must end it. A reader that took it for a group
        // separator, in locales that group with some kind of space, would run on into the next
        // word.
        std::istringstream in(written(loc, v, 3) + " next");
        in.imbue(loc);
        double back = 0;
        std::string rest;
        in >> as::number >> back >> rest;
        EXPECT_FALSE(in.fail()) << in.str();
        EXPECT_EQ(back, v) << in.str();
        EXPECT_EQ(rest, "next") << in.str();
    }
}

INSTANTIATE_TEST_SUITE_P(locales, multibyte_numbers, ::testing::ValuesIn(all_cases()));

struct read_case {
    const char* backend;
    const char* locale;
    const char* text;
    bool ok;
    double value; ///< what is stored: on failure what std::num_get stores
};

void PrintTo(const read_case& c, std::ostream* os)
{
    *os << c.backend << ' ' << c.locale << " \"" << c.text << '"';
}

class multibyte_reading : public ::testing::TestWithParam<read_case> {};

TEST_P(multibyte_reading, takes_what_is_written_and_fails_as_num_get_fails)
{
    const read_case& c = GetParam();
    HALYX_REQUIRE_LOCALE(c.locale);
    std::istringstream in(c.text);
    in.imbue(generated(c.backend, c.locale));
    // No row expects -7, so a read that leaves v untouched fails the comparison, also in the row
    // that expects 0.
    double v = -7;
    in >> as::number >> v;
    EXPECT_EQ(!in.fail(), c.ok);
    EXPECT_EQ(v, c.value);
}

INSTANTIATE_TEST_SUITE_P(cases, multibyte_reading, ::testing::Values(
    read_case{"posix", "fr_FR.UTF-8", "1\u202f234\u202f567,5", true, 1234567.5},
    read_case{"std", "fr_FR.UTF-8", "1\u202f234\u202f567,5", true, 1234567.5},
    read_case{"posix", "fr_FR.UTF-8", "1234567,5", true, 1234567.5},
    read_case{"posix", "de_CH.UTF-8", "12\u2019345.25", true, 12345.25},
    read_case{"posix", "ps_AF.UTF-8", "1\u066c234\u066b5", true, 1234.5},
    read_case{"std", "ps_AF.UTF-8", "1\u066c234\u066b5", true, 1234.5},
    read_case{"posix", "fr_FR.UTF-8", "1,5e3", true, 1500},
    // A misplaced group and a separator not followed by digits keep the
    // digits, as std::num_get does; a separator broken off is no number.
    read_case{"posix", "fr_FR.UTF-8", "12\u202f34", false, 1234},
    read_case{"std", "fr_FR.UTF-8", "1\u202f2345", false, 12345},
    read_case{"posix", "fr_FR.UTF-8", "1\u202f234\u202f", false, 1234},
    read_case{"posix", "fr_FR.UTF-8", "1\u202f", false, 1},
    read_case{"posix", "fr_FR.UTF-8", "1\xe2\x80", false, 0},
    read_case{"posix", "ps_AF.UTF-8", "1\u066c23", false, 123}));

TEST(multibyte_numbers_padding, width_counts_code_points_and_fill_goes_where_adjustment_says)
{
    HALYX_REQUIRE_LOCALE("fr_FR.UTF-8");
    for (const char* backend : {"posix", "std"}) {
        const std::locale loc = generated(backend, "fr_FR.UTF-8");
        std::ostringstream out;
        out.imbue(loc);
        // 1234567 takes 9 code points but 13 bytes, so width 12 adds three spaces; counting bytes
        // would add none. -1234 takes 6, giving six stars on the right at width 12 and two after
        // the sign at width 8. Width 3 is too small and adds nothing. Each number uses up its
        // width, so the final 5 is not padded, while the fill character stays set.
        out << as::number << '[' << std::setw(12) << 1234567 << "][" << std::left << std::setw(12) << std::setfill('*')
            << -1234 << "][" << std::internal << std::setw(8) << -1234 << "][" << std::right << std::setw(3)
            << 1234567 << ']' << 5;
        EXPECT_EQ(out.str(), "[   1\u202f234\u202f567][-1\u202f234******][-**1\u202f234][1\u202f234\u202f567]5")
            << backend;
    }
}

TEST(multibyte_numbers_other_bases, keep_the_single_character_rule)
{
    HALYX_REQUIRE_LOCALE("fr_FR.UTF-8");
    const std::locale loc = generated("posix", "fr_FR.UTF-8");
    std::ostringstream out;
    out.imbue(loc);
    // Hexadecimal integers and floats get no group separators even in number mode: 1234567 is
    // 12d687 and 0.5 is 1 times 2 to the power -1.
    out << as::number << std::hex << 1234567 << ' ' << std::dec << std::hexfloat << 0.5;
    EXPECT_EQ(out.str(), "12d687 0x1p-1");
    // Classic mode writes classic text whatever the locale.
    std::ostringstream classic;
    // The locale is the same, but without as::number the stream's default of six significant
    // digits applies, with a point and not the locale's comma.
    classic.imbue(loc);
    classic << 1234567.5;
    EXPECT_EQ(classic.str(), "1.23457e+06");
}

} // namespace
