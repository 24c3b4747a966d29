/*
 * Writes values through the icu backend's stream facets and reads them back, narrow and wide, in
 * the locales of oracle_locales, then checks edge cases on fixed texts. The write and read helpers
 * each build a fresh stream and set zone, mode and style in the same order, so a test passes both
 * the same settings. Where a format drops part of a value, such as the time of day, the value read
 * back is written again and the two texts are compared.
 */
#include "icu_oracle.hpp"

#include <halyx/locale/formatting.hpp>
#include <halyx/locale/manipulators.hpp>

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>

namespace as = halyx::locale::as;

namespace {

using manip = std::ios_base& (*)(std::ios_base&);

template<typename CharType, typename Value>
std::basic_string<CharType> write(const std::locale& l, manip mode, manip style, Value v, const char* zone)
{
    std::basic_ostringstream<CharType> out;
    out.imbue(l);
    out << as::time_zone(zone) << mode << style << v;
    return out.str();
}

/// Reads one Value in the mode; `rest` receives what the read left behind.
template<typename CharType, typename Value>
bool read(const std::locale& l, manip mode, manip style, const std::basic_string<CharType>& text, Value& v,
          const char* zone = "Europe/Berlin", std::basic_string<CharType>* rest = nullptr)
{
    std::basic_istringstream<CharType> in(text);
    in.imbue(l);
    in >> as::time_zone(zone) >> mode >> style >> v;
    // Taken before the clear() below, which would wipe out the failure.
    const bool ok = !in.fail();
    if (rest) {
        in.clear();
        std::basic_ostringstream<CharType> tail;
        // Copies what is left in the buffer unformatted, blanks included. With nothing left this
        // sets failbit on tail alone, and rest becomes empty.
        tail << in.rdbuf();
        *rest = tail.str();
    }
    return ok;
}

// A manipulator that changes nothing, for cases that want the mode without an extra style.
std::ios_base& keep(std::ios_base& ios)
{
    return ios;
}

// The checks are a member template, so the same body runs once for char and once for wchar_t in
// each locale.
class icu_parsing : public ::testing::TestWithParam<icu_test::locale_case> {
protected:
    template<typename CharType>
    void round_trips()
    {
        const std::locale l = icu_test::icu_locale(GetParam().posix);
        struct number_case {
            manip mode, style;
            double value;
        };
        const number_case numbers[] = {
            {as::number, keep, 1234567.25}, {as::number, keep, -42},      {as::percent, keep, 0.25},
            {as::currency, keep, 1234.5},   {as::currency, as::currency_iso, 99.99},
        };
        for (const number_case& c : numbers) {
            const std::basic_string<CharType> text = write<CharType>(l, c.mode, c.style, c.value, "GMT");
            double back = 0;
            EXPECT_TRUE(read(l, c.mode, c.style, text, back)) << c.value;
            // Currencies without minor units (JPY, KRW) round the amount.
            EXPECT_EQ(write<CharType>(l, c.mode, c.style, back, "GMT"), text) << c.value;
        }
        // 2^53 + 1 is the first positive integer a double cannot hold. A read or write that went
        // through double would give 9007199254740992.
        long long whole = 0;
        EXPECT_TRUE(read(l, as::number, keep, write<CharType>(l, as::number, keep, 9007199254740993LL, "GMT"), whole));
        EXPECT_EQ(whole, 9007199254740993LL);

        // Whole minutes, so that styles without seconds read back the same.
        const std::time_t t = 1797780600;
        const manip date_styles[] = {as::date_medium, as::date_long, as::date_full};
        // The instant is 15:30 UTC on 20 December 2026: 16:30 in Berlin, 10:30 in New York.
        // Reading must apply the zone again to get the same time_t back.
        for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
            for (manip style : {as::time_short, as::time_medium, as::time_long, as::time_full}) {
                // The write and read helpers take a single style, but datetime needs one for the
                // date and one for the time, so the streams are built here.
                std::basic_ostringstream<CharType> out;
                out.imbue(l);
                out << as::time_zone(zone) << as::datetime << as::date_medium << style << t;
                std::basic_istringstream<CharType> in(out.str());
                in.imbue(l);
                std::time_t back = 0;
                in >> as::time_zone(zone) >> as::datetime >> as::date_medium >> style >> back;
                EXPECT_FALSE(in.fail()) << zone;
                EXPECT_EQ(back, t) << zone;
            }
            for (manip style : date_styles) {
                const std::basic_string<CharType> text = write<CharType>(l, as::date, style, t, zone);
                std::time_t back = 0;
                EXPECT_TRUE(read(l, as::date, style, text, back, zone)) << zone;
                // A date text holds no time of day, so back need not equal t. It must still fall
                // on the same day in this zone and so print the same text.
                EXPECT_EQ(write<CharType>(l, as::date, style, back, zone), text) << zone;
            }
        }
    }
};

TEST_P(icu_parsing, round_trips_narrow)
{
    round_trips<char>();
}

TEST_P(icu_parsing, round_trips_wide)
{
    round_trips<wchar_t>();
}

