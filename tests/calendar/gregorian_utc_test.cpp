// The UTC path does its own arithmetic; the C library's gmtime_r and timegm
// are the reference it must agree with.
#include "calendar_test_support.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using namespace calendar_test;

struct fixed_zone {
    const char* name;
    // Seconds to add to UTC to get the zone's fields, positive to the east: "GMT+5:30" is 5 * 3600
    // + 30 * 60 = 19800. This is the reverse of the sign in a POSIX TZ string.
    int offset;
};

void PrintTo(const fixed_zone& z, std::ostream* os)
{
    *os << z.name;
}

class utc_path : public ::testing::TestWithParam<fixed_zone> {};

// Midnight UTC on 1 January 1900; the next constant is the same moment of 2200. The loop leaves
// the upper end out, and the range includes 1900 and 2100, which are not leap years, as well as
// 2000, which is.
const std::int64_t year_1900 = -2208988800;
const std::int64_t year_2200 = 7258118400;

TEST_P(utc_path, fields_match_gmtime_of_the_shifted_instant)
{
    const fixed_zone z = GetParam();
    engine_ptr e = make_engine("US", z.name);
    // An odd stride reaches every time of day, weekday and month over the range.
    const std::int64_t stride = 1234567 + 89;
    for (std::int64_t t = year_1900; t < year_2200; t += stride) {
        e->set_time(hl::posix_time{t, 0});
        // gmtime_r knows no offsets, so the offset is added to the instant first and the result
        // read as if it were UTC.
        std::time_t shifted = t + z.offset;
        std::tm expected;
        ASSERT_NE(gmtime_r(&shifted, &expected), nullptr);
        ASSERT_EQ(get_civil(*e), from_tm(expected)) << "t=" << t;
        // tm_wday counts from 0 for Sunday and tm_yday from 0 for 1 January, while the engine
        // counts both from 1.
        ASSERT_EQ(e->get_value(marks::mark_day_of_week, hl::abstract_calendar::value_current), expected.tm_wday + 1);
        ASSERT_EQ(e->get_value(marks::mark_day_of_year, hl::abstract_calendar::value_current), expected.tm_yday + 1);
        // Reading the fields must leave the instant alone, even in a zone with an offset.
        ASSERT_EQ(e->get_time().seconds, t);
        ASSERT_EQ(e->get_option(hl::abstract_calendar::is_dst), 0);
    }
}

TEST_P(utc_path, normalisation_of_out_of_range_fields_matches_timegm)
{
    const fixed_zone z = GetParam();
    engine_ptr e = make_engine("US", z.name);
    std::mt19937 gen(20240229);
    std::uniform_int_distribution<int> year(1900, 2199), month(-30, 40), day(-400, 800), hour(-60, 100),
        minute(-200, 300), second(-5000, 5000);
    for (int i = 0; i < 20000; ++i) {
        std::tm in{};
        in.tm_year = year(gen) - 1900;
        // tm_mon counts from 0, so the drawn month goes in unchanged, unlike a month held in a
        // civil.
        in.tm_mon = month(gen);
        in.tm_mday = day(gen);
        in.tm_hour = hour(gen);
        in.tm_min = minute(gen);
        in.tm_sec = second(gen);
        // timegm normalises its argument in place. The copy takes the normalised fields, and the
        // original keeps the raw ones for set_civil and the failure message.
        std::tm copy = in;
        const std::time_t local = timegm(&copy);
        set_civil(*e, from_tm(in));
        // timegm read the zone's fields as UTC, so the offset comes off again: 12:00 in GMT+3 is
        // 12:00 UTC less 10800 seconds, or 09:00 UTC.
        ASSERT_EQ(e->get_time().seconds, local - z.offset) << from_tm(in);
        ASSERT_EQ(get_civil(*e), from_tm(copy)) << from_tm(in);
        ASSERT_EQ(e->get_value(marks::mark_day_of_week, hl::abstract_calendar::value_current), copy.tm_wday + 1);
    }
}

// The sign covers the minutes as well as the hours: GMT-3:30 is -(3 * 3600 + 30 * 60) = -12600.
INSTANTIATE_TEST_SUITE_P(zones, utc_path,
                         ::testing::Values(fixed_zone{"GMT", 0}, fixed_zone{"UTC", 0}, fixed_zone{"GMT+3", 10800},
                                           fixed_zone{"UTC-5", -18000}, fixed_zone{"GMT+5:30", 19800},
                                           fixed_zone{"GMT-3:30", -12600}, fixed_zone{"UTC+14", 50400},
                                           fixed_zone{"Europe/Paris", 0}));

