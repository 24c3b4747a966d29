/*
 * Checks the week fields of the calendar engine, whose results depend on the territory as well as
 * on the date. Most tests build an engine at a civil date for a territory and read the marks,
 * comparing them with tabulated values, with a formula worked out separately, or with the C
 * library's ISO week number. Others set a weekday or a week, call normalize and compare the whole
 * date, which shows that the move stays in the local week or keeps the weekday. The engine numbers
 * weekdays from 1, while the week formulas here count from 0, so conversions by one appear
 * throughout.
 */
#include "calendar_test_support.hpp"

#include <gtest/gtest.h>

namespace {

using namespace calendar_test;
using cal = hl::abstract_calendar;

struct territory_case {
    const char* territory;
    int first_day; // 1 = Sunday .. 7 = Saturday
    // Place of Wednesday in the local week, counted from 1: (4 - first_day + 7) % 7 + 1. With
    // Saturday first (7) that is 4 % 7 + 1 = 5.
    int wednesday_local;
    // The move stays inside the local week. A Monday week runs from 1 to 7 January, so Sunday is
    // the 7th; a Sunday week runs from 31 December to 6 January, so Sunday is the 31st.
    civil sunday_of_week;   // set_value(day_of_week, 1) on Wednesday 2024-01-03
    civil saturday_of_week; // set_value(day_of_week, 0), which means 7
};

void PrintTo(const territory_case& c, std::ostream* os)
{
    *os << '"' << c.territory << '"';
}

class territory : public ::testing::TestWithParam<territory_case> {};

TEST_P(territory, decides_the_first_day_of_the_week)
{
    const territory_case& c = GetParam();
    engine_ptr e = engine_at({2024, 1, 3, 9, 0, 0}, c.territory);
    // The loop walks the value_type enumerators by number, to one past value_absolute_maximum, and
    // expects one answer for them all: the first day belongs to the territory, not to the date.
    for (int v = cal::value_absolute_minimum; v <= cal::value_absolute_maximum + 1; ++v)
        EXPECT_EQ(e->get_value(marks::mark_first_day_of_week, static_cast<cal::value_type>(v)), c.first_day);
    EXPECT_EQ(e->get_value(marks::mark_day_of_week, cal::value_current), 4);
    EXPECT_EQ(e->get_value(marks::mark_day_of_week_local, cal::value_current), c.wednesday_local);

    // Each weekday is set on its own clone, so both moves start from Wednesday 3 January.
    engine_ptr sunday(e->clone());
    sunday->set_value(marks::mark_day_of_week, 1);
    sunday->normalize();
    EXPECT_EQ(get_civil(*sunday), c.sunday_of_week);
    engine_ptr saturday(e->clone());
    saturday->set_value(marks::mark_day_of_week, 0);
    saturday->normalize();
    EXPECT_EQ(get_civil(*saturday), c.saturday_of_week);
}

// "us" and "USA" get Monday where "US" gets Sunday, so the lookup is exact in both case and
// length.
INSTANTIATE_TEST_SUITE_P(
    rules, territory,
    ::testing::Values(
        territory_case{"US", 1, 4, {2023, 12, 31, 9, 0, 0}, {2024, 1, 6, 9, 0, 0}},
        territory_case{"DE", 2, 3, {2024, 1, 7, 9, 0, 0}, {2024, 1, 6, 9, 0, 0}},
        territory_case{"SA", 7, 5, {2023, 12, 31, 9, 0, 0}, {2023, 12, 30, 9, 0, 0}},
        territory_case{"MV", 6, 6, {2023, 12, 31, 9, 0, 0}, {2023, 12, 30, 9, 0, 0}},
        // Ends of both sorted lists, and codes that match none.
        territory_case{"AE", 7, 5, {2023, 12, 31, 9, 0, 0}, {2023, 12, 30, 9, 0, 0}},
        territory_case{"YE", 7, 5, {2023, 12, 31, 9, 0, 0}, {2023, 12, 30, 9, 0, 0}},
        territory_case{"AR", 1, 4, {2023, 12, 31, 9, 0, 0}, {2024, 1, 6, 9, 0, 0}},
        territory_case{"ZW", 1, 4, {2023, 12, 31, 9, 0, 0}, {2024, 1, 6, 9, 0, 0}},
        territory_case{"us", 2, 3, {2024, 1, 7, 9, 0, 0}, {2024, 1, 6, 9, 0, 0}},
        territory_case{"", 2, 3, {2024, 1, 7, 9, 0, 0}, {2024, 1, 6, 9, 0, 0}},
        territory_case{"USA", 2, 3, {2024, 1, 7, 9, 0, 0}, {2024, 1, 6, 9, 0, 0}}));

struct week_case {
    const char* territory;
    // Counted from 0, unlike first_day in territory_case, which counts from 1: US is 0 here and 1
    // there.
    int first_day; // 0 = Sunday
    int year;      // 1 January of these years falls on each weekday in turn
};

void PrintTo(const week_case& c, std::ostream* os)
{
    *os << c.territory << ' ' << c.year;
}

/// The same for months, with the first five local weekdays.
int expected_week_of_month(int local_first, int day_of_month)
{
    // Day of the month on which week 1 begins; local_first is the local weekday of the 1st, from
    // 0. Up to 4, the 1st is itself in week 1 and the start may be zero or negative; for 5 and 6,
    // week 1 begins on the 3rd or the 2nd.
    const int start = local_first <= 4 ? 1 - local_first : 8 - local_first;
    // Days ahead of week 1 count as week 5. With local_first 3 the start is -2, so day 4 gives 6 /
    // 7 + 1 = 1 and day 5 gives 7 / 7 + 1 = 2. The start is never below -3, so day 31 gives at
    // most 34 / 7 + 1 = 5.
    return day_of_month < start ? 5 : (day_of_month - start) / 7 + 1;
}

class weeks : public ::testing::TestWithParam<week_case> {};

TEST_P(weeks, are_numbered_from_the_local_week_start)
{
    const week_case& c = GetParam();
    engine_ptr e = engine_at({c.year, 1, 1, 12, 0, 0}, c.territory);
    const int jan1_wday = e->get_value(marks::mark_day_of_week, cal::value_current) - 1;
    // Adding 7 keeps the operand of % from going negative: a Sunday (0) in a Monday week gives (0
    // - 1 + 7) % 7 = 6.
    const int local_jan1 = (jan1_wday - c.first_day + 7) % 7;
    EXPECT_EQ(e->get_value(marks::mark_day_of_week_local, cal::value_current), local_jan1 + 1);
    const bool leap = e->get_value(marks::mark_day_of_year, cal::value_actual_maximum) == 366;
    const int days = leap ? 366 : 365;
    int local_first = local_jan1;
    for (int d = 0; d < days; ++d) {
        const int dom = e->get_value(marks::mark_day, cal::value_current);
        // The weekday of the 1st is worked out afresh for each month. For DE in 2018, 1 February
        // is d = 31, and (1 + 31 - 1) % 7 = 3, a Thursday. The added multiple of 7 only keeps the
        // sum positive.
        if (dom == 1)
            local_first = (jan1_wday + d - c.first_day + 7 * 53) % 7;
        ASSERT_EQ(e->get_value(marks::mark_week_of_month, cal::value_current), expected_week_of_month(local_first, dom))
            << "day " << d;
        // The highest week of a month is the week of its last day.
        ASSERT_EQ(e->get_value(marks::mark_week_of_month, cal::value_actual_maximum),
                  expected_week_of_month(local_first, e->get_value(marks::mark_day, cal::value_actual_maximum)))
            << "day " << d;
        e->adjust_value(marks::mark_day, cal::update_carry, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    years, weeks,
    ::testing::Values(
        // 2017 Sunday, 2018 Monday, 2019 Tuesday, 2020 Wednesday (leap),
        // 2015 Thursday, 2016 Friday (leap), 2022 Saturday.
        week_case{"US", 0, 2017}, week_case{"US", 0, 2018}, week_case{"US", 0, 2019}, week_case{"US", 0, 2020},
        week_case{"US", 0, 2015}, week_case{"US", 0, 2016}, week_case{"US", 0, 2022},
        week_case{"DE", 1, 2017}, week_case{"DE", 1, 2018}, week_case{"DE", 1, 2019}, week_case{"DE", 1, 2020},
        week_case{"DE", 1, 2015}, week_case{"DE", 1, 2016}, week_case{"DE", 1, 2022},
        week_case{"SA", 6, 2017}, week_case{"SA", 6, 2018}, week_case{"SA", 6, 2019}, week_case{"SA", 6, 2020},
        week_case{"SA", 6, 2015}, week_case{"SA", 6, 2016}, week_case{"SA", 6, 2022},
        week_case{"MV", 5, 2017}, week_case{"MV", 5, 2018}, week_case{"MV", 5, 2019}, week_case{"MV", 5, 2020},
        week_case{"MV", 5, 2015}, week_case{"MV", 5, 2016}, week_case{"MV", 5, 2022}));

TEST(weeks, of_a_monday_four_day_territory_are_iso_weeks_across_year_ends)
{
    // Days before week 1 belong to the last week of the year before, 52 or
    // 53, and days after the last week to week 1 of the next year.
    engine_ptr e = engine_at({2013, 12, 20, 12, 0, 0}, "DE");
    // These 4392 days run from 20 December 2013 to 28 December 2025 and take in 2015 and 2020,
    // which have 53 ISO weeks.
    for (int i = 0; i < 366 * 12; ++i) {
        const std::time_t t = e->get_time().seconds;
        std::tm tm;
        gmtime_r(&t, &tm);
        // %V writes two digits and a terminator, which fit in four bytes; atoi then reads "01" as
        // 1.
        char iso_week[4];
        std::strftime(iso_week, sizeof iso_week, "%V", &tm);
        ASSERT_EQ(e->get_value(marks::mark_week_of_year, cal::value_current), std::atoi(iso_week)) << from_tm(tm);
        e->adjust_value(marks::mark_day, cal::update_carry, 1);
    }
}

struct year_weeks_case {
    const char* territory;
    civil day;
    int week;
    // Weeks in the calendar year of the date, not in the year its week is counted for. 3 January
    // 2021 lies in week 53 of 2020, yet the maximum is 52, so the current value can exceed it.
    int weeks_in_year;
};

void PrintTo(const year_weeks_case& c, std::ostream* os)
{
    *os << c.territory << ' ' << c.day;
}

class year_weeks : public ::testing::TestWithParam<year_weeks_case> {};

TEST_P(year_weeks, wrap_at_the_year_ends)
{
    const year_weeks_case& c = GetParam();
    engine_ptr e = engine_at(c.day, c.territory);
    EXPECT_EQ(e->get_value(marks::mark_week_of_year, cal::value_current), c.week);
    EXPECT_EQ(e->get_value(marks::mark_week_of_year, cal::value_actual_maximum), c.weeks_in_year);
}

INSTANTIATE_TEST_SUITE_P(
    days, year_weeks,
    ::testing::Values(
        year_weeks_case{"DE", {2014, 12, 29, 0, 0, 0}, 1, 52},
        year_weeks_case{"DE", {2017, 1, 1, 0, 0, 0}, 52, 52},
        year_weeks_case{"DE", {2022, 1, 1, 0, 0, 0}, 52, 52},
        year_weeks_case{"DE", {2024, 12, 31, 0, 0, 0}, 1, 52},
        year_weeks_case{"DE", {2021, 1, 3, 0, 0, 0}, 53, 52},
        year_weeks_case{"DE", {2020, 12, 31, 0, 0, 0}, 53, 53},
        // The week holding 1 January is week 1 where one day suffices.
        year_weeks_case{"US", {2015, 1, 7, 0, 0, 0}, 2, 52},
        year_weeks_case{"US", {2027, 1, 1, 0, 0, 0}, 1, 52},
        year_weeks_case{"US", {2026, 12, 31, 0, 0, 0}, 1, 52},
        year_weeks_case{"US", {2022, 12, 25, 0, 0, 0}, 53, 53}));

TEST(weeks, setting_a_week_moves_by_whole_weeks)
{
    engine_ptr e = engine_at({2024, 1, 3, 0, 0, 0}, "DE"); // week 1, Wednesday
    // Nine weeks on is 63 days, from 3 January to 6 March, and still a Wednesday.
    e->set_value(marks::mark_week_of_year, 10);
    e->normalize();
    EXPECT_EQ(get_civil(*e), (civil{2024, 3, 6, 0, 0, 0}));
    // 6 March is in week 2 of its month, so this goes back 7 days. The weekday is kept even though
    // the date leaves March.
    e->set_value(marks::mark_week_of_month, 1);
    e->normalize();
    EXPECT_EQ(get_civil(*e), (civil{2024, 2, 28, 0, 0, 0}));
    // 28 February is the fourth Wednesday of its month, so the first is 21 days earlier.
    e->set_value(marks::mark_day_of_week_in_month, 1);
    e->normalize();
    EXPECT_EQ(get_civil(*e), (civil{2024, 2, 7, 0, 0, 0}));
}

} // namespace
