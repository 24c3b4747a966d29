// date_time at the std::chrono boundary and on a stream.
#include <halyx/locale/conversion.hpp>
#include <halyx/locale/date_time.hpp>
#include <halyx/locale/encoding.hpp>
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/manipulators.hpp>
#include <halyx/locale/time_zone.hpp>

#include "test_locales.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

namespace hl = halyx::locale;
namespace period = halyx::locale::period;
using std::chrono::system_clock;
using sys_seconds = std::chrono::time_point<system_clock, std::chrono::seconds>;
using tick = system_clock::duration;

/// The global locale with a calendar, in UTC, for the test's life.
class date_time_chrono : public ::testing::Test {
protected:
    // Both setters return the previous value, which TearDown puts back so that later tests in the
    // process see the settings they started with.
    void SetUp() override
    {
        old_locale_ = std::locale::global(hl::util::install_gregorian_calendar(std::locale::classic(), "US"));
        old_zone_ = hl::time_zone::global("GMT");
    }
    void TearDown() override
    {
        std::locale::global(old_locale_);
        hl::time_zone::global(old_zone_);
    }

private:
    std::locale old_locale_;
    std::string old_zone_;
};

sys_seconds at(std::int64_t s)
{
    return sys_seconds(std::chrono::seconds(s));
}

// The extremes of system_clock::time_point that a whole second can reach.
const system_clock::time_point first_whole = std::chrono::ceil<std::chrono::seconds>(system_clock::time_point::min());
// Rounding down here and up for the earliest point both go towards the epoch, so each result still
// fits the clock's own type.
const system_clock::time_point last_whole = std::chrono::floor<std::chrono::seconds>(system_clock::time_point::max());

TEST_F(date_time_chrono, system_clock_time_points_round_trip_to_the_second_below)
{
    struct round_trip {
        system_clock::time_point in;
        std::int64_t seconds;  // what the calendar keeps: rounded down
        int year;
    };
    // Negative inputs show that the rounding goes down and not towards zero: -500 ms becomes
    // second -1, in 1969, where truncation would give 0 and 1970. The last row divides a tick
    // count by the ticks in a second, which is exact because last_whole is a whole second.
    const std::vector<round_trip> cases{
        {system_clock::time_point(), 0, 1970},
        {system_clock::time_point(std::chrono::milliseconds(1500)), 1, 1970},
        {system_clock::time_point(std::chrono::milliseconds(-500)), -1, 1969},
        {system_clock::time_point(std::chrono::nanoseconds(-1)), -1, 1969},
        {first_whole, std::chrono::duration_cast<std::chrono::seconds>(first_whole.time_since_epoch()).count(), 1677},
        {last_whole, std::chrono::duration_cast<std::chrono::seconds>(last_whole.time_since_epoch()).count(), 2262},
        {system_clock::time_point::max(), last_whole.time_since_epoch().count() / tick::period::den, 2262},
    };
    for (const auto& c : cases) {
        const hl::date_time d(c.in);
        EXPECT_EQ(d.to_sys_seconds(), at(c.seconds)) << c.seconds;
        EXPECT_EQ(d.to_time_point(), system_clock::time_point(std::chrono::seconds(c.seconds))) << c.seconds;
        EXPECT_EQ(d.get(period::year()), c.year) << c.seconds;
        // The fraction is lost only once: a time point that came out of a date_time goes back in
        // and gives an equal one.
        EXPECT_EQ(hl::date_time(d.to_time_point()), d) << c.seconds;
    }
}

TEST_F(date_time_chrono, the_second_below_the_earliest_time_point_does_not_fit_it)
{
    // The earliest time point is not a whole second, so rounding down gives a second that lies
    // before it. The calendar can hold that second, but the clock's type cannot, so only
    // to_time_point() throws.
    const hl::date_time d(system_clock::time_point::min());
    EXPECT_EQ(d.to_sys_seconds(), std::chrono::floor<std::chrono::seconds>(system_clock::time_point::min()));
    EXPECT_THROW(d.to_time_point(), hl::date_time_error);
    // Far beyond the time point's years, the calendar still counts.
    const hl::date_time far(at(INT64_C(10000000000000)));
    EXPECT_EQ(far.to_sys_seconds(), at(INT64_C(10000000000000)));
    EXPECT_THROW(far.to_time_point(), hl::date_time_error);
}

