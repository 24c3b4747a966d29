/*
 * Checks what streams write under the ICU backend, for numbers, currency, spelled-out words,
 * dates, times and time zones. The parameterised suite formats each value twice, once through a
 * stream with the library's manipulators and once with an ICU formatter built directly for the
 * same locale, and compares the two texts in narrow and wide characters. The later tests compare
 * with literal text instead, which pins stream flags, padding, zone names, strftime patterns and
 * failure. Most of them build a fresh stream for each value so that no flag or width carries over.
 * One test changes the TZ variable of the whole process and has to put it back.
 */
#include "icu_oracle.hpp"

#include <halyx/locale/format.hpp>
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/manipulators.hpp>

#include <gtest/gtest.h>

#include <unicode/datefmt.h>
#include <unicode/numfmt.h>
#include <unicode/rbnf.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cstdint>
#include <ctime>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace hl = halyx::locale;
namespace as = halyx::locale::as;
using icu_test::as_text;

namespace {

// 2026-12-20 15:30:45 UTC and a summer instant, 2026-07-04 18:05:09 UTC.
constexpr std::time_t winter = 1797780645;
// The two instants fall on either side of the daylight saving switch: New York is five hours
// behind UTC at the first and four at the second.
constexpr std::time_t summer = 1783188309;

// Formats one value on a new stream and returns the text. The mode is applied first and the
// optional style after it; without a style the stream keeps the default one. The zone is set for
// numbers too, where it plays no part in the expected text.
template<typename CharType, typename Value>
std::basic_string<CharType> written(const std::locale& l, std::ios_base& (*mode)(std::ios_base&), Value v,
                                    const std::string& tz = "Europe/Berlin",
                                    std::ios_base& (*style)(std::ios_base&) = nullptr)
{
    std::basic_ostringstream<CharType> out;
    out.imbue(l);
    out << as::time_zone(tz) << mode;
    if (style)
        out << style;
    out << v;
    return out.str();
}

// Gives ICU's own text for a number. The value is passed as a double, which holds the integers
// used here exactly. format appends to s and returns a reference to it, and returning by value
// copies the text before s goes away.
icu::UnicodeString icu_number(const icu::Locale& loc, UNumberFormatStyle style, double v)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> f(icu::NumberFormat::createInstance(loc, style, status));
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    icu::UnicodeString s;
    return f->format(v, s);
}

// Spellout and ordinal text comes from ICU's rule sets, not from a number pattern. The value stays
// a 64-bit integer here, so the integer overload of format is the one called.
icu::UnicodeString icu_rules(const icu::Locale& loc, icu::URBNFRuleSetTag tag, std::int64_t v)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::RuleBasedNumberFormat f(tag, loc, status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    icu::UnicodeString s;
    return f.format(v, s);
}

// Takes ownership of the formatter, so callers can pass the result of a create function straight
// in.
icu::UnicodeString icu_date(icu::DateFormat* f, std::time_t t, const char* zone)
{
    std::unique_ptr<icu::DateFormat> owned(f);
    // The formatter adopts the zone object and deletes it later; nothing here may free it.
    owned->adoptTimeZone(icu::TimeZone::createTimeZone(zone));
    icu::UnicodeString s;
    // ICU counts dates in milliseconds, so 1797780645 seconds becomes 1797780645000.
    return owned->format(static_cast<UDate>(t) * 1000.0, s);
}

