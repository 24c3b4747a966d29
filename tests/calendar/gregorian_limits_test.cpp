// Values that cannot be represented are refused with date_time_error and the
// engine keeps its state; the sanitizer build checks that nothing overflows.
#include "calendar_test_support.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>

namespace {

using namespace calendar_test;
using cal = hl::abstract_calendar;

// Runs the callable and returns the message of the date_time_error it throws, or a fixed text when
// nothing is thrown, so a failed comparison shows what happened. Exceptions of other types pass
// through to GoogleTest.
std::string error_of(const std::function<void()>& f)
{
    try {
        f();
    }
    catch (const hl::date_time_error& e) {
        return e.what();
    }
    return "no error";
}

// The three texts tell apart which step refused: loading an instant or changing the zone,
// normalising in local time, and normalising in UTC. They are compared exactly, and the UTC one
// has no colon after the class name.
const std::string invalid_time_point = "halyx::locale::gregorian_calendar: invalid time point";
const std::string invalid_local_time = "halyx::locale::gregorian_calendar: invalid time";
const std::string invalid_utc_time = "halyx::locale::gregorian_calendar invalid time";
std::string out_of_range(const char* field)
{
    return std::string("halyx::locale::gregorian_calendar: ") + field + " out of range";
}

/// Years 1 to this of either era are what the engine holds.
constexpr int last_year = INT_MAX - 1900;
const std::string difference_out_of_range = "halyx::locale::gregorian_calendar: difference out of range";

TEST(limits, instants_the_c_library_cannot_break_down)
{
    // The offsets matter near the ends of the 64-bit range. GMT+14 adds 50400 seconds, which would
    // overflow from INT64_MAX - 3600, and GMT-12 does the same at the low end.
    for (const char* zone : {"GMT", "GMT+14", "GMT-12", ""}) {
        engine_ptr e = engine_at({2024, 5, 6, 7, 8, 9}, "US", zone);
        // One engine serves all the instants of a zone, so each refusal has to leave it at this
        // starting time.
        const civil before = get_civil(*e);
        for (std::int64_t t : {INT64_MAX, INT64_MIN, INT64_MAX - 3600, INT64_MIN + 3600,
                               // A day into the year after INT_MAX: the C library breaks it down,
                               // but the year would not fit the int that reports it.
                               std::int64_t(67767976233532800) + 86400}) {
            EXPECT_EQ(error_of([&] { e->set_time(hl::posix_time{t, 0}); }), invalid_time_point) << zone << ' ' << t;
            EXPECT_EQ(get_civil(*e), before);
        }
    }
}

/// The last second of the last year, in UTC.
engine_ptr at_the_last_year()
{
    return engine_at({last_year, 12, 31, 23, 59, 59});
}

TEST(limits, the_largest_year_is_reachable_and_no_further)
{
    engine_ptr e = at_the_last_year();
    EXPECT_EQ(e->get_value(marks::mark_year, cal::value_current), last_year);
    EXPECT_EQ(e->get_value(marks::mark_year, cal::value_absolute_maximum), last_year);
    const std::int64_t t = e->get_time().seconds;
    // One more second would begin year last_year + 1, which the engine does not hold.
    EXPECT_EQ(error_of([&] { e->adjust_value(marks::mark_second, cal::update_carry, 1); }), invalid_utc_time);
    // The failed change stays pending, the instant and fields stay as they were.
    EXPECT_EQ(e->get_time().seconds, t);
    EXPECT_EQ(get_civil(*e), (civil{last_year, 12, 31, 23, 59, 59}));
    // Reloading the instant drops the pending second, so the zone checks below start from clean
    // fields.
    e->set_time(hl::posix_time{t, 0});
    // One hour ahead of UTC this instant already falls in the next year, so the zone is refused.
    // Both its name and its effect on same have to remain those of GMT.
    EXPECT_EQ(error_of([&] { e->set_timezone("GMT+1"); }), invalid_time_point);
    EXPECT_EQ(e->get_timezone(), "GMT");
    EXPECT_TRUE(e->same(make_engine("US", "GMT").get()));
    EXPECT_EQ(e->get_value(marks::mark_hour, cal::value_current), 23);
    // An hour behind, the same instant is 22:59:59 on the last day and still fits.
    e->set_timezone("GMT-1");
    EXPECT_EQ(e->get_value(marks::mark_hour, cal::value_current), 22);
}

TEST(limits, far_months_and_days_fail_cleanly_in_utc)
{
    engine_ptr e = at_the_last_year();
    // The setter accepts any month; the failure comes at normalize, where INT_MAX months would add
    // about 179 million years to the last year.
    e->set_value(marks::mark_month, INT_MAX);
    EXPECT_EQ(error_of([&] { e->normalize(); }), invalid_utc_time);
    // Civil year 0 is year 1 of era 0, so civil year 1 - n is year n of that era. This is the
    // earliest year the engine holds, and the new engine carries nothing over from the failed one.
    e = engine_at({1 - last_year, 1, 1, 0, 0, 0});
    EXPECT_EQ(e->get_value(marks::mark_era, cal::value_current), 0);
    EXPECT_EQ(e->get_value(marks::mark_year, cal::value_current), last_year);
    // Both fields are pending at once and pull the same way. The days alone reach about 5.9
    // million years further back.
    e->set_value(marks::mark_day, INT_MIN);
    e->set_value(marks::mark_hour, INT_MIN);
    EXPECT_EQ(error_of([&] { e->normalize(); }), invalid_utc_time);
}

TEST(limits, far_fields_fail_cleanly_in_local_time)
{
    // Declared before the engine, so it is destroyed after it.
    const scoped_tz tz("Europe/Berlin");
    engine_ptr e = engine_at({2024, 1, 1, 0, 0, 0}, "DE", "");
    // Each setting is accepted on its own, and only their sum at normalize is out of reach. The
    // fields still read as the starting date afterwards.
    e->set_value(marks::mark_year, last_year);
    e->set_value(marks::mark_month, INT_MAX);
    EXPECT_EQ(error_of([&] { e->normalize(); }), invalid_local_time);
    EXPECT_EQ(get_civil(*e), (civil{2024, 1, 1, 0, 0, 0}));
}

// The name only labels the row in the output. The field is the one the error message must mention,
// which for week and weekday marks is the mark's own name.
struct overflow_case {
    const char* name;
    const char* field;
    std::function<void(cal&)> change;
};

void PrintTo(const overflow_case& c, std::ostream* os)
{
    *os << c.name;
}

class field_overflow : public ::testing::TestWithParam<overflow_case> {};

TEST_P(field_overflow, is_refused_before_anything_changes)
{
    // The start has a nonzero day, hour, minute and second, so adding INT_MAX to any of them
    // exceeds an int. Starting on 31 January also makes the later one-day step cross into
    // February.
    engine_ptr e = engine_at({2024, 1, 31, 13, 30, 30});
    const std::int64_t t = e->get_time().seconds;
    EXPECT_EQ(error_of([&] { GetParam().change(*e); }), out_of_range(GetParam().field));
    EXPECT_EQ(e->get_time().seconds, t);
    // Nothing is left pending: the next change starts from the same fields.
    e->adjust_value(marks::mark_day, cal::update_carry, 1);
    EXPECT_EQ(get_civil(*e), (civil{2024, 2, 1, 13, 30, 30}));
}

// Some amounts fit an int but their product does not: INT_MAX / 7 + 1 weeks are 2147483653 days, 6
// above INT_MAX, and INT_MAX / 6 half days are nearly twice INT_MAX hours.
INSTANTIATE_TEST_SUITE_P(
    cases, field_overflow,
    ::testing::Values(
        overflow_case{"set_year_min", "year", [](cal& e) { e.set_value(marks::mark_year, INT_MIN); }},
        overflow_case{"set_year_max", "year", [](cal& e) { e.set_value(marks::mark_year, INT_MAX); }},
        overflow_case{"set_year_past_the_last", "year", [](cal& e) { e.set_value(marks::mark_year, last_year + 1); }},
        overflow_case{"set_era", "era", [](cal& e) { e.set_value(marks::mark_era, 2); }},
        overflow_case{"set_week", "week_of_year", [](cal& e) { e.set_value(marks::mark_week_of_year, INT_MAX); }},
        overflow_case{"set_week_in_month", "day_of_week_in_month", [](cal& e) { e.set_value(marks::mark_day_of_week_in_month, INT_MIN); }},
        overflow_case{"set_local_weekday", "day_of_week_local", [](cal& e) { e.set_value(marks::mark_day_of_week_local, INT_MAX); }},
        overflow_case{"set_hour_12", "hour_12", [](cal& e) { e.set_value(marks::mark_hour_12, INT_MAX); }},
        overflow_case{"set_am_pm", "am_pm", [](cal& e) { e.set_value(marks::mark_am_pm, INT_MAX / 6); }},
        overflow_case{"add_years", "year", [](cal& e) { e.adjust_value(marks::mark_year, cal::update_carry, INT_MAX); }},
        overflow_case{"add_days", "day", [](cal& e) { e.adjust_value(marks::mark_day, cal::update_carry, INT_MAX); }},
        overflow_case{"add_weeks", "week_of_month", [](cal& e) { e.adjust_value(marks::mark_week_of_month, cal::update_carry, INT_MAX / 7 + 1); }},
        overflow_case{"subtract_weeks", "week_of_year", [](cal& e) { e.adjust_value(marks::mark_week_of_year, cal::update_carry, INT_MIN); }},
        overflow_case{"add_half_days", "am_pm", [](cal& e) { e.adjust_value(marks::mark_am_pm, cal::update_carry, INT_MAX); }},
        overflow_case{"add_hours", "hour", [](cal& e) { e.adjust_value(marks::mark_hour, cal::update_carry, INT_MAX); }},
        overflow_case{"add_minutes", "minute", [](cal& e) { e.adjust_value(marks::mark_minute, cal::update_carry, INT_MAX); }},
        overflow_case{"add_seconds", "second", [](cal& e) { e.adjust_value(marks::mark_second, cal::update_carry, INT_MAX); }}));

TEST(limits, day_of_year_far_back)
{
    engine_ptr e = engine_at({2024, 12, 31, 0, 0, 0});
    // The start date matters: 31 December 2024 is day 366, so a day of the year lies 335 above its
    // day of the month. INT_MIN less 335 does not fit an int, and the setter refuses it at once
    // instead of leaving it for normalize.
    EXPECT_EQ(error_of([&] { e->set_value(marks::mark_day_of_year, INT_MIN); }), out_of_range("day_of_year"));
    e->normalize();
    EXPECT_EQ(get_civil(*e), (civil{2024, 12, 31, 0, 0, 0}));
}

TEST(limits, wrapping_by_extreme_amounts_stays_in_range)
{
    for (int n : {INT_MIN, INT_MIN + 1, INT_MAX, -1}) {
        for (marks::period_mark m : {marks::mark_day, marks::mark_month, marks::mark_hour, marks::mark_year,
                                     marks::mark_week_of_year, marks::mark_day_of_week}) {
            // A fresh engine for each pair keeps one wrap from feeding the next. INT_MIN has no
            // positive counterpart in an int, so the amount cannot simply be negated; for months
            // it reduces to -8, which takes January to index 4.
            engine_ptr e = engine_at({2024, 1, 15, 12, 0, 0});
            e->adjust_value(m, cal::update_wrap, n);
            const int v = e->get_value(m, cal::value_current);
            // The bounds are read after the change because they can depend on the date reached.
            EXPECT_GE(v, e->get_value(m, cal::value_actual_minimum)) << m << ' ' << n;
            EXPECT_LE(v, e->get_value(m, cal::value_actual_maximum)) << m << ' ' << n;
        }
    }
}

TEST(limits, differences_that_do_not_fit_an_int)
{
    engine_ptr a = engine_at({1970, 1, 1, 0, 0, 0});
    engine_ptr b = engine_at({2100, 1, 1, 0, 0, 0});
    // The span is 47482 days. Its minutes fit an int, but its 4102444800 seconds do not.
    EXPECT_EQ(a->difference(b.get(), marks::mark_minute), 47482 * 1440);
    EXPECT_EQ(error_of([&] { a->difference(b.get(), marks::mark_second); }), difference_out_of_range);
    engine_ptr past = engine_at({-1000000000, 1, 1, 0, 0, 0});
    engine_ptr future = engine_at({1000000000, 1, 1, 0, 0, 0});
    // Two billion years still fit an int, in both directions. Of the marks in the loop below,
    // months give the smallest count, 24 billion, which is already too large.
    EXPECT_EQ(past->difference(future.get(), marks::mark_year), 2000000000);
    EXPECT_EQ(future->difference(past.get(), marks::mark_year), -2000000000);
    for (marks::period_mark m : {marks::mark_month, marks::mark_day, marks::mark_week_of_year, marks::mark_hour})
        EXPECT_EQ(error_of([&] { past->difference(future.get(), m); }), difference_out_of_range) << m;
}

} // namespace