TEST_F(date_time_chrono, sys_seconds_round_trip_up_to_the_calendars_limits)
{
    // The first and last seconds of years 1 to INT_MAX - 1900 of either era, in UTC.
    const std::int64_t first = INT64_C(-67768040546582400);
    // Just inside these limits everything must round trip, and one second further out the
    // constructor must throw.
    const std::int64_t last = INT64_C(67767916275302399);
    for (std::int64_t s : {std::int64_t(0), std::int64_t(-1), first, last}) {
        const hl::date_time d(at(s));
        EXPECT_EQ(d.to_sys_seconds(), at(s)) << s;
        EXPECT_EQ(hl::date_time(d.to_sys_seconds()), d) << s;
    }
    EXPECT_EQ(hl::date_time(at(last)).get(period::year()), INT_MAX - 1900);
    EXPECT_EQ(hl::date_time(at(first)).get(period::year()), INT_MAX - 1900);
    // The year is positive in either era, so both limits report the same year and the era alone
    // tells them apart.
    EXPECT_EQ(hl::date_time(at(first)).get(period::era()), 0);
    // The two int64 extremes check that the range test itself does not overflow on its way to the
    // error.
    for (std::int64_t s : {first - 1, last + 1, INT64_MIN, INT64_MAX})
        EXPECT_THROW(hl::date_time{at(s)}, hl::date_time_error) << s;
}

TEST_F(date_time_chrono, other_units_convert_exactly_or_fail_cleanly)
{
    using days = std::chrono::duration<std::int32_t, std::ratio<86400>>;
    using unsigned_seconds = std::chrono::duration<std::uint64_t>;
    using long_days = std::chrono::duration<std::int64_t, std::ratio<86400>>;
    using thirds = std::chrono::duration<std::int64_t, std::ratio<1, 3>>;
    // The day count has a 32-bit representation, so it must be widened before it is turned into
    // seconds.
    EXPECT_EQ(hl::date_time(std::chrono::time_point<system_clock, days>(days(20442))).to_sys_seconds(),
              at(INT64_C(20442) * 86400));
    EXPECT_EQ(hl::date_time(std::chrono::time_point<system_clock, days>(days(-1))).to_sys_seconds(), at(-86400));
    // Minus four thirds of a second is about -1.33, which rounds down to -2.
    EXPECT_EQ(hl::date_time(std::chrono::time_point<system_clock, thirds>(thirds(-4))).to_sys_seconds(), at(-2));
    EXPECT_EQ(hl::date_time(std::chrono::time_point<system_clock, unsigned_seconds>(unsigned_seconds(86400)))
                  .to_sys_seconds(),
              at(86400));
    // Cast to a signed 64-bit count, this value would wrap to -1, a valid instant, so it has to be
    // refused before the conversion.
    EXPECT_THROW(hl::date_time(std::chrono::time_point<system_clock, unsigned_seconds>(
                     unsigned_seconds(std::numeric_limits<std::uint64_t>::max()))),
                 hl::date_time_error);
    // The day count fits in 64 bits, but multiplied by 86400 it does not, so the overflow must be
    // caught in the multiplication.
    EXPECT_THROW(hl::date_time(std::chrono::time_point<system_clock, long_days>(long_days(INT64_MAX / 1000))),
                 hl::date_time_error);
}

#if __cplusplus >= 202002L
TEST_F(date_time_chrono, takes_the_cxx20_names)
{
    static_assert(std::is_same_v<sys_seconds, std::chrono::sys_seconds>);
    using namespace std::chrono;
    // The date is midnight UTC. The next line is 55800 seconds later, which is 15:30, hence hour
    // 15.
    EXPECT_EQ(hl::date_time(sys_days(year(2026) / December / 20)).to_sys_seconds(), at(1797724800));
    EXPECT_EQ(hl::date_time(sys_seconds(seconds(1797780600))).get(period::hour()), 15);
}
#endif