// The checks are member templates because a TEST_P body cannot be one; each is instantiated from a
// narrow and a wide test. A parameter holds one locale under two names: the ICU name feeds the
// expected side, the POSIX name the stream.
class icu_formatting : public ::testing::TestWithParam<icu_test::locale_case> {
protected:
    template<typename CharType>
    void numbers_as_icu_writes_them()
    {
        const icu::Locale loc(GetParam().icu);
        const std::locale l = icu_test::icu_locale(GetParam().posix);
        EXPECT_EQ(written<CharType>(l, as::number, 1234567), as_text<CharType>(icu_number(loc, UNUM_DECIMAL, 1234567)));
        // This value brings a sign, grouping and rounding together, as it has more fraction digits
        // than ICU's default decimal format shows.
        EXPECT_EQ(written<CharType>(l, as::number, -1234.5678),
                  as_text<CharType>(icu_number(loc, UNUM_DECIMAL, -1234.5678)));
        EXPECT_EQ(written<CharType>(l, as::currency, 1234.5), as_text<CharType>(icu_number(loc, UNUM_CURRENCY, 1234.5)));
        // The ISO flag travels as the mode and as::currency as the style. Both land on the same
        // stream one after the other, and neither may undo the other.
        EXPECT_EQ(written<CharType>(l, as::currency_iso, 1234.5, "", as::currency),
                  as_text<CharType>(icu_number(loc, UNUM_CURRENCY_ISO, 1234.5)));
        EXPECT_EQ(written<CharType>(l, as::percent, 0.25), as_text<CharType>(icu_number(loc, UNUM_PERCENT, 0.25)));
        EXPECT_EQ(written<CharType>(l, as::spellout, 1234),
                  as_text<CharType>(icu_rules(loc, icu::URBNF_SPELLOUT, 1234)));
        // These values reach different endings where a language has them: English writes 1st, 2nd,
        // 3rd, 11th and 22nd, so 11 must not follow 1.
        for (int n : {1, 2, 3, 11, 22})
            EXPECT_EQ(written<CharType>(l, as::ordinal, n), as_text<CharType>(icu_rules(loc, icu::URBNF_ORDINAL, n)))
                << n;
    }

    template<typename CharType>
    void dates_and_times_in_every_style()
    {
        const icu::Locale loc(GetParam().icu);
        const std::locale l = icu_test::icu_locale(GetParam().posix);
        using manip = std::ios_base& (*)(std::ios_base&);
        struct style {
            manip date, time;
            icu::DateFormat::EStyle icu;
        };
        const style styles[] = {
            {as::date_short, as::time_short, icu::DateFormat::kShort},
            {as::date_medium, as::time_medium, icu::DateFormat::kMedium},
            {as::date_long, as::time_long, icu::DateFormat::kLong},
            {as::date_full, as::time_full, icu::DateFormat::kFull},
        };
        // Berlin and New York change their clocks on different rules, while Kolkata has no
        // daylight saving and a half-hour offset, 5:30 ahead of UTC.
        for (const char* zone : {"Europe/Berlin", "America/New_York", "Asia/Kolkata"}) {
            for (const std::time_t t : {winter, summer}) {
                SCOPED_TRACE(::testing::Message() << zone << ' ' << t);
                for (const style& s : styles) {
                    EXPECT_EQ(written<CharType>(l, as::date, t, zone, s.date),
                              as_text<CharType>(icu_date(icu::DateFormat::createDateInstance(s.icu, loc), t, zone)));
                    EXPECT_EQ(written<CharType>(l, as::time, t, zone, s.time),
                              as_text<CharType>(icu_date(icu::DateFormat::createTimeInstance(s.icu, loc), t, zone)));
                }
                // A full date with a short time shows that the two styles are kept apart; if one
                // setting served both, one half of the text would come out in the wrong length.
                std::basic_ostringstream<CharType> out;
                out.imbue(l);
                out << as::time_zone(zone) << as::datetime << as::date_full << as::time_short << t;
                EXPECT_EQ(out.str(), as_text<CharType>(icu_date(icu::DateFormat::createDateTimeInstance(
                                                                    icu::DateFormat::kFull, icu::DateFormat::kShort, loc),
                                                                t, zone)));
            }
        }
        // strftime patterns are ICU patterns with the locale's names.
        std::basic_ostringstream<CharType> pattern;
        pattern.imbue(l);
        // Spelled out character by character so that the same array works for char and wchar_t,
        // which a string literal could not do. The closing 0 ends the string.
        const CharType strftime[] = {'%', 'A', ',', ' ', '%', 'd', ' ', '%', 'B', ' ', '%', 'Y', ' ', '%', 'H', ':',
                                     '%', 'M', ' ', '%', 'p', 0};
        pattern << as::time_zone("Asia/Kolkata") << as::ftime(strftime) << winter;
        UErrorCode status = U_ZERO_ERROR;
        // In an ICU pattern the text between apostrophes is literal, so this reads as EEEE, a
        // comma and a space, dd, a space, MMMM and so on, matching the strftime pattern above
        // piece by piece.
        icu::SimpleDateFormat icu_pattern(icu::UnicodeString("EEEE', 'dd' 'MMMM' 'y' 'HH':'mm' 'a"), loc, status);
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        icu_pattern.adoptTimeZone(icu::TimeZone::createTimeZone("Asia/Kolkata"));
        icu::UnicodeString expected;
        EXPECT_EQ(pattern.str(), as_text<CharType>(icu_pattern.format(static_cast<UDate>(winter) * 1000.0, expected)));
        // The default style is ICU's default, medium.
        EXPECT_EQ(written<CharType>(l, as::date, winter),
                  as_text<CharType>(icu_date(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, loc), winter,
                                             "Europe/Berlin")));
    }
};

