/*
 * Tests how numbers, money and dates are written to streams that carry the formatting facets.
 * Manipulators or ios_info choose a display mode on the stream, the facet reads it at each
 * insertion, and the text is compared with a literal or with the standard facet's output. Modes,
 * flags, precision and fill stay on a stream between insertions, so many steps build on the ones
 * before them. Other tests cover failed conversions, padding by code points, process time zones
 * and output during thread exit.
 */
#include "facet_locales.hpp"
#include "test_locales.hpp"

#include <halyx/locale/formatting.hpp>
#include "formatting/formatting_facets.hpp"
#include <halyx/locale/manipulators.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <limits>
#include <random>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace hl = halyx::locale;
namespace as = halyx::locale::as;

namespace {

/// Sets TZ for the life of the object and puts the old value back.
class scoped_tz {
public:
    // Changes the environment of the whole process, so no other thread may use TZ or local time
    // meanwhile.
    explicit scoped_tz(const char* tz)
    {
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        setenv("TZ", tz, 1);
        // Makes the C library read the new TZ at once.
        tzset();
    }
    // Objects that overlap must end in reverse order, as nested scopes do, or a later one would
    // bring back a value that is no longer wanted.
    ~scoped_tz()
    {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set, which differs from TZ set to an empty string and is restored with
    // unsetenv.
    std::optional<std::string> old_;
};

// Gives each test a fresh stream with the German formatting locale.
class formatting : public testing::Test {
protected:
    void SetUp() override
    {
        HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
        de = halyx_test::formatting_locale("de_DE.UTF-8");
        out.imbue(de);
    }

    // Returns and clears the text only. Flags, display mode, time zone and fill survive, so the
    // next output in a test starts from them.
    std::string take()
    {
        std::string s = out.str();
        out.str("");
        return s;
    }