INSTANTIATE_TEST_SUITE_P(locales, icu_parsing, ::testing::ValuesIn(icu_test::oracle_locales),
                         [](const ::testing::TestParamInfo<icu_test::locale_case>& p) {
                             // The ICU names here are letters and underscores, which GoogleTest
                             // accepts; the POSIX names have dots, dashes and an @.
                             return std::string(p.param.icu);
                         });

TEST(icu_parsing_examples, incomplete_text_stores_zero)
{
    const std::locale de = icu_test::icu_locale("de_DE.UTF-8");
    struct row {
        manip mode;
        const char* text;
    };
    const row rows[] = {
        {as::number, ""},          {as::number, "1.2.3,"},       {as::number, ","},
        {as::percent, "%"},        {as::currency, "\xe2\x82\xac"}, {as::date, "20.12."},
        {as::date, "Dezember"},    {as::time, "16:"},
    };
    for (const row& r : rows) {
        // 7 tells a stored zero apart from a variable the read never touched.
        double v = 7;
        EXPECT_FALSE(read(de, r.mode, keep, std::string(r.text), v)) << r.text;
        EXPECT_EQ(v, *r.text ? 0 : 7) << r.text; // the stream's sentry fails on no text
    }
}

TEST(icu_parsing_examples, a_value_leaves_what_follows_on_the_stream)
{
    const std::locale de = icu_test::icu_locale("de_DE.UTF-8");
    double v = 0;
    std::string rest;
    // The dot groups and the comma is the decimal mark, so the number ends at the blank, which
    // stays on the stream.
    EXPECT_TRUE(read(de, as::number, keep, std::string("1.234,5 Rest"), v, "GMT", &rest));
    EXPECT_EQ(v, 1234.5);
    EXPECT_EQ(rest, " Rest");
    std::time_t t = 0;
    EXPECT_TRUE(read(de, as::date, as::date_long, std::string("20. Dezember 2026 und mehr"), t, "GMT", &rest));
    // Midnight GMT on 20 December 2026: a date without a time reads as the start of that day in
    // the stream's zone.
    EXPECT_EQ(t, 1797724800);
    EXPECT_EQ(rest, " und mehr");
}

TEST(icu_parsing_examples, several_values_in_one_stream)
{
    // \xc2\xa0 is a no-break space and \xe2\x82\xac the euro sign in UTF-8. The plain blanks
    // separate the values, while the no-break spaces belong to the percent and currency texts and
    // must be read as part of them.
    std::istringstream in("20.12.2026 25\xc2\xa0% 1.234,50\xc2\xa0\xe2\x82\xac");
    in.imbue(icu_test::icu_locale("de_DE.UTF-8"));
    std::time_t t = 0;
    double p = 0, c = 0;
    in >> as::time_zone("GMT") >> as::date >> t >> as::percent >> p >> as::currency >> c;
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(t, 1797724800);
    EXPECT_DOUBLE_EQ(p, 0.25);
    EXPECT_DOUBLE_EQ(c, 1234.5);
    // The last read must take the euro sign too, which brings it to the end of the text.
    EXPECT_TRUE(in.eof());
}

TEST(icu_parsing_examples, integers_out_of_range_store_the_limit)
{
    const std::locale en = icu_test::icu_locale("en_US.UTF-8");
    short s = 3;
    EXPECT_FALSE(read(en, as::number, keep, std::string("70,000"), s));
    // 70,000 is above the largest short, so the read fails but stores that limit instead of a
    // wrapped value or the old 3.
    EXPECT_EQ(s, 32767);
    // std::num_get negates in the unsigned type, as strtoull does
    unsigned u = 3;
    EXPECT_TRUE(read(en, as::number, keep, std::string("-1"), u));
    // -1 wraps to 2^32 - 1 and the read succeeds, unlike the overflow above.
    EXPECT_EQ(u, 4294967295u);
    int i = 0;
    EXPECT_TRUE(read(en, as::currency, keep, std::string("$12.99"), i));
    // The fraction is cut off, not rounded: 12.99 gives 12, without a failure.
    EXPECT_EQ(i, 12);
}

TEST(icu_parsing_examples, classic_mode_reads_classic_numbers)
{
    std::istringstream in("1,234");
    in.imbue(icu_test::icu_locale("de_DE.UTF-8"));
    int v = 0;
    in >> v;
    // No mode is set, so the German locale's icu formats stay out of it and the comma ends the
    // number. Taking it as a thousands separator would give 1234.
    EXPECT_EQ(v, 1);
}

TEST(icu_parsing_examples, legacy_encoding)
{
    double v = 0;
    // 1 234,5 with the no-break space of KOI8-R (0x9A)
    EXPECT_TRUE(read(icu_test::icu_locale("ru_RU.KOI8-R"), as::number, keep,
                     write<char>(icu_test::icu_locale("ru_RU.KOI8-R"), as::number, keep, 1234.5, "GMT"), v));
    // 1234.5 is exact in binary, so plain equality is enough.
    EXPECT_EQ(v, 1234.5);
}

} // namespace