TEST_P(icu_formatting, numbers_currency_percent_spellout_ordinal_narrow)
{
    numbers_as_icu_writes_them<char>();
}

TEST_P(icu_formatting, numbers_currency_percent_spellout_ordinal_wide)
{
    numbers_as_icu_writes_them<wchar_t>();
}

TEST_P(icu_formatting, dates_and_times_narrow)
{
    dates_and_times_in_every_style<char>();
}

TEST_P(icu_formatting, dates_and_times_wide)
{
    dates_and_times_in_every_style<wchar_t>();
}

INSTANTIATE_TEST_SUITE_P(locales, icu_formatting, ::testing::ValuesIn(icu_test::oracle_locales),
                         [](const ::testing::TestParamInfo<icu_test::locale_case>& p) {
                             // The ICU name is used unchanged, so it may hold only letters, digits
                             // and underscores and must be unique in the list, or GoogleTest
                             // rejects the suite.
                             std::string n = p.param.icu;
                             return n;
                         });

// Some literals here are split after an escape because the next character, such as the d of drei
// or the 2 of 234, is a hex digit and would be read as part of the escape.
TEST(icu_formatting_examples, what_the_issue_promises)
{
    const std::locale de = icu_test::icu_locale("de_DE.UTF-8");
    EXPECT_EQ(written<char>(de, as::percent, 0.25), "25\xc2\xa0%");
    // Spelled out exactly as ICU writes it, soft hyphens included.
    EXPECT_EQ(written<char>(de, as::spellout, 1234),
              "ein\xc2\xadtausend\xc2\xadzwei\xc2\xadhundert\xc2\xadvier\xc2\xadund\xc2\xad" "drei\xc3\x9fig");
    EXPECT_EQ(written<char>(de, as::ordinal, 1), "1.");
    EXPECT_EQ(written<char>(icu_test::icu_locale("en_US.UTF-8"), as::ordinal, 2), "2nd");
    EXPECT_EQ(written<char>(icu_test::icu_locale("fr_FR.UTF-8"), as::ordinal, 1), "1er");
    // fr_FR groups with the narrow no-break space U+202F.
    EXPECT_EQ(written<char>(icu_test::icu_locale("fr_FR.UTF-8"), as::number, 1234567), "1\xe2\x80\xaf" "234\xe2\x80\xaf" "567");
}

// A thread keeps the ICU formatters it used last: locales made and dropped
// in turn, each with formatters of its own, still write in their language.
TEST(icu_formatting_examples, locales_made_in_turn_write_with_their_own_formatters)
{
    halyx::locale::localization_backend_manager m = halyx::locale::localization_backend_manager::global();
    m.select("icu", halyx::locale::cat_all);
    halyx::locale::generator gen(m);
    // Without the cache each call of gen builds a locale anew, which is what the test needs; a
    // cached one would keep its formatters between rounds.
    gen.locale_cache_enabled(false);
    const std::pair<const char*, const char*> names[] = {
        {"de_DE.UTF-8", "de_DE"}, {"fr_FR.UTF-8", "fr_FR"}, {"en_US.UTF-8", "en_US"}, {"ru_RU.UTF-8", "ru_RU"}};
    // Each language comes round again after three others have been used, and the number changes
    // with the round, so neither a formatter of another locale nor an earlier text can pass.
    for (int round = 0; round < 3; ++round) {
        for (const auto& n : names) {
            SCOPED_TRACE(n.first);
            const icu::Locale loc(n.second);
            EXPECT_EQ(written<char>(gen(n.first), as::spellout, 1234 + round),
                      as_text<char>(icu_rules(loc, icu::URBNF_SPELLOUT, 1234 + round)));
            EXPECT_EQ(written<char>(gen(n.first), as::date, winter, "UTC"),
                      as_text<char>(icu_date(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, loc),
                                             winter, "UTC")));
        }
    }
}

// With no manipulator from the library, numbers keep the classic form even under a German locale:
// six significant digits, a point and no grouping.
TEST(icu_formatting_examples, classic_mode_stays_classic)
{
    std::ostringstream out;
    out.imbue(icu_test::icu_locale("de_DE.UTF-8"));
    out << 1234567.5 << ' ' << 42;
    EXPECT_EQ(out.str(), "1.23457e+06 42");
}