TEST(utc_path, years_before_the_common_era_count_like_timegm)
{
    engine_ptr e = make_engine();
    // The years sit around the 4, 100 and 400 year leap rules on both sides of year 0. -400, -4,
    // 0, 4 and 400 are leap years; -100 and 100 are not.
    for (int year : {-401, -400, -101, -100, -5, -4, -1, 0, 1, 4, 100, 400}) {
        for (const civil c : {civil{year, 1, 1, 0, 0, 0}, civil{year, 2, 29, 12, 0, 0}, civil{year, 12, 31, 23, 59, 59}}) {
            std::tm in{};
            in.tm_year = c.year - 1900;
            in.tm_mon = c.month - 1;
            in.tm_mday = c.day;
            in.tm_hour = c.hour;
            in.tm_min = c.minute;
            in.tm_sec = c.second;
            // In a year without a leap day, timegm turns 29 February into 1 March in the struct
            // itself, and the engine's fields are compared with that result below.
            const std::time_t expected = timegm(&in);
            set_civil(*e, c);
            EXPECT_EQ(e->get_time().seconds, expected) << c;
            EXPECT_EQ(get_civil(*e), from_tm(in)) << c;
        }
    }
}

TEST(utc_path, zone_change_keeps_the_instant)
{
    engine_ptr e = engine_at({2024, 6, 1, 12, 0, 0});
    const std::int64_t t = e->get_time().seconds;
    e->set_timezone("GMT+3");
    EXPECT_EQ(e->get_value(marks::mark_hour, hl::abstract_calendar::value_current), 15);
    EXPECT_EQ(e->get_time().seconds, t);
    EXPECT_EQ(e->get_timezone(), "GMT+3");
    e->set_timezone("Europe/Paris"); // not an offset name: UTC
    EXPECT_EQ(e->get_value(marks::mark_hour, hl::abstract_calendar::value_current), 12);
    EXPECT_EQ(e->get_time().seconds, t);
}

} // namespace

namespace {

using namespace calendar_test;

struct era_case {
    civil astronomical; // as the year is counted without eras (0 is 1 BC)
    int era;
    // Year within the era. Before year 1 it is 1 minus the astronomical year, so -752 gives 753
    // and 0 gives 1.
    int year;
};

void PrintTo(const era_case& c, std::ostream* os)
{
    *os << c.astronomical;
}

class eras : public ::testing::TestWithParam<era_case> {};

TEST_P(eras, count_years_before_1_backwards_and_round_trip)
{
    using cal = hl::abstract_calendar;
    const era_case& c = GetParam();
    engine_ptr e = engine_at(c.astronomical);
    EXPECT_EQ(e->get_value(marks::mark_era, cal::value_current), c.era);
    EXPECT_EQ(e->get_value(marks::mark_year, cal::value_current), c.year);
    EXPECT_EQ(e->get_value(marks::mark_era, cal::value_absolute_minimum), 0);
    EXPECT_EQ(e->get_value(marks::mark_era, cal::value_absolute_maximum), 1);

    // Era and year set in either order on a date of the other era land on the same day.
    for (bool era_first : {true, false}) {
        // The start lies in the opposite era (-2023 is 2024 BC), so the test fails if setting the
        // era has no effect. Day 15 exists in every month, so the new year and month cannot push
        // it over a month end.
        engine_ptr other = engine_at({c.era == 0 ? 2024 : -2023, 6, 15, 0, 0, 0});
        if (era_first)
            other->set_value(marks::mark_era, c.era);
        other->set_value(marks::mark_year, c.year);
        if (!era_first)
            other->set_value(marks::mark_era, c.era);
        // The engine counts months from 0, a civil from 1.
        other->set_value(marks::mark_month, c.astronomical.month - 1);
        other->set_value(marks::mark_day, c.astronomical.day);
        other->set_value(marks::mark_hour, c.astronomical.hour);
        other->set_value(marks::mark_minute, c.astronomical.minute);
        other->set_value(marks::mark_second, c.astronomical.second);
        // The instant is compared only after normalize, once the last of the fields has been set.
        other->normalize();
        EXPECT_EQ(other->get_time().seconds, e->get_time().seconds) << (era_first ? "era first" : "year first");
    }
}

INSTANTIATE_TEST_SUITE_P(
    years, eras,
    ::testing::Values(era_case{{1, 1, 1, 0, 0, 0}, 1, 1},
                      era_case{{0, 12, 31, 23, 59, 59}, 0, 1}, // one second before 0001-01-01
                      era_case{{-1, 3, 1, 0, 0, 0}, 0, 2},
                      era_case{{-752, 4, 21, 12, 0, 0}, 0, 753},
                      era_case{{2024, 2, 29, 0, 0, 0}, 1, 2024}));

TEST(eras, one_second_before_the_common_era_is_1_bc)
{
    using cal = hl::abstract_calendar;
    engine_ptr e = make_engine();
    // 0001-01-01 00:00:00 UTC is -62135596800, so this is 23:59:59 on the last day of 1 BC.
    e->set_time(hl::posix_time{-62135596801, 0});
    EXPECT_EQ(e->get_value(marks::mark_era, cal::value_current), 0);
    EXPECT_EQ(e->get_value(marks::mark_year, cal::value_current), 1);
    // One second carries through every field up to the era. The year reads 1 on both sides because
    // there is no year 0 between them, so only the era tells the two apart.
    e->adjust_value(marks::mark_second, cal::update_carry, 1);
    EXPECT_EQ(e->get_value(marks::mark_era, cal::value_current), 1);
    EXPECT_EQ(e->get_value(marks::mark_year, cal::value_current), 1);
}

} // namespace