TEST_F(date_time_chrono, a_calendar_given_keeps_its_zone)
{
    const hl::calendar tokyo(std::locale(), "GMT+9");
    const hl::date_time d(at(0), tokyo);
    // The calendar passed in wins over the global GMT: the epoch reads as 09:00, while the instant
    // stays 0.
    EXPECT_EQ(d.get(period::hour()), 9);
    EXPECT_EQ(d.to_sys_seconds(), at(0));
}

// Writes the instant s through how to a fresh stream with the given locale and zone. Stream is
// named by the caller, which lets lambdas without captures convert to the function pointer.
template<typename Stream>
std::basic_string<typename Stream::char_type> shown(const std::locale& l, const std::string& zone,
                                                   void (*how)(Stream&, const hl::date_time&), std::int64_t s)
{
    Stream out;
    out.imbue(l);
    out << hl::as::time_zone(zone);
    // The date_time is built in the global zone, GMT, so another zone in the output can only come
    // from the stream.
    how(out, hl::date_time(at(s)));
    return out.str();
}

TEST_F(date_time_chrono, output_writes_the_locales_date_and_time_in_the_streams_zone)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale de = hl::generator()("de_DE.UTF-8");
    const std::int64_t s = 1797780600;  // 2026-12-20 15:30 UTC
    using narrow = std::ostringstream;
    // The reference text comes from writing the plain number s with the display flag set directly,
    // so it does not go through the date_time operator being tested.
    const auto expected = [&](std::uint64_t display) {
        narrow out;
        out.imbue(de);
        out << hl::as::time_zone("GMT+1");
        hl::ios_info::get(out).display_flags(display);
        out << s;
        return out.str();
    };
    EXPECT_EQ(shown<narrow>(de, "GMT+1", [](narrow& o, const hl::date_time& d) { o << d; }, s),
              expected(hl::display_date_time));
    // Pins the reference itself: 15:30 UTC is 16:30 in GMT+1. Without this, two equally wrong
    // strings would compare equal.
    EXPECT_NE(expected(hl::display_date_time).find("16:30"), std::string::npos) << expected(hl::display_date_time);
    // A date or time style asked for on the stream is kept, and so is the
    // stream's number display afterwards.
    EXPECT_EQ(shown<narrow>(de, "GMT+1", [](narrow& o, const hl::date_time& d) { o << hl::as::date << d; }, s),
              expected(hl::display_date));
    // A number style is no date style, so the date_time falls back to date and time. The 1234
    // after it is still written as a number, with the German grouping.
    EXPECT_EQ(shown<narrow>(de, "GMT+1",
                            [](narrow& o, const hl::date_time& d) { o << hl::as::number << d << ' ' << 1234; }, s),
              expected(hl::display_date_time) + " 1.234");
    EXPECT_EQ(shown<narrow>(de, "GMT", [](narrow& o, const hl::date_time& d) { o << hl::as::ftime("%H:%M") << d; }, s),
              "15:30");
    // Wide output must match the narrow output converted from UTF-8, character for character.
    EXPECT_EQ(shown<std::wostringstream>(de, "GMT", [](std::wostringstream& o, const hl::date_time& d) { o << d; }, s),
              hl::conv::to_utf<wchar_t>(shown<narrow>(de, "GMT", [](narrow& o, const hl::date_time& d) { o << d; }, s),
                                        "UTF-8"));
}

TEST_F(date_time_chrono, output_a_plain_standard_locale_still_shows_a_date)
{
    const auto classic = [](std::int64_t s) {
        std::ostringstream out;
        // A new stream takes the global locale, here the classic one with a calendar added. The
        // date is 24 characters long, so a width of 26 puts two spaces in front, and the bar shows
        // that no padding follows.
        out << hl::as::time_zone("GMT") << std::setw(26) << hl::date_time(at(s)) << '|';
        return out.str();
    };
    EXPECT_EQ(classic(1797780600), "  Sun Dec 20 15:30:00 2026|");
    EXPECT_EQ(classic(0), "  Thu Jan  1 00:00:00 1970|");
}

} // namespace