TEST(icu_formatting_examples, stream_flags_shape_numbers)
{
    struct row {
        std::ios_base::fmtflags flags;
        int precision;
        double value;
        const char* want;
    };
    // Precision counts only with fixed or scientific: the last row has precision 6 but gets ICU's
    // default of three fraction digits. Ties go to the even digit, so 1234.5 with no decimals is
    // 1.234, and 1,2345 in scientific form with three is 1,234E3.
    const row rows[] = {
        {std::ios_base::fixed, 2, 1234.5, "1.234,50"},
        {std::ios_base::fixed, 0, 1234.5, "1.234"},
        {std::ios_base::scientific, 3, 1234.5, "1,234E3"},
        {std::ios_base::showpos, 6, 12, "+12"},
        {std::ios_base::fmtflags(), 6, 1234.5678, "1.234,568"},
    };
    const std::locale de = icu_test::icu_locale("de_DE.UTF-8");
    for (const row& r : rows) {
        std::ostringstream out;
        out.imbue(de);
        // flags replaces the whole set, so each row starts from exactly the flags it names. The
        // as::number manipulator comes later and must leave them in force.
        out.flags(r.flags);
        out.precision(r.precision);
        out << as::number << r.value;
        EXPECT_EQ(out.str(), r.want) << r.value;
    }
    std::ostringstream hex;
    hex.imbue(de);
    // Hexadecimal has no localized form here: the base wins over as::number and plain ff is
    // expected.
    hex << as::number << std::hex << 255;
    EXPECT_EQ(hex.str(), "ff");
}

TEST(icu_formatting_examples, padded_to_the_width_in_code_points)
{
    const std::locale fr = icu_test::icu_locale("fr_FR.UTF-8");
    std::ostringstream right;
    right.imbue(fr);
    // The number is nine code points, seven digits and two separators, so width 12 leaves three
    // stars. In UTF-8 it takes 13 bytes, and counting bytes would leave no padding at all. The bar
    // shows that the width is used up by one value.
    right << as::number << std::setw(12) << std::setfill('*') << 1234567 << '|';
    EXPECT_EQ(right.str(), "***1\xe2\x80\xaf" "234\xe2\x80\xaf" "567|");
    std::wostringstream left;
    left.imbue(fr);
    // The amount is seven characters long, counting the no-break space and the euro sign, so five
    // spaces follow it.
    left << as::currency << std::left << std::setw(12) << 12.5 << L'|';
    EXPECT_EQ(left.str(), L"12,50\u00a0\u20ac     |");
}

TEST(icu_formatting_examples, big_unsigned_and_long_double)
{
    const std::locale en = icu_test::icu_locale("en_US.UTF-8");
    // This is 2^64 - 1. Passing through a signed 64-bit integer would turn it into -1, and a
    // double would round it up to a number ending in 616.
    EXPECT_EQ(written<char>(en, as::number, 18446744073709551615ull), "18,446,744,073,709,551,615");
    EXPECT_EQ(written<char>(en, as::number, 2.5L), "2.5");
}

TEST(icu_formatting_examples, currency_of_the_variant_and_of_the_country)
{
    EXPECT_EQ(written<char>(icu_test::icu_locale("de_CH.UTF-8"), as::currency_iso, 5.0, "", as::currency),
              "CHF\xc2\xa0" "5.00");
    // ISO-8859-15 has the euro sign at A4 and the no-break space at A0, so the narrow text holds
    // one byte for each.
    EXPECT_EQ(written<char>(icu_test::icu_locale("de_DE.ISO-8859-15@euro"), as::currency, 5.0),
              "5,00\xa0\xa4");
}

