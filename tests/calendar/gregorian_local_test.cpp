// The local path goes through the C library's zone rules, so these tests set
// TZ in the process and compare with localtime_r and mktime.
#include "calendar_test_support.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using namespace calendar_test;

// Lord Howe moves its clocks by 30 minutes instead of an hour, so an engine that assumes
// whole-hour shifts fails here.
const char* const zones[] = {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe"};

class local_path : public ::testing::TestWithParam<const char*> {};

TEST_P(local_path, fields_match_localtime)
{
    // The zone has to stay set for the whole test, because localtime_r in the loop reads the same
    // process-wide TZ.
    const scoped_tz tz(GetParam());
    engine_ptr e = make_engine("DE", "");
    // 2023 to 2026 in steps that are not whole hours, through every transition.
    for (std::int64_t t = 1672531200; t < 1767225600; t += 3600 * 7 + 59) {
        // One step is 25259 seconds, or 7 h 0 min 59 s, so hour, minute and second all drift from
        // one sample to the next.
        e->set_time(hl::posix_time{t, 0});
        std::time_t tt = t;
        std::tm expected;
        ASSERT_NE(localtime_r(&tt, &expected), nullptr);
        ASSERT_EQ(get_civil(*e), from_tm(expected)) << "t=" << t;
        // tm_isdst may be positive, zero or negative (unknown), so it is reduced to 1 or 0 before
        // the comparison.
        ASSERT_EQ(e->get_option(hl::abstract_calendar::is_dst), expected.tm_isdst > 0 ? 1 : 0) << "t=" << t;
    }
}

TEST_P(local_path, normalisation_matches_mktime_away_from_transitions)
{
    const scoped_tz tz(GetParam());
    engine_ptr e = make_engine("DE", "");
    std::mt19937 gen(7);
    // Months count from 1 here, so 1970 with month -14 means October 1968, and instants before the
    // epoch can occur too.
    std::uniform_int_distribution<int> year(1970, 2037), month(-14, 26), day(-40, 70), hour(-30, 50), minute(-90, 150);
    for (int i = 0; i < 3000; ++i) {
        // Elements in braces are evaluated left to right, which fixes the order in which the
        // fields draw from the generator.
        const civil c{year(gen), month(gen), day(gen), hour(gen), minute(gen), 0};
        std::tm in{};
        in.tm_year = c.year - 1900;
        in.tm_mon = c.month - 1;
        in.tm_mday = c.day;
        in.tm_hour = c.hour;
        in.tm_min = c.minute;
        // -1 lets mktime decide whether summer time applies. The 0 left by the initialiser would
        // declare standard time and shift summer readings.
        in.tm_isdst = -1;
        // mktime also rewrites its argument with the normalised fields, so the hour tested below
        // is the resulting one: a drawn 25:00 becomes 1:00 of the next day and is skipped.
        const std::time_t expected = std::mktime(&in);
        // Local times in a gap or an overlap have more than one reading.
        if (in.tm_hour < 4)
            continue;
        set_civil(*e, c);
        ASSERT_EQ(e->get_time().seconds, expected) << c;
        ASSERT_EQ(get_civil(*e), from_tm(in)) << c;
    }
}

INSTANTIATE_TEST_SUITE_P(zones, local_path, ::testing::ValuesIn(zones));

struct transition_case {
    const char* zone;
    civil start;
    marks::period_mark mark;
    int amount;
    civil expected;
    // Real seconds between the two instants, which differ from the field step when the offset
    // changes. Berlin 1:30 plus 3 hours on 27 October 2024 reads 4:30 but takes 4 * 3600, because
    // the hour from 2:00 to 3:00 runs twice.
    std::int64_t elapsed;
    bool dst_before;
    bool dst_after;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type.
void PrintTo(const transition_case& c, std::ostream* os)
{
    *os << c.zone << ' ' << c.start << " + " << c.amount;
}

class across_transitions : public ::testing::TestWithParam<transition_case> {};

TEST_P(across_transitions, adds_hours_as_fields)
{
    const transition_case& c = GetParam();
    const scoped_tz tz(c.zone);
    engine_ptr e = engine_at(c.start, "US", "");
    // Confirms that the start fields survive a round trip, so that a later mismatch points at the
    // adjustment.
    ASSERT_EQ(get_civil(*e), c.start);
    EXPECT_EQ(e->get_option(hl::abstract_calendar::is_dst), c.dst_before ? 1 : 0);
    const std::int64_t before = e->get_time().seconds;
    e->adjust_value(c.mark, hl::abstract_calendar::update_carry, c.amount);
    EXPECT_EQ(get_civil(*e), c.expected);
    EXPECT_EQ(e->get_time().seconds - before, c.elapsed);
    EXPECT_EQ(e->get_option(hl::abstract_calendar::is_dst), c.dst_after ? 1 : 0);
}

// Field arithmetic: an hour added into a gap lands after it (an hour of real
// time), one added into an overlap keeps the offset it had.
INSTANTIATE_TEST_SUITE_P(
    cases, across_transitions,
    ::testing::Values(
        transition_case{"Europe/Berlin", {2024, 3, 31, 1, 30, 0}, marks::mark_hour, 1, {2024, 3, 31, 3, 30, 0}, 3600, false, true},
        transition_case{"Europe/Berlin", {2024, 10, 27, 1, 30, 0}, marks::mark_hour, 1, {2024, 10, 27, 2, 30, 0}, 3600, true, true},
        transition_case{"Europe/Berlin", {2024, 10, 27, 1, 30, 0}, marks::mark_hour, 3, {2024, 10, 27, 4, 30, 0}, 4 * 3600, true, false},
        transition_case{"Europe/Berlin", {2024, 3, 30, 12, 0, 0}, marks::mark_day, 1, {2024, 3, 31, 12, 0, 0}, 23 * 3600, false, true},
        transition_case{"America/New_York", {2024, 3, 10, 1, 30, 0}, marks::mark_hour, 1, {2024, 3, 10, 3, 30, 0}, 3600, false, true},
        transition_case{"America/New_York", {2024, 11, 3, 0, 30, 0}, marks::mark_hour, 1, {2024, 11, 3, 1, 30, 0}, 3600, true, true},
        transition_case{"America/New_York", {2024, 11, 2, 12, 0, 0}, marks::mark_day, 1, {2024, 11, 3, 12, 0, 0}, 25 * 3600, true, false},
        transition_case{"Australia/Lord_Howe", {2024, 10, 6, 1, 15, 0}, marks::mark_hour, 1, {2024, 10, 6, 2, 45, 0}, 3600, false, true},
        transition_case{"Australia/Lord_Howe", {2024, 10, 5, 12, 0, 0}, marks::mark_day, 1, {2024, 10, 6, 12, 0, 0}, 86400 - 1800, false, true},
        transition_case{"Australia/Lord_Howe", {2024, 4, 7, 1, 15, 0}, marks::mark_minute, 30, {2024, 4, 7, 1, 45, 0}, 1800, true, true},
        transition_case{"Australia/Lord_Howe", {2024, 4, 7, 1, 15, 0}, marks::mark_hour, 1, {2024, 4, 7, 2, 15, 0}, 3600 + 1800, true, false}));

TEST(local_path, empty_zone_returns_to_local_time)
{
    const scoped_tz tz("Australia/Lord_Howe");
    engine_ptr e = engine_at({2024, 1, 15, 0, 0, 0}); // UTC midnight
    e->set_timezone("");
    EXPECT_TRUE(e->get_timezone().empty());
    // Summer there: +11 hours.
    EXPECT_EQ(get_civil(*e), (civil{2024, 1, 15, 11, 0, 0}));
    // January is summer in the southern hemisphere, so the flag must be set although the date is
    // in winter for the other two zones.
    EXPECT_EQ(e->get_option(hl::abstract_calendar::is_dst), 1);
}

} // namespace
