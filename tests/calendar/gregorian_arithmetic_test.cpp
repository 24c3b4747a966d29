/*
 * Checks how a calendar engine moves fields, counts differences, reports field ranges and applies
 * pending settings, all through the hl::abstract_calendar interface. The adjust, difference and
 * range checks are table driven: engine_at builds an engine at the row's civil time, the call
 * under test runs, and the outcome is compared with the row, which a PrintTo overload describes on
 * failure. Plain tests cover foreign engines, set_value followed by normalize, clone, options and
 * same. Months count from 0 as field values but from 1 in the civil structs, which matters when
 * reading the expected numbers.
 */
#include "calendar_test_support.hpp"

#include <gtest/gtest.h>

namespace {

using namespace calendar_test;
using cal = hl::abstract_calendar;

// One row of the two adjust tables. The expected value is the whole civil time, so a change that
// leaks into a field it should not touch also fails the row.
struct adjust_case {
    civil start;
    marks::period_mark mark;
    cal::update_type update;
    int amount;
    civil expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of adjust_case. Anything other than update_carry is printed as wrap.
void PrintTo(const adjust_case& c, std::ostream* os)
{
    *os << c.start << (c.update == cal::update_carry ? " carry " : " wrap ") << "mark " << c.mark << " by "
        << c.amount;
}

class adjust : public ::testing::TestWithParam<adjust_case> {};

TEST_P(adjust, moves_fields)
{
    const adjust_case& c = GetParam();
    engine_ptr e = engine_at(c.start); // US: weeks start on Sunday
    // The test makes no normalize call of its own here, unlike the set_value tests further down.
    e->adjust_value(c.mark, c.update, c.amount);
    EXPECT_EQ(get_civil(*e), c.expected);
}

constexpr auto carry = cal::update_carry;
// Wrapping works on the distance from the field's minimum, modulo the size of its range. 10
// January moved by -40 days is index 9 - 40 = -31, a multiple of 31, so it lands on day 1. A
// weekday wraps inside its week, even across a year: Saturday 6 January 2024 plus 1 is Sunday 31
// December 2023. In the 12-hour field 23:00 plus 1 becomes 12:00, as the half of the day is kept.
// Wrapping the era by 5 flips it, and year 2024 of the earlier era is civil year 1 - 2024 = -2023.
constexpr auto wrap = cal::update_wrap;

// Carrying lets the excess run into larger fields. 31 January 2023 plus one month is day 31 of a
// February with 28 days, 3 too many, hence 3 March; in 2024 February has 29 days and the result is
// 2 March. Week marks move by 7 days, so 5 steps of day_of_week_in_month are 35 days, from 3
// January to 7 February. An am_pm step is 12 hours, so 3 steps are 36 hours. The rows for the era
// and the first day of the week expect no movement.
INSTANTIATE_TEST_SUITE_P(
    carry, adjust,
    ::testing::Values(
        adjust_case{{2023, 1, 31, 10, 0, 0}, marks::mark_month, carry, 1, {2023, 3, 3, 10, 0, 0}},
        adjust_case{{2024, 1, 31, 10, 0, 0}, marks::mark_month, carry, 1, {2024, 3, 2, 10, 0, 0}},
        adjust_case{{2024, 3, 15, 0, 0, 0}, marks::mark_month, carry, -15, {2022, 12, 15, 0, 0, 0}},
        adjust_case{{2024, 2, 29, 0, 0, 0}, marks::mark_year, carry, 1, {2025, 3, 1, 0, 0, 0}},
        adjust_case{{2024, 2, 29, 0, 0, 0}, marks::mark_year_alias, carry, -4, {2020, 2, 29, 0, 0, 0}},
        adjust_case{{1900, 2, 28, 0, 0, 0}, marks::mark_day, carry, 1, {1900, 3, 1, 0, 0, 0}},
        adjust_case{{2000, 2, 28, 0, 0, 0}, marks::mark_day, carry, 1, {2000, 2, 29, 0, 0, 0}},
        adjust_case{{2023, 12, 31, 0, 0, 0}, marks::mark_day_of_year, carry, 366, {2024, 12, 31, 0, 0, 0}},
        adjust_case{{2024, 1, 3, 0, 0, 0}, marks::mark_day_of_week, carry, -3, {2023, 12, 31, 0, 0, 0}},
        adjust_case{{2024, 1, 3, 0, 0, 0}, marks::mark_day_of_week_local, carry, 30, {2024, 2, 2, 0, 0, 0}},
        adjust_case{{2024, 1, 3, 0, 0, 0}, marks::mark_week_of_year, carry, 1, {2024, 1, 10, 0, 0, 0}},
        adjust_case{{2024, 1, 3, 0, 0, 0}, marks::mark_week_of_month, carry, -1, {2023, 12, 27, 0, 0, 0}},
        adjust_case{{2024, 1, 3, 0, 0, 0}, marks::mark_day_of_week_in_month, carry, 5, {2024, 2, 7, 0, 0, 0}},
        adjust_case{{2024, 12, 31, 23, 0, 0}, marks::mark_hour, carry, 25, {2025, 1, 2, 0, 0, 0}},
        adjust_case{{2024, 1, 1, 5, 0, 0}, marks::mark_hour_12, carry, -6, {2023, 12, 31, 23, 0, 0}},
        adjust_case{{2024, 1, 1, 5, 0, 0}, marks::mark_am_pm, carry, 3, {2024, 1, 2, 17, 0, 0}},
        adjust_case{{2024, 1, 1, 0, 59, 0}, marks::mark_minute, carry, 61, {2024, 1, 1, 2, 0, 0}},
        adjust_case{{2024, 12, 31, 23, 59, 59}, marks::mark_second, carry, 1, {2025, 1, 1, 0, 0, 0}},
        adjust_case{{2024, 1, 1, 0, 0, 0}, marks::mark_second, carry, -86401, {2023, 12, 30, 23, 59, 59}},
        adjust_case{{2024, 5, 5, 5, 5, 5}, marks::mark_era, carry, 7, {2024, 5, 5, 5, 5, 5}},
        adjust_case{{2024, 5, 5, 5, 5, 5}, marks::mark_first_day_of_week, carry, 7, {2024, 5, 5, 5, 5, 5}}));

// Wrapping stays inside the field's range at this instant and leaves larger
// fields alone.
INSTANTIATE_TEST_SUITE_P(
    wrap, adjust,
    ::testing::Values(
        adjust_case{{2023, 2, 28, 8, 0, 0}, marks::mark_day, wrap, 1, {2023, 2, 1, 8, 0, 0}},
        adjust_case{{2024, 2, 28, 8, 0, 0}, marks::mark_day, wrap, 1, {2024, 2, 29, 8, 0, 0}},
        adjust_case{{2024, 1, 10, 0, 0, 0}, marks::mark_day, wrap, -40, {2024, 1, 1, 0, 0, 0}},
        adjust_case{{2024, 1, 10, 0, 0, 0}, marks::mark_day, wrap, 31 * 1000 + 1, {2024, 1, 11, 0, 0, 0}},
        adjust_case{{2024, 12, 15, 0, 0, 0}, marks::mark_month, wrap, 1, {2024, 1, 15, 0, 0, 0}},
        adjust_case{{2024, 1, 15, 0, 0, 0}, marks::mark_month, wrap, -25, {2024, 12, 15, 0, 0, 0}},
        adjust_case{{2023, 12, 31, 0, 0, 0}, marks::mark_day_of_year, wrap, 1, {2023, 1, 1, 0, 0, 0}},
        adjust_case{{2024, 1, 1, 0, 0, 0}, marks::mark_day_of_year, wrap, -1, {2024, 12, 31, 0, 0, 0}},
        adjust_case{{2024, 1, 6, 0, 0, 0}, marks::mark_day_of_week, wrap, 1, {2023, 12, 31, 0, 0, 0}},
        adjust_case{{2024, 1, 6, 0, 0, 0}, marks::mark_day_of_week_local, wrap, 2, {2024, 1, 1, 0, 0, 0}},
        adjust_case{{2024, 1, 31, 0, 0, 0}, marks::mark_day_of_week_in_month, wrap, 1, {2024, 1, 3, 0, 0, 0}},
        adjust_case{{2024, 3, 20, 23, 0, 0}, marks::mark_hour, wrap, 1, {2024, 3, 20, 0, 0, 0}},
        adjust_case{{2024, 3, 20, 23, 0, 0}, marks::mark_hour_12, wrap, 1, {2024, 3, 20, 12, 0, 0}},
        adjust_case{{2024, 3, 20, 15, 0, 0}, marks::mark_am_pm, wrap, 1, {2024, 3, 20, 3, 0, 0}},
        adjust_case{{2024, 3, 20, 0, 59, 0}, marks::mark_minute, wrap, 2, {2024, 3, 20, 0, 1, 0}},
        adjust_case{{2024, 3, 20, 0, 0, 0}, marks::mark_second, wrap, -1, {2024, 3, 20, 0, 0, 59}},
        adjust_case{{2024, 3, 20, 0, 0, 0}, marks::mark_year, wrap, 5, {2029, 3, 20, 0, 0, 0}},
        adjust_case{{2024, 3, 20, 0, 0, 0}, marks::mark_era, wrap, 5, {-2023, 3, 20, 0, 0, 0}}));

struct difference_case {
    civil from;
    civil to;
    marks::period_mark mark;
    // Signed: negative when the target lies at least one whole unit before the start.
    int expected;
};

void PrintTo(const difference_case& c, std::ostream* os)
{
    *os << c.from << " to " << c.to << " in mark " << c.mark;
}

class difference : public ::testing::TestWithParam<difference_case> {};

TEST_P(difference, counts_whole_units)
{
    const difference_case& c = GetParam();
    engine_ptr a = engine_at(c.from);
    engine_ptr b = engine_at(c.to);
    // The engine the call is made on is the starting point and the argument is the target, so
    // swapping them flips the sign.
    EXPECT_EQ(a->difference(b.get(), c.mark), c.expected);
}

// A unit counts only once it has fully passed, in either direction. 31 January to 28 February
// gives 0 months, and 1 March 2021 back to one second after midnight on 1 March 1900 gives -120
// years, not -121. The longest row is 300 years of 365 days, 73 leap days (1900 and 2100 have
// none) and 31 December 1899, together 109574. A span of 35 hours 59 minutes holds 2 half days.
INSTANTIATE_TEST_SUITE_P(
    cases, difference,
    ::testing::Values(
        difference_case{{2023, 1, 31, 0, 0, 0}, {2023, 2, 28, 0, 0, 0}, marks::mark_month, 0},
        difference_case{{2023, 2, 28, 0, 0, 0}, {2023, 3, 31, 0, 0, 0}, marks::mark_month, 1},
        difference_case{{2023, 3, 15, 0, 0, 0}, {2023, 2, 20, 0, 0, 0}, marks::mark_month, 0},
        difference_case{{2023, 3, 15, 0, 0, 0}, {2022, 2, 15, 0, 0, 0}, marks::mark_month, -13},
        difference_case{{2020, 3, 1, 0, 0, 0}, {2021, 2, 28, 0, 0, 0}, marks::mark_year, 0},
        difference_case{{2020, 3, 1, 0, 0, 0}, {2021, 3, 1, 0, 0, 0}, marks::mark_year, 1},
        difference_case{{2021, 3, 1, 0, 0, 0}, {1900, 3, 1, 0, 0, 1}, marks::mark_year_alias, -120},
        difference_case{{2024, 1, 1, 12, 0, 0}, {2024, 3, 1, 12, 0, 0}, marks::mark_day, 60},
        difference_case{{2024, 1, 1, 12, 0, 0}, {2024, 3, 1, 11, 59, 59}, marks::mark_day, 59},
        difference_case{{2024, 3, 1, 12, 0, 0}, {2024, 1, 1, 12, 0, 1}, marks::mark_day_of_year, -59},
        difference_case{{1899, 12, 31, 0, 0, 0}, {2200, 1, 1, 0, 0, 0}, marks::mark_day_of_week, 109574},
        difference_case{{2024, 1, 1, 0, 0, 0}, {2024, 1, 15, 0, 0, 0}, marks::mark_week_of_year, 2},
        difference_case{{2024, 1, 1, 0, 0, 0}, {2024, 1, 14, 0, 0, 0}, marks::mark_week_of_month, 1},
        difference_case{{2024, 1, 14, 0, 0, 0}, {2024, 1, 1, 0, 0, 0}, marks::mark_day_of_week_in_month, -1},
        difference_case{{2024, 1, 1, 0, 0, 0}, {2024, 1, 2, 11, 59, 0}, marks::mark_hour, 35},
        difference_case{{2024, 1, 2, 11, 59, 0}, {2024, 1, 1, 0, 0, 0}, marks::mark_hour_12, -35},
        difference_case{{2024, 1, 1, 0, 0, 0}, {2024, 1, 2, 11, 59, 0}, marks::mark_am_pm, 2},
        difference_case{{2024, 1, 1, 0, 0, 0}, {2024, 1, 1, 1, 0, 59}, marks::mark_minute, 60},
        difference_case{{2024, 1, 1, 0, 0, 0}, {2024, 1, 1, 1, 0, 59}, marks::mark_second, 3659},
        difference_case{{2024, 1, 1, 0, 0, 0}, {2025, 1, 1, 0, 0, 0}, marks::mark_era, 0}));

TEST(difference, other_engines_stand_in_through_their_time)
{
    // An engine of another kind is only asked for its instant.
    struct fixed_instant : hl::abstract_calendar {
        explicit fixed_instant(std::int64_t t) : t_(t) {}
        // Ownership passes to the caller, which has to delete the copy.
        hl::abstract_calendar* clone() const override { return new fixed_instant(*this); }
        void set_value(marks::period_mark, int) override {}
        void normalize() override {}
        // Every field reads 0, so an engine that compared fields instead of instants would get the
        // differences below wrong.
        int get_value(marks::period_mark, value_type) const override { return 0; }
        void set_time(const hl::posix_time& p) override { t_ = p.seconds; }
        hl::posix_time get_time() const override { return {t_, 0}; }
        void set_option(calendar_option_type, int) override {}
        int get_option(calendar_option_type) const override { return 0; }
        void adjust_value(marks::period_mark, update_type, int) override {}
        int difference(const hl::abstract_calendar*, marks::period_mark) const override { return 0; }
        void set_timezone(const std::string&) override {}
        std::string get_timezone() const override { return {}; }
        bool same(const hl::abstract_calendar*) const override { return false; }
        std::int64_t t_;
    };
    engine_ptr a = engine_at({2024, 1, 31, 0, 0, 0});
    // 40 days after 31 January 2024 is 11 March. One month carried from 31 January reaches 2
    // March, which has passed, while two reach 31 March, which has not, so the month difference is
    // 1.
    const fixed_instant other(a->get_time().seconds + 40 * 86400);
    EXPECT_EQ(a->difference(&other, marks::mark_day), 40);
    EXPECT_EQ(a->difference(&other, marks::mark_month), 1);
    EXPECT_FALSE(a->same(&other));
    // A null pointer is a valid argument to same and compares as different.
    EXPECT_FALSE(a->same(nullptr));
}

struct range_case {
    civil at;
    marks::period_mark mark;
    // The maximum at this instant, the smallest maximum the field can have and the largest one.
    // For the day of the month in April these are 30, 28 and 31.
    int actual_min, actual_max, least_max, absolute_max;
};

void PrintTo(const range_case& c, std::ostream* os)
{
    *os << c.at << " mark " << c.mark;
}

class ranges : public ::testing::TestWithParam<range_case> {};

TEST_P(ranges, follow_the_instant)
{
    const range_case& c = GetParam();
    engine_ptr e = engine_at(c.at);
    // One expected number serves all three minimums, because the lower bound of the fields listed
    // here does not depend on the date.
    EXPECT_EQ(e->get_value(c.mark, cal::value_absolute_minimum), c.actual_min);
    EXPECT_EQ(e->get_value(c.mark, cal::value_actual_minimum), c.actual_min);
    EXPECT_EQ(e->get_value(c.mark, cal::value_greatest_minimum), c.actual_min);
    EXPECT_EQ(e->get_value(c.mark, cal::value_actual_maximum), c.actual_max);
    EXPECT_EQ(e->get_value(c.mark, cal::value_least_maximum), c.least_max);
    EXPECT_EQ(e->get_value(c.mark, cal::value_absolute_maximum), c.absolute_max);
}

// 1900 is not a leap year and 2000 is, so their Februaries differ by a day. A weekday occurs 4
// times in a February of 28 days, and a 29th day gives one weekday a fifth, which raises the
// maximum to 5. The year limit is INT_MAX - 1900 = 2147481747. The invalid mark reads 0 for every
// bound.
INSTANTIATE_TEST_SUITE_P(
    cases, ranges,
    ::testing::Values(
        range_case{{1900, 2, 10, 0, 0, 0}, marks::mark_day, 1, 28, 28, 31},
        range_case{{2000, 2, 10, 0, 0, 0}, marks::mark_day, 1, 29, 28, 31},
        range_case{{2024, 2, 10, 0, 0, 0}, marks::mark_day, 1, 29, 28, 31},
        range_case{{2023, 4, 10, 0, 0, 0}, marks::mark_day, 1, 30, 28, 31},
        range_case{{1900, 6, 1, 0, 0, 0}, marks::mark_day_of_year, 1, 365, 365, 366},
        range_case{{2000, 6, 1, 0, 0, 0}, marks::mark_day_of_year, 1, 366, 365, 366},
        range_case{{2023, 2, 1, 0, 0, 0}, marks::mark_day_of_week_in_month, 1, 4, 4, 5},
        range_case{{2024, 2, 1, 0, 0, 0}, marks::mark_day_of_week_in_month, 1, 5, 4, 5},
        range_case{{2024, 2, 1, 0, 0, 0}, marks::mark_year, 1, 2147481747, 2147481747, 2147481747},
        range_case{{2024, 2, 1, 0, 0, 0}, marks::mark_month, 0, 11, 11, 11},
        range_case{{2024, 2, 1, 0, 0, 0}, marks::mark_hour_12, 0, 11, 11, 11},
        range_case{{2024, 2, 1, 0, 0, 0}, marks::mark_am_pm, 0, 1, 1, 1},
        range_case{{2024, 2, 1, 0, 0, 0}, marks::mark_second, 0, 59, 59, 59},
        range_case{{2024, 2, 1, 0, 0, 0}, marks::mark_era, 0, 1, 1, 1},
        range_case{{2024, 2, 1, 0, 0, 0}, marks::mark_invalid, 0, 0, 0, 0}));

TEST(fields, setting_takes_effect_at_normalisation)
{
    engine_ptr e = engine_at({2024, 11, 15, 10, 0, 0});
    // Month 12 is one past December (11), so it means January of the next year. Until normalize
    // runs, the engine still reports the old month, 10 for November.
    e->set_value(marks::mark_month, 12);
    EXPECT_EQ(e->get_value(marks::mark_month, cal::value_current), 10);
    e->normalize();
    EXPECT_EQ(get_civil(*e), (civil{2025, 1, 15, 10, 0, 0}));
    // Day 0 is the day before the first, so 15 January 2025 turns into 31 December 2024.
    e->set_value(marks::mark_day, 0);
    e->normalize();
    EXPECT_EQ(get_civil(*e), (civil{2024, 12, 31, 10, 0, 0}));
    // Both settings are pending together and combine in one normalize: half 1 and hour 3 give 12 +
    // 3 = 15.
    e->set_value(marks::mark_hour_12, 3);
    e->set_value(marks::mark_am_pm, 1);
    e->normalize();
    EXPECT_EQ(e->get_value(marks::mark_hour, cal::value_current), 15);
    e->set_value(marks::mark_day_of_year, 1);
    e->normalize();
    EXPECT_EQ(get_civil(*e), (civil{2024, 1, 1, 15, 0, 0}));
    // No normalize follows, and the date is expected to stay where it was.
    e->set_value(marks::mark_first_day_of_week, 5);
    EXPECT_EQ(get_civil(*e), (civil{2024, 1, 1, 15, 0, 0}));
}

TEST(fields, clones_are_independent)
{
    engine_ptr e = engine_at({2024, 1, 1, 0, 0, 0}, "DE", "GMT+2");
    // clone returns a raw pointer, and the engine_ptr takes ownership of it.
    engine_ptr c(e->clone());
    EXPECT_TRUE(c->same(e.get()));
    EXPECT_EQ(c->get_timezone(), "GMT+2");
    // Only the copy moves to 2 January; the source still reading 1 shows that they share no date
    // state.
    c->adjust_value(marks::mark_day, cal::update_carry, 1);
    EXPECT_EQ(e->get_value(marks::mark_day, cal::value_current), 1);
    EXPECT_EQ(c->get_value(marks::mark_day, cal::value_current), 2);
}

TEST(options, are_read_only)
{
    engine_ptr e = make_engine();
    EXPECT_EQ(e->get_option(cal::is_gregorian), 1);
    try {
        // Refused even though 1 is the value the option already has. FAIL returns from the test,
        // so it is not swallowed by the handler, which is there to compare the message text
        // exactly.
        e->set_option(cal::is_gregorian, 1);
        FAIL();
    }
    catch (const hl::date_time_error& err) {
        EXPECT_STREQ(err.what(), "is_gregorian is not settable options for calendar");
    }
    try {
        e->set_option(cal::is_dst, 0);
        FAIL();
    }
    catch (const hl::date_time_error& err) {
        EXPECT_STREQ(err.what(), "is_dst is not settable options for calendar");
    }
    // Option number 7 is handled differently from the two above: writing it is silently ignored,
    // and it still reads 0 after 1 was written.
    EXPECT_NO_THROW(e->set_option(static_cast<cal::calendar_option_type>(7), 1));
    EXPECT_EQ(e->get_option(static_cast<cal::calendar_option_type>(7)), 0);
}

TEST(same, compares_offset_rule_and_first_day)
{
    // The zone is compared by its effect and not its spelling, so GMT equals UTC. The region
    // counts only through its first weekday: US and CA agree, while DE starts its week on Monday
    // and differs from US.
    EXPECT_TRUE(make_engine("US", "GMT")->same(make_engine("US", "UTC").get()));
    EXPECT_TRUE(make_engine("US", "GMT+0")->same(make_engine("CA", "Europe/Paris").get()));
    EXPECT_FALSE(make_engine("US", "GMT")->same(make_engine("US", "").get()));
    EXPECT_FALSE(make_engine("US", "GMT")->same(make_engine("US", "GMT+1").get()));
    EXPECT_FALSE(make_engine("US", "GMT")->same(make_engine("DE", "GMT").get()));
}

} // namespace