TEST(icu_time_zones, iana_names_with_daylight_saving)
{
    const std::locale en = icu_test::icu_locale("en_US.UTF-8");
    const auto hm = [&](std::time_t t, const char* zone) {
        std::ostringstream out;
        out.imbue(en);
        out << as::time_zone(zone) << as::ftime("%H:%M %Z") << t;
        return out.str();
    };
    // 15:30 UTC less five hours is 10:30. In summer 18:05 UTC less four is 14:05, and the
    // abbreviation changes along with the offset.
    EXPECT_EQ(hm(winter, "America/New_York"), "10:30 EST");
    EXPECT_EQ(hm(summer, "America/New_York"), "14:05 EDT");
    // The abbreviations ICU keeps from the zone database, as the C library writes them.
    EXPECT_EQ(hm(winter, "Australia/Lord_Howe"), "02:30 LHDT");
    EXPECT_EQ(hm(winter, "Europe/Berlin"), "16:30 CET");
    EXPECT_EQ(hm(summer, "Europe/Berlin"), "20:05 CEST");
    // The offsets of the other backends' names, named as given as there.
    EXPECT_EQ(hm(winter, "GMT+2"), "17:30 GMT+2");
    // 15:30 less 3:30 gives 12:00. A minus sign therefore means behind UTC, the reverse of the
    // sign in a POSIX TZ string.
    EXPECT_EQ(hm(winter, "UTC-3:30"), "12:00 UTC-3:30");
    EXPECT_EQ(hm(winter, "gmt+1"), "16:30 gmt+1");
    EXPECT_EQ(hm(winter, "UTC"), "15:30 UTC");
    // An unknown zone is no error: the time stays at UTC and the label is GMT, not the name that
    // was asked for.
    EXPECT_EQ(hm(winter, "No/Such_Zone"), "15:30 GMT");
}

TEST(icu_time_zones, empty_zone_is_local_time_as_tz_says)
{
    const char* saved = std::getenv("TZ");
    // The text is copied because setenv may invalidate what getenv returned. After this the
    // pointer serves only to tell an unset TZ from an empty one, which mean different things to
    // the C library.
    const std::string keep = saved ? saved : "";
    const std::locale en = icu_test::icu_locale("en_US.UTF-8");
    const auto hm = [&](std::time_t t) {
        std::ostringstream out;
        out.imbue(en);
        out << as::time_zone("") << as::ftime("%H:%M") << t;
        return out.str();
    };
    setenv("TZ", "Asia/Tokyo", 1);
    // The C library reads TZ again at this call. Tokyo is nine hours ahead, so 15:30 UTC is 00:30
    // on the next day.
    tzset();
    EXPECT_EQ(hm(winter), "00:30");
    // A second zone shows that the empty name follows the current TZ and does not stick to the
    // zone first seen; eight hours behind UTC gives 07:30.
    setenv("TZ", "America/Los_Angeles", 1);
    tzset();
    EXPECT_EQ(hm(winter), "07:30");
    if (saved)
        setenv("TZ", keep.c_str(), 1);
    else
        unsetenv("TZ");
    // Makes the C library take up the restored value too, so that later tests in this process do
    // not run in Los Angeles time.
    tzset();
}

TEST(icu_time_zones, format_string_tz_option)
{
    std::ostringstream out;
    out.imbue(icu_test::icu_locale("en_US.UTF-8"));
    // Both placeholders name argument 1, so a single value is written twice, each time in its own
    // zone: 10:30 in New York and 21:00 in Kolkata. The space before AM and PM is U+202F.
    out << hl::format("{1,time=s,tz=America/New_York} {1,time=s,tz=Asia/Kolkata}") % winter;
    EXPECT_EQ(out.str(), "10:30\xe2\x80\xaf" "AM 9:00\xe2\x80\xaf" "PM");
}

TEST(icu_patterns, strftime_conversions_map_onto_icu_fields)
{
    const std::locale de = icu_test::icu_locale("de_DE.UTF-8");
    const auto put = [&](const char* pattern, std::time_t t) {
        std::ostringstream out;
        out.imbue(de);
        out << as::time_zone("Europe/Berlin") << as::ftime(pattern) << t;
        return out.str();
    };
    struct row {
        const char* pattern;
        const char* want;
    };
    // The instant is a Sunday, which separates the weekday and week conversions: %u gives 7 and %w
    // gives 0, while %U, counting from Sundays, is already at 51 and %W, counting from Mondays,
    // still at 50. The apostrophe in o'clock would open quoted text in an ICU pattern, so it has
    // to be escaped on the way. The E and O modifiers are dropped, and the unknown %Q is written
    // as it stands.
    const row rows[] = {
        {"%A, %e. %B %Y", "Sonntag, 20. Dezember 2026"},
        {"%a %b %d %H:%M:%S", "So. Dez. 20 16:30:45"},
        {"%Y-%m-%d %T %z", "2026-12-20 16:30:45 +0100"},
        {"%F %R", "2026-12-20 16:30"},
        {"%D %I:%M %p", "12/20/26 04:30 PM"},
        {"%j %u %w %U %W %V %G %g %C", "354 7 0 51 50 51 2026 26 20"},
        {"%s", "1797780645"},
        {"%k|%l|%e", "16| 4|20"},
        {"100%% sicher, it's %H o'clock%n", "100% sicher, it's 16 o'clock\n"},
        {"%Ey %Od %Q", "26 20 %Q"},
        {"%x", "20.12.2026"},
        {"%X", "16:30:45"},
        {"%c", "20.12.2026, 16:30:45"},
    };
    for (const row& r : rows)
        EXPECT_EQ(put(r.pattern, winter), r.want) << r.pattern;
    // %x is what as::date writes in its default style.
    EXPECT_EQ(put("%x", winter), written<char>(de, as::date, winter));
}