    std::locale de;
    std::ostringstream out;
};

TEST_F(formatting, classic_mode_ignores_the_locale_punctuation)
{
    out << std::fixed << std::setprecision(1) << 1234567.5;
    EXPECT_EQ(take(), "1234567.5");
    out << 1234567L << ' ' << 1234567890123LL << ' ' << 42UL;
    EXPECT_EQ(take(), "1234567 1234567890123 42");
    // Fixed notation and precision 1 still hold from the first line; only the display mode
    // changes, which brings in the grouping dots and the decimal comma.
    out << as::number << 1234567.5 << ' ' << 1234567L;
    EXPECT_EQ(take(), "1.234.567,5 1.234.567");
    out << as::classic << std::scientific << std::setprecision(2) << 1234567.5L;
    EXPECT_EQ(take(), "1.23e+06");
}

/// A fixed-notation real with these stream settings.
struct fixed_case {
    double value;
    std::streamsize precision;
    std::ios_base::fmtflags flags;
    // Applies to the number alone; 0 means no padding.
    std::streamsize width;
    char fill;
};

// Writes one case either through number mode or, with number_mode false, through whatever the
// locale does by default. The closing bar shows that the width was used up: a width left over
// would pad the bar too.
template<typename CharType>
std::basic_string<CharType> write_fixed(const std::locale& loc, const fixed_case& c, bool number_mode)
{
    std::basic_ostringstream<CharType> s;
    s.imbue(loc);
    if (number_mode)
        s << as::number;
    s.setf(c.flags | std::ios_base::fixed);
    s.precision(c.precision);
    s.width(c.width);
    s.fill(CharType(c.fill));
    s << c.value << CharType('|');
    return s.str();
}

// Number mode writes std::fixed as std::num_put of the named locale does,
// with every flag that applies to it, narrow and wide.
TEST_F(formatting, fixed_reals_as_std_num_put_writes_them)
{
    using f = std::ios_base;
    const double inf = std::numeric_limits<double>::infinity();
    // No literal results, since the named locale supplies them. For example -1234.5 with precision
    // 1 has the eight characters -1.234,5, so width 12 with internal adjustment gives
    // -****1.234,5. The list also covers rounding, signed zero, a negative precision, very long
    // results, infinity and NaN.
    const fixed_case cases[] = {
        {1234567.891, 3, {}, 0, ' '},
        {0.0005, 3, {}, 0, ' '},
        {2.5, 0, {}, 0, ' '},
        {2.5, 0, f::showpoint, 0, ' '},
        {-0.0, 2, f::showpos, 0, ' '},
        {0.0, 2, f::showpos, 0, ' '},
        {1234.5, -1, {}, 0, ' '},
        {0.1, 64, {}, 0, ' '},
        {0.1, 65, {}, 0, ' '},
        {1e300, 3, {}, 0, ' '},
        {-1234.5, 1, f::internal, 12, '*'},
        {-1234.5, 1, f::left, 12, '*'},
        {1234.5, 1, f::showpos | f::uppercase, 12, '*'},
        {inf, 2, f::showpos, 8, ' '},
        {-std::numeric_limits<double>::quiet_NaN(), 2, {}, 0, ' '},
    };
    const std::locale named("de_DE.UTF-8");
    for (const fixed_case& c : cases) {
        EXPECT_EQ(write_fixed<char>(de, c, true), write_fixed<char>(named, c, false)) << c.value << ' ' << c.precision;
        EXPECT_EQ(write_fixed<wchar_t>(de, c, true), write_fixed<wchar_t>(named, c, false))
            << c.value << ' ' << c.precision;
    }
}

// A long double's shortest digits run to 21: precision 21 reads it back.
TEST_F(formatting, long_doubles_read_back_at_precision_21)
{
    // A fixed seed gives the same values in each run.
    std::mt19937_64 random(21);
    for (int i = 0; i < 500; ++i) {
        // A random 64-bit integer scaled by a power of two from -300 to 299, so both very small
        // and very large values occur.
        const long double v = std::ldexp(static_cast<long double>(random()), static_cast<int>(random() % 600) - 300);
        std::stringstream io;
        io.imbue(de);
        io << as::number << std::setprecision(21) << v;
        long double back = 0;
        io >> as::number >> back;
        // Checked before the value, because a failed read would leave a number that says nothing
        // about the digits.
        ASSERT_FALSE(io.fail()) << io.str();
        ASSERT_EQ(back, v) << io.str();
    }
}

TEST_F(formatting, classic_mode_pads_with_the_stream_settings)
{
    out << std::setw(10) << std::left << std::setfill('*') << 42 << '|' << 43;
    EXPECT_EQ(take(), "42********|43");
    EXPECT_EQ(out.width(), 0);
    // The fill is still '*' from the first line. 0xff takes four characters, which leaves four
    // stars on the left.
    out << std::setw(8) << std::right << std::hex << std::showbase << 255;
    EXPECT_EQ(take(), "****0xff");
    // Internal adjustment puts the fill between the sign and the digit.
    out << std::setw(8) << std::internal << std::dec << -5;
    EXPECT_EQ(take(), "-******5");
}

TEST_F(formatting, percent_spellout_and_ordinal_are_plain_locale_numbers)
{
    for (auto mode : {hl::display_number, hl::display_percent, hl::display_spellout, hl::display_ordinal}) {
        // These modes change neither value nor wording here: 0.25 in percent mode stays 0,25. The
        // width of 8 adds two spaces before 12.345, after the one written as separator.
        hl::ios_info::get(out).display_flags(mode);
        out << 0.25 << ' ' << std::setw(8) << 12345;
        EXPECT_EQ(take(), "0,25   12.345") << "mode " << mode;
    }
}

TEST_F(formatting, currency_through_the_money_facets)
{
    out << as::currency << 12.34;
    EXPECT_EQ(take(), "12,34 \u20ac");
    // std::money_put writes the symbol only under showbase. The symbol appears above, yet the flag
    // must not be left set on the caller's stream.
    EXPECT_FALSE(out.flags() & std::ios_base::showbase);
    out << as::currency_iso << 12.34;
    EXPECT_EQ(take(), "12,34 EUR ");
    // Both style bits together take the international path as well.
    hl::ios_info::get(out).currency_flags(0x60);
    // An integer counts whole currency units, not cents, so 1234 becomes 1.234,00.
    out << 1234L;
    EXPECT_EQ(take(), "1.234,00 EUR ");
    out << as::currency_national << -5;
    EXPECT_EQ(take(), "-5,00 \u20ac");
}

TEST_F(formatting, currency_in_other_locales)
{
    HALYX_REQUIRE_LOCALE("en_US.UTF-8");
    HALYX_REQUIRE_LOCALE("ru_RU.UTF-8");
    std::ostringstream us;
    us.imbue(halyx_test::formatting_locale("en_US.UTF-8"));
    us << as::currency << 1234.5 << ' ' << as::currency_iso << 1234.5;
    // Both spaces after USD belong to the amount; the one before it is the separator written in
    // between. The parsing tests read the same form.
    EXPECT_EQ(us.str(), "$1,234.50 USD  1,234.50");
    std::ostringstream ru;
    ru.imbue(halyx_test::formatting_locale("ru_RU.UTF-8"));
    ru << as::currency << 7.25;
    EXPECT_EQ(ru.str(), "7,25 \u20bd");
}

TEST_F(formatting, dates_in_fixed_time_zones)
{
    out << as::gmt << as::date << 0;
    EXPECT_EQ(take(), "01.01.1970");
    // 3661 seconds are one hour, one minute and one second past the epoch.
    out << as::time << 3661;
    EXPECT_EQ(take(), "01:01:01");
    out << as::datetime << 0.9;
    EXPECT_EQ(take(), "Do 01 Jan 1970 00:00:00 GMT");
    // A plus sign means east of Greenwich, so midnight UTC shows as 02:00. This is the opposite of
    // the sign in a POSIX TZ value.
    out << as::time_zone("GMT+2") << as::ftime("%H:%M %Z") << 0;
    EXPECT_EQ(take(), "02:00 GMT+2");
    // The sign covers the minutes too: UTC-3:30 is three and a half hours west.
    out << as::time_zone("utc-3:30") << as::ftime("%d.%m %H:%M %z") << 0LL;
    // Three and a half hours before midnight on 1 January falls on the previous day.
    EXPECT_EQ(take(), "31.12 20:30 -0330");
    // Names that are not of the GMT/UTC form are shown in UTC.
    out << as::time_zone("Europe/Berlin") << as::ftime("%H:%M") << 0UL;
    EXPECT_EQ(take(), "00:00");
    // Modifiers reach the time_put facet; a dangling % or modifier ends the pattern.
    out << as::gmt << as::ftime("%Ey|%Od|%%|%") << 0;
    EXPECT_EQ(take(), "70|01|%|");
    out << as::ftime("a%E") << 0;
    EXPECT_EQ(take(), "a");
    // A character that is not ASCII starts no conversion: written whole, as
    // strftime writes an unknown conversion.
    out << as::ftime("%\u00e9|%E\u00e9|%O\u20ac%d") << 0;
    EXPECT_EQ(take(), "%\u00e9|%E\u00e9|%O\u20ac01");
    // Floating values drop their fraction towards the past.
    out << as::gmt << as::ftime("%H:%M:%S") << -0.5 << ' ' << 59.9L;
    // -0.5 is rounded down to -1, one second before the epoch, while 59.9 becomes 59. Cutting
    // towards zero would give 00:00:00 for the first.
    EXPECT_EQ(take(), "23:59:59 00:00:59");
}

TEST_F(formatting, empty_zone_is_the_process_local_time)
{
    const scoped_tz tz("Europe/Berlin");
    // The second value is midnight UTC on 1 July 2020. The two outputs use winter and summer time
    // in turn, so the offset must be worked out for each moment.
    out << as::time_zone("") << as::ftime("%H:%M %Z") << 0 << ' ' << 1593561600;
    EXPECT_EQ(take(), "01:00 CET 02:00 CEST");
    // Set while the first object is alive; it ends first and puts Berlin back before the original
    // value returns.
    const scoped_tz howe("Australia/Lord_Howe");
    // The empty zone and the pattern are still on the stream, so the changed TZ must take effect
    // at the next output.
    out << 1593561600;
    EXPECT_EQ(take(), "10:30 +1030");
}

TEST_F(formatting, dates_are_padded_by_code_points_in_utf8)
{
    HALYX_REQUIRE_LOCALE("ru_RU.UTF-8");
    std::ostringstream ru;
    ru.imbue(halyx_test::formatting_locale("ru_RU.UTF-8"));
    // The day name has two letters but four bytes. Width 5 therefore gives three dots, on the left
    // and then on the right, and width 1 cuts nothing off.
    ru << as::gmt << as::ftime("%a") << std::setfill('.') << std::setw(5) << 0 << '|' << std::left << std::setw(5)
       << 0 << '|' << std::setw(1) << 0;
    EXPECT_EQ(ru.str(), "...\u0427\u0442|\u0427\u0442...|\u0427\u0442");
    EXPECT_EQ(ru.width(), 0);

    std::ostringstream no_info;
    // With false as second argument the padding counts bytes: four of the five places are taken,
    // which leaves one dot.
    no_info.imbue(halyx_test::formatting_locale("ru_RU.UTF-8", false));
    no_info << as::gmt << as::ftime("%a") << std::setfill('.') << std::setw(5) << 0;
    EXPECT_EQ(no_info.str(), ".\u0427\u0442");

    std::wostringstream wide;
    wide.imbue(halyx_test::formatting_locale("ru_RU.UTF-8"));
    wide << as::gmt << as::ftime(L"%a") << std::setfill(L'.') << std::setw(5) << 0;
    EXPECT_EQ(wide.str(), L"...\u0427\u0442");
    wide.str(L"");
    wide << as::ftime(L"\u00e9%Od\u00e9") << 0;
    EXPECT_EQ(wide.str(), L"\u00e901\u00e9");
    wide.str(L"");
    wide << as::ftime(L"%\u00e9|%E\u20ac") << 0;
    EXPECT_EQ(wide.str(), L"%\u00e9|%E\u20ac");
}

TEST_F(formatting, pattern_of_the_wrong_character_type_throws)
{
    std::wostringstream wide;
    wide.imbue(de);
    // A stream inserter catches what the facet throws and sets badbit; it passes the exception on
    // only if badbit is in this mask.
    wide.exceptions(std::ios_base::badbit);
    // No pattern has been set yet, and that throws like a pattern of the wrong type.
    hl::ios_info::get(wide).display_flags(hl::display_pattern);
    EXPECT_THROW(wide << 0, std::bad_cast);
    // The caught exception left badbit set, and the next insertion would not reach the facet
    // without this.
    wide.clear();
    hl::ios_info::get(wide).date_time_pattern_set().set("%Y");
    EXPECT_THROW(wide << 0, std::bad_cast);
    wide.clear();
    hl::ios_info::get(wide).date_time_pattern_set().set(L"%Y");
    hl::ios_info::get(wide).time_zone("GMT");
    wide << 0;
    // The exact match also shows that the two failed attempts wrote nothing.
    EXPECT_EQ(wide.str(), L"1970");
}

// Pairs a label with a function that writes the value, so that each case keeps its own argument
// type and picks its own overload.
struct unrepresentable_time {
    const char* what;
    void (*write)(std::ostream&);
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw
// bytes.
void PrintTo(const unrepresentable_time& c, std::ostream* os)
{
    *os << c.what;
}

class unrepresentable_times : public testing::TestWithParam<unrepresentable_time> {};

// Values that no time_t or broken-down time can hold write nothing and fail the stream.
TEST_P(unrepresentable_times, write_nothing_and_set_failbit)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    std::ostringstream out;
    out.imbue(halyx_test::formatting_locale("de_DE.UTF-8"));
    out << as::gmt << as::date << std::setw(12);
    GetParam().write(out);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(out.fail());
    // A width left behind after the failure would pad the next output.
    EXPECT_EQ(out.width(), 0);
    out.clear();
    // Once the error is cleared the stream works again with the same date mode. The ten characters
    // come without padding, although a width of 12 was set before the failure.
    out << 0;
    EXPECT_EQ(out.str(), "01.01.1970");
}

// The values fail at different steps. 2^63 is one more than a signed 64-bit integer holds, while
// the largest long long fits but lies in a year too large for the int in a broken-down time.
INSTANTIATE_TEST_SUITE_P(values, unrepresentable_times, testing::Values(
    unrepresentable_time{"1e300", [](std::ostream& o) { o << 1e300; }},
    unrepresentable_time{"-1e300", [](std::ostream& o) { o << -1e300; }},
    unrepresentable_time{"nan", [](std::ostream& o) { o << std::numeric_limits<double>::quiet_NaN(); }},
    unrepresentable_time{"2^63", [](std::ostream& o) { o << 9223372036854775808.0L; }},
    unrepresentable_time{"max unsigned", [](std::ostream& o) { o << std::numeric_limits<unsigned long long>::max(); }},
    unrepresentable_time{"year past int", [](std::ostream& o) { o << std::numeric_limits<long long>::max(); }},
    unrepresentable_time{"offset past time_t", [](std::ostream& o) {
        // The offset adds 3600 seconds to the largest value. The zone stays set for the 0 written
        // afterwards, which is 01:00 on the same day.
        o << as::time_zone("GMT+1") << std::numeric_limits<long>::max(); }}));

TEST(formatting_wide, numbers_use_the_wide_punctuation)
{
    HALYX_REQUIRE_LOCALE("fr_FR.UTF-8");
    std::wostringstream out;
    out.imbue(halyx_test::formatting_locale("fr_FR.UTF-8"));
    out << 1234567 << L' ' << as::number << 1234567 << L' ' << std::fixed << std::setprecision(2) << 2.5;
    out << L' ' << as::currency << 1234.5 << L' ' << as::gmt << as::date << 86400;
    // The first number is ungrouped because classic mode is the default. The others are grouped
    // with U+202F, and 86400 seconds are exactly one day after the epoch.
    EXPECT_EQ(out.str(), L"1234567 1\u202f234\u202f567 2,50 1\u202f234,50 \u20ac 02/01/1970");
}

TEST(formatting_size, counts_code_points_only_in_utf8_locales)
{
    using traits = hl::util::formatting_size_traits<char>;
    const std::string s = "a\xc3\xa9\xe2\x82\xac\xff";
    // The seven bytes are one letter, a two-byte and a three-byte character and a stray byte. The
    // stray byte counts as one, which makes four.
    EXPECT_EQ(traits::size(s, hl::util::create_info(std::locale::classic(), "de_DE.UTF-8")), 4u);
    EXPECT_EQ(traits::size(s, hl::util::create_info(std::locale::classic(), "de_DE.ISO-8859-1")), s.size());
    EXPECT_EQ(traits::size(s, std::locale::classic()), s.size());
    EXPECT_EQ(hl::util::formatting_size_traits<wchar_t>::size(L"\u00e9t\u00e9", std::locale::classic()), 3u);
}

} // namespace

namespace {

/// Writes a classic double and a date when its thread ends, after the
/// formatting facet's per-thread state (created later) is gone.
struct writes_at_thread_exit {
    std::locale loc;
    // Must point to a string that outlives the thread, because it is written while the thread
    // ends.
    std::string* result = nullptr;
    ~writes_at_thread_exit()
    {
        std::ostringstream out;
        out.imbue(loc);
        // The date has ten characters, so width 12 adds two spaces to the separator. The
        // manipulators in between write nothing and leave the width alone.
        out << 2.5 << ' ' << std::setw(12) << as::gmt << as::date << 0;
        *result = out.str();
    }
};

TEST(formatting_threads, numbers_written_by_thread_exit_destructors)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale de = halyx_test::formatting_locale("de_DE.UTF-8");
    std::string result;
    std::thread([&] {
        // Must be constructed before the first formatted output. Thread-local objects are
        // destroyed in reverse order, so state created by the output below goes first and this
        // destructor runs without it.
        thread_local writes_at_thread_exit late;
        late.loc = de;
        late.result = &result;
        std::ostringstream early;
        early.imbue(de);
        // Uses both the number and the date path, so that their per-thread state exists before the
        // thread ends.
        early << 1.5 << std::setw(3) << as::gmt << as::date << 0;
    }).join();
    // Read after join, which guarantees that the destructor has finished.
    EXPECT_EQ(result, "2.5   01.01.1970");
}

} // namespace