TEST(icu_patterns, wide_patterns_and_names)
{
    std::wostringstream out;
    out.imbue(icu_test::icu_locale("ru_RU.UTF-8"));
    // The pattern carries letters and quotation marks beyond ASCII, so literal text has to survive
    // the translation next to the Russian names.
    out << as::time_zone("Europe/Moscow") << as::ftime(L"%A %d %B \u00abok\u00bb") << winter;
    EXPECT_EQ(out.str(), L"\u0432\u043e\u0441\u043a\u0440\u0435\u0441\u0435\u043d\u044c\u0435 20 "
                         L"\u0434\u0435\u043a\u0430\u0431\u0440\u044f \u00abok\u00bb");
}

TEST(icu_formatting_examples, legacy_narrow_encoding)
{
    std::ostringstream out;
    out.imbue(icu_test::icu_locale("ru_RU.KOI8-R"));
    // Seven Cyrillic letters must come out as seven KOI8-R bytes, so the name is converted to the
    // encoding of the locale. It is the genitive form of the month, even with no day beside it.
    out << as::time_zone("Europe/Moscow") << as::ftime("%B") << winter;
    // "декабря" in KOI8-R
    EXPECT_EQ(out.str(), "\xc4\xc5\xcb\xc1\xc2\xd2\xd1");
}

TEST(icu_formatting_examples, out_of_range_times_fail_the_stream)
{
    std::ostringstream out;
    out.imbue(icu_test::icu_locale("en_US.UTF-8"));
    // The value is a count of seconds far beyond any date. The stream must fail and stay empty,
    // with no partial text in front of the error.
    out << as::date << 1e300;
    EXPECT_TRUE(out.fail());
    EXPECT_EQ(out.str(), "");
}

// Stream flags act on currency as on numbers; std::internal pads after the
// sign and a leading symbol, as std::num_put pads after the sign.
TEST(icu_formatting_examples, stream_flags_on_currency_and_internal_padding)
{
    using manip = std::ios_base& (*)(std::ios_base&);
    struct flag_case {
        manip mode;
        std::ios_base::fmtflags flags;
        std::streamsize precision, width;
        double value;
        const char* expected;
    };
    // -$1,234.50 is ten characters, so width 12 adds two stars: after the symbol with internal,
    // before the sign with right. A width of 0 adds none. Precision 6 without fixed leaves the
    // currency its usual two decimals, while fixed with 3 gives three.
    const flag_case cases[] = {
        {as::currency, std::ios_base::showpos, 6, 0, 1234.5, "+$1,234.50"},
        {as::currency, std::ios_base::fixed, 3, 0, 1234.5, "$1,234.500"},
        {as::currency, std::ios_base::internal, 6, 12, -1234.5, "-$**1,234.50"},
        {as::currency, std::ios_base::right, 6, 12, -1234.5, "**-$1,234.50"},
        {as::number, std::ios_base::internal, 6, 6, -42, "-***42"},
        {as::number, std::ios_base::internal | std::ios_base::showpos, 6, 6, 42, "+***42"},
    };
    for (const flag_case& c : cases) {
        std::ostringstream out;
        out.imbue(icu_test::icu_locale("en_US.UTF-8"));
        // setf adds to the default flags instead of replacing them. A new stream has no adjustment
        // bit set, so the one from the table stands alone.
        out.setf(c.flags);
        out << c.mode << std::setprecision(static_cast<int>(c.precision)) << std::setfill('*')
            << std::setw(static_cast<int>(c.width)) << c.value;
        EXPECT_EQ(out.str(), c.expected);
    }
}

} // namespace
