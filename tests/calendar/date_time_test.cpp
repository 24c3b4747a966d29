/*
 * Checks the date_time value type, the calendar it is built from and the period lists that set or
 * shift its fields. Most tests run under a fixture that installs a global locale with a calendar
 * and a GMT default zone, since a date_time built without a calendar takes both from there. Dates
 * are written as civil values with months from 1, turned into date_time objects through a sum of
 * periods, and read back field by field. A table of cases runs each arithmetic operator in its
 * copying and its in-place form against one expected date. Other tests cover rounding, overflow,
 * comparison by instant, and failures that must leave the operands unchanged.
 */
#include <halyx/locale/date_time.hpp>
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/time_zone.hpp>

#include "calendar_test_support.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <limits>
#include <sstream>

namespace {

using namespace calendar_test;
namespace period = halyx::locale::period;

/// Makes the global locale carry a calendar and the default zone `zone`, and
/// puts both back afterwards.
class with_global_calendar : public ::testing::Test {
protected:
    // The calendar must be in the global locale before a test body builds a date_time, as
    // locales_without_a_calendar_are_refused shows by the exception.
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

    // Periods count months from 0, hence the - 1 here and the + 1 in fields(). The two undo each
    // other for valid dates.
    static hl::date_time at(const civil& c)
    {
        return hl::date_time(period::year(c.year) + period::month(c.month - 1) + period::day(c.day)
                             + period::hour(c.hour) + period::minute(c.minute) + period::second(c.second));
    }
    // Reads the year without its era, so the result is meaningful for common-era dates.
    static civil fields(const hl::date_time& d)
    {
        return {d.get(period::year()), d.get(period::month()) + 1, d.get(period::day()),
                d.get(period::hour()), d.get(period::minute()), d.get(period::second())};
    }

    std::locale old_locale_;
    std::string old_zone_;
};

TEST(period_set, indexes_inline_slots_then_the_vector)
{
    hl::date_time_period_set s;
    EXPECT_EQ(s.size(), 0u);
    // The size is checked after every add, so a loss when the list outgrows its inline slots shows
    // at the entry that caused it.
    for (int i = 1; i <= 6; ++i) {
        s.add(period::day(i));
        ASSERT_EQ(s.size(), static_cast<std::size_t>(i));
    }
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(s[i].type, period::day());
        EXPECT_EQ(s[i].value, static_cast<int>(i) + 1);
    }
    // Index 6 is the first one past the end, and 100 is far outside. Both must give the same
    // exception and text.
    for (std::size_t bad : {std::size_t(6), std::size_t(100)}) {
        try {
            (void)s[bad];
            FAIL() << bad;
        }
        catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Invalid index to date_time_period");
        }
    }
    const hl::date_time_period_set three = period::year(1) + period::month(2) + period::day(3);
    EXPECT_EQ(three.size(), 3u);
    // The bound is the number of entries added, not the room available, so index 3 of a
    // three-entry list is refused.
    EXPECT_THROW((void)three[3], std::out_of_range);
    EXPECT_THROW((void)hl::date_time_period_set()[0], std::out_of_range);
}

TEST(period_set, is_built_by_sums_and_products)
{
    // A period written without an amount counts as 1, so day() * 3 is three days.
    const hl::date_time_period p = period::day() * 3;
    EXPECT_EQ(p.type, period::day());
    EXPECT_EQ(p.value, 3);
    EXPECT_EQ((2 * period::hour(4)).value, 8);
    EXPECT_EQ((-period::minute(5)).value, -5);
    EXPECT_EQ(hl::date_time_period(period::second()).value, 1);

    // Subtracting a period adds it with its sign turned, and parentheses only build a smaller list
    // that is appended in order. The seven entries come out as written, with -3 for the day and -1
    // for the minute.
    const hl::date_time_period_set s = period::year() + period::month(2) - period::day(3) + (period::hour() - period::minute())
        + (period::second(1) + period::week_of_year(2));
    ASSERT_EQ(s.size(), 7u);
    const hl::date_time_period expected[] = {period::year(1), period::month(2), period::day(-3), period::hour(1),
                                             period::minute(-1), period::second(1), period::week_of_year(2)};
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].type, expected[i].type) << i;
        EXPECT_EQ(s[i].value, expected[i].value) << i;
    }
    // A period without a field cannot be part of a list.
    EXPECT_EQ((s + hl::date_time_period()).size(), 7u);
    // Subtracting a list cancels nothing: its seven entries are appended negated. Index 8 is
    // therefore the second entry again, month 2 turned into -2.
    EXPECT_EQ((s - s).size(), 14u);
    EXPECT_EQ((s - s)[8].value, -2);
}

TEST(period_set, refuses_amounts_that_do_not_fit)
{
    EXPECT_THROW(period::day(INT_MAX) * 2, hl::date_time_error);
    EXPECT_THROW(-period::day(INT_MIN), hl::date_time_error);
    // Subtraction negates the right-hand amount, and -INT_MIN is one more than an int can hold. It
    // must throw just as the unary minus above does.
    EXPECT_THROW(period::day(1) - period::day(INT_MIN), hl::date_time_error);
    // The lowest int itself is still a valid result, so the check must not refuse it.
    EXPECT_EQ((period::day(INT_MIN / 2) * 2).value, INT_MIN);
}

TEST_F(with_global_calendar, follows_the_default_time_zone)
{
    // TZ has to be set before the default zone becomes "", which follows the system's local zone.
    // The C library's localtime_r then serves as an independent reference.
    const scoped_tz tz("Australia/Lord_Howe");
    hl::time_zone::global("");
    const hl::date_time local(1700000000.0);
    std::time_t t = 1700000000;
    std::tm expected;
    localtime_r(&t, &expected);
    EXPECT_EQ(fields(local), from_tm(expected));
    EXPECT_TRUE(local.is_in_daylight_saving_time());
    hl::time_zone::global("GMT");
    const hl::date_time utc(1700000000.0);
    gmtime_r(&t, &expected);
    EXPECT_EQ(fields(utc), from_tm(expected));
    EXPECT_FALSE(utc.is_in_daylight_saving_time());
    // Built objects keep their zone.
    EXPECT_EQ(fields(local).hour, (expected.tm_hour + 11) % 24);
    // Equality looks at the instant, so two zones do not make the objects differ.
    EXPECT_EQ(local, utc);
}

TEST_F(with_global_calendar, converts_doubles_to_whole_seconds)
{
    EXPECT_EQ(hl::date_time(1.5).time(), 1.0);
    // Halves round down, not towards zero: -0.5 becomes -1, which reads as second 59 of the minute
    // before the epoch.
    EXPECT_EQ(hl::date_time(-0.5).time(), -1.0);
    EXPECT_EQ(hl::date_time(-0.5).get(period::second()), 59);
    hl::date_time d(0.0);
    d.time(86400.99);
    EXPECT_EQ(d.time(), 86400.0);
    EXPECT_EQ(fields(d), (civil{1970, 1, 2, 0, 0, 0}));
    const double inf = std::numeric_limits<double>::infinity();
    // The third value is 2 to the power 63, the first double too large for a signed 64-bit count.
    // Infinities and NaN have no whole second at all, and converting them to an integer would be
    // undefined.
    for (double bad : {1e19, -1e19, 9223372036854775808.0, inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(hl::date_time{bad}, hl::date_time_error) << bad;
        EXPECT_THROW(d.time(bad), hl::date_time_error) << bad;
    }
    // In range for the conversion but not for the calendar.
    EXPECT_THROW(hl::date_time{9.2e18}, hl::date_time_error);
    // None of the failed time() calls in the loop may have changed d.
    EXPECT_EQ(fields(d), (civil{1970, 1, 2, 0, 0, 0}));
}

TEST_F(with_global_calendar, conveniences_read_as_written)
{
    // Month 1 is February, so this is the leap day, 29 February 2024.
    hl::date_time d(period::year(2024) + period::month(1) + period::day(29));
    EXPECT_EQ(d.get(period::year()), 2024);
    EXPECT_EQ(d.get(period::month()), 1);
    EXPECT_EQ(d.get(period::day()), 29);
    // Entries are applied from left to right: one month on gives 29 March, then two days give the
    // 31st.
    d += period::month(1) + period::day(2);
    EXPECT_EQ(d.get(period::month()), 2);
    EXPECT_EQ(d.get(period::day()), 31);
    d -= period::day();
    EXPECT_EQ(d.get(period::day()), 30);
    d = period::day(1) + period::hour(6);
    EXPECT_EQ(fields(d).day, 1);
    EXPECT_EQ(fields(d).hour, 6);
    // The day is 1 at this point, so moving to December cannot spill over into another month.
    d.set(period::month(), 11);
    EXPECT_EQ(d.get(period::month()), 11);
}

// One table row: the same operation as a copying function and as an in-place one, with a single
// expected result for both. The start is a civil and not a date_time because the table is built
// before the fixture has installed a calendar.
struct arithmetic_case {
    const char* name;
    civil start;
    hl::date_time (*apply)(const hl::date_time&);
    void (*apply_in_place)(hl::date_time&);
    civil expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const arithmetic_case& c, std::ostream* os)
{
    *os << c.name;
}

class date_time_operators : public with_global_calendar, public ::testing::WithParamInterface<arithmetic_case> {};

TEST_P(date_time_operators, copy_and_in_place_agree)
{
    const arithmetic_case& c = GetParam();
    const hl::date_time start = at(c.start);
    const hl::date_time r = c.apply(start);
    EXPECT_EQ(fields(r), c.expected);
    // The copying operator must leave its operand alone.
    EXPECT_EQ(fields(start), c.start);
    hl::date_time in_place = start;
    c.apply_in_place(in_place);
    EXPECT_EQ(fields(in_place), c.expected);
}

// Plain addition carries: 31 January plus a month is 31 February, which becomes 3 March in 2023
// and 2 March in 2024. The shift operators turn one field round and leave the larger ones:
// December << 1 month is January of the same year, and 00:30 >> 1 hour is 23:30 on the same day.
// In a list each step starts from the last one's result, so in set_minus 31 March less a month is
// 2 March, and less a day 1 March.
INSTANTIATE_TEST_SUITE_P(
    cases, date_time_operators,
    ::testing::Values(
        arithmetic_case{"plus_month_common", {2023, 1, 31, 0, 0, 0},
                        [](const hl::date_time& d) { return d + period::month(1); },
                        [](hl::date_time& d) { d += period::month(1); }, {2023, 3, 3, 0, 0, 0}},
        arithmetic_case{"plus_month_leap", {2024, 1, 31, 0, 0, 0},
                        [](const hl::date_time& d) { return d + period::month(); },
                        [](hl::date_time& d) { d += period::month(); }, {2024, 3, 2, 0, 0, 0}},
        arithmetic_case{"minus_days", {2024, 3, 1, 0, 0, 0},
                        [](const hl::date_time& d) { return d - period::day(1); },
                        [](hl::date_time& d) { d -= period::day(1); }, {2024, 2, 29, 0, 0, 0}},
        arithmetic_case{"wrap_month", {2024, 12, 15, 0, 0, 0},
                        [](const hl::date_time& d) { return d << period::month(1); },
                        [](hl::date_time& d) { d <<= period::month(1); }, {2024, 1, 15, 0, 0, 0}},
        arithmetic_case{"wrap_back_hour", {2024, 12, 15, 0, 30, 0},
                        [](const hl::date_time& d) { return d >> period::hour(1); },
                        [](hl::date_time& d) { d >>= period::hour(1); }, {2024, 12, 15, 23, 30, 0}},
        arithmetic_case{"set_plus", {2024, 12, 31, 23, 0, 0},
                        [](const hl::date_time& d) { return d + (period::hour(1) + period::minute(90)); },
                        [](hl::date_time& d) { d += period::hour(1) + period::minute(90); }, {2025, 1, 1, 1, 30, 0}},
        arithmetic_case{"set_minus", {2024, 3, 31, 0, 0, 0},
                        [](const hl::date_time& d) { return d - (period::month(1) + period::day(1)); },
                        [](hl::date_time& d) { d -= period::month(1) + period::day(1); }, {2024, 3, 1, 0, 0, 0}},
        arithmetic_case{"set_wrap", {2024, 3, 31, 23, 59, 0},
                        [](const hl::date_time& d) { return d << (period::minute(1) + period::day(1)); },
                        [](hl::date_time& d) { d <<= period::minute(1) + period::day(1); }, {2024, 3, 1, 23, 0, 0}},
        arithmetic_case{"set_wrap_back", {2024, 3, 1, 0, 0, 0},
                        [](const hl::date_time& d) { return d >> (period::day(1) + period::month(3)); },
                        [](hl::date_time& d) { d >>= period::day(1) + period::month(3); }, {2024, 12, 31, 0, 0, 0}}));

TEST_F(with_global_calendar, period_sets_apply_every_entry_in_order)
{
    const hl::date_time d(period::year(2023) + period::month(5) + period::day(31) + period::month(1) + period::hour(7)
                          + period::minute(8));
    // June 31st set first, then the month changes to February, normalised once.
    EXPECT_EQ(fields(d).year, 2023);
    // The later month entry replaces the first, leaving 31 February 2023. February has 28 days, so
    // the three extra days end on 3 March. Normalising after each entry would have moved 31 June
    // to 1 July first and given 1 February.
    EXPECT_EQ(fields(d).month, 3);
    EXPECT_EQ(fields(d).day, 3);
    EXPECT_EQ(fields(d).hour, 7);
    EXPECT_EQ(fields(d).minute, 8);
    // A date with a list takes the other date as its base and overwrites the fields listed. Here
    // that is all six, so nothing of d shows in the result.
    const hl::date_time e(d, period::day(1) + period::month(0) + period::year(2000) + period::hour(1) + period::minute(2)
                                 + period::second(3));
    EXPECT_EQ(fields(e), (civil{2000, 1, 1, 1, 2, 3}));
}

TEST_F(with_global_calendar, compares_instants_only)
{
    const hl::calendar berlin(hl::util::install_gregorian_calendar(std::locale::classic(), "DE"), "GMT+1");
    const hl::date_time a(1000.0);
    const hl::date_time b(1000.0, berlin);
    const hl::date_time c(1001.0, berlin);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    // The hours differ, 0 in GMT and 1 in GMT+1, although both objects stand for second 1000 and
    // compare equal.
    EXPECT_NE(a.get(period::hour()), b.get(period::hour()));
    EXPECT_TRUE(a < c && a <= c && c > a && c >= a && a <= b && a >= b);
    EXPECT_FALSE(c < a || c <= a || a > c || a >= c);
    const hl::date_time before_epoch(-1.0);
    EXPECT_TRUE(before_epoch < a);
}

TEST_F(with_global_calendar, differences_and_ranges)
{
    const hl::date_time a = at({2024, 2, 10, 0, 0, 0});
    const hl::date_time b = at({2024, 4, 9, 12, 0, 0});
    // Only completed units count. One month after 10 February is 10 March, and 10 April is not
    // reached by 9 April, so the result is 1.
    EXPECT_EQ(a.difference(b, period::month()), 1);
    EXPECT_EQ(a.difference(b, period::day()), 59);
    // Backwards the distance is 59.5 days, or 8.5 weeks. It is cut towards zero to -8, not rounded
    // down to -9.
    EXPECT_EQ(b.difference(a, period::week_of_year()), -8);
    EXPECT_EQ(a.difference(b, period::hour()), 59 * 24 + 12);
    EXPECT_EQ(a.minimum(period::day()), 1);
    // A date_time answers for its own date, and February 2024 has 29 days. The calendar below has
    // no date, so it gives the longest month, 31, and the shortest, 28.
    EXPECT_EQ(a.maximum(period::day()), 29);
    const hl::calendar cal;
    EXPECT_EQ(cal.maximum(period::day()), 31);
    EXPECT_EQ(cal.least_maximum(period::day()), 28);
    EXPECT_EQ(cal.minimum(period::month()), 0);
    EXPECT_EQ(cal.greatest_minimum(period::day()), 1);
    // Days of the week count from 1 for Sunday, the first day in the US.
    EXPECT_EQ(cal.first_day_of_week(), 1);
    EXPECT_TRUE(cal.is_gregorian());
}

TEST_F(with_global_calendar, copies_own_their_engines)
{
    hl::date_time a = at({2024, 1, 1, 0, 0, 0});
    hl::date_time b(a);
    // Changing the copy must not reach the original, which would happen if both shared one engine.
    b += period::day(1);
    EXPECT_EQ(fields(a).day, 1);
    hl::date_time c = at({1999, 1, 1, 0, 0, 0});
    c = b;
    c += period::day(1);
    EXPECT_EQ(fields(b).day, 2);
    EXPECT_EQ(fields(c).day, 3);
    // Self-assignment goes through a second name for c and must keep the value.
    const hl::date_time& self = c;
    c = self;
    EXPECT_EQ(fields(c).day, 3);
    // The unqualified call picks up the library's swap by argument-dependent lookup. The days
    // change places: a gets 3 and c gets 1.
    swap(a, c);
    EXPECT_EQ(fields(a).day, 3);
    EXPECT_EQ(fields(c).day, 1);
}

TEST_F(with_global_calendar, failed_operations_leave_the_left_operand)
{
    const hl::date_time d = at({2024, 1, 31, 0, 0, 0});
    EXPECT_THROW(d + period::year(INT_MAX), hl::date_time_error);
    // The amount has to be negated to be subtracted, which INT_MIN does not allow. The >> operator
    // and the in-place -= below fail for the same reason.
    EXPECT_THROW(d - period::day(INT_MIN), hl::date_time_error);
    EXPECT_THROW(d >> period::day(INT_MIN), hl::date_time_error);
    hl::date_time e = d;
    EXPECT_THROW(e -= period::day(INT_MIN), hl::date_time_error);
    EXPECT_EQ(fields(d), (civil{2024, 1, 31, 0, 0, 0}));
    // The in-place form gives the same guarantee: after the exception e still holds its old date.
    EXPECT_EQ(fields(e), (civil{2024, 1, 31, 0, 0, 0}));
}

TEST_F(with_global_calendar, calendars_compare_by_offset_rule)
{
    const std::locale us = hl::util::install_gregorian_calendar(std::locale::classic(), "US");
    const hl::calendar gmt(us, "GMT");
    const hl::calendar utc(us, "UTC");
    const hl::calendar local(us, "");
    // Different names with the same offset rule are equal. The local zone "" stays different from
    // both.
    EXPECT_TRUE(gmt == utc);
    EXPECT_FALSE(gmt != utc);
    EXPECT_TRUE(gmt != local);
    EXPECT_TRUE(utc != local);
    // The zone is the same here, so the territory of the locale alone makes the calendars unequal.
    EXPECT_TRUE(gmt != hl::calendar(hl::util::install_gregorian_calendar(std::locale::classic(), "DE"), "GMT"));
    EXPECT_EQ(gmt.get_time_zone(), "GMT");
    EXPECT_TRUE(std::has_facet<hl::calendar_facet>(gmt.get_locale()));

    hl::calendar copy(local);
    EXPECT_TRUE(copy == local);
    // The name comes back as it was given; "" is not replaced by the zone it stands for.
    EXPECT_EQ(copy.get_time_zone(), "");
    copy = gmt;
    EXPECT_TRUE(copy == gmt);
    EXPECT_EQ(copy.get_time_zone(), "GMT");
    const hl::calendar& self = copy;
    copy = self;
    EXPECT_EQ(copy.get_time_zone(), "GMT");

    // Calendars built without a zone from here on take this new default, while gmt keeps the zone
    // it was given.
    hl::time_zone::global("GMT+4");
    EXPECT_EQ(hl::calendar().get_time_zone(), "GMT+4");
    EXPECT_EQ(hl::calendar(us).get_time_zone(), "GMT+4");
    EXPECT_EQ(hl::calendar(std::string("UTC")).get_time_zone(), "UTC");
    EXPECT_TRUE(gmt == hl::calendar(std::string("UTC")));
    EXPECT_EQ(hl::date_time(0.0).get(period::hour()), 4);
    // A date_time from a calendar is now, in that calendar's zone.
    const double before = static_cast<double>(std::time(nullptr));
    const hl::date_time now(gmt);
    const double after = static_cast<double>(std::time(nullptr));
    // The clock may tick between the calls, so now is only bounded on both sides. The date_time
    // holds whole seconds, hence the one second of slack above.
    EXPECT_GE(now.time(), before);
    EXPECT_LT(now.time(), after + 1);
    // Whole hours since the epoch, modulo 24, are the hour of the day in GMT.
    EXPECT_EQ(now.get(period::hour()), static_cast<int>(std::fmod(std::floor(now.time() / 3600), 24)));
}

TEST_F(with_global_calendar, calendar_from_a_stream_takes_its_locale_and_zone)
{
    std::ostringstream os;
    os.imbue(hl::util::install_gregorian_calendar(std::locale::classic(), "SA"));
    hl::ios_info::get(os).time_zone("GMT+2");
    const hl::calendar cal(os);
    EXPECT_EQ(cal.get_time_zone(), "GMT+2");
    // Day 7 is Saturday, the first day of the week for this territory, where the global calendar
    // would answer 1. The locale therefore came from the stream.
    EXPECT_EQ(cal.first_day_of_week(), 7);
    EXPECT_EQ(hl::date_time(0.0, cal).get(period::hour()), 2);
    const hl::date_time d(period::day(5) + period::hour(1), cal);
    EXPECT_EQ(d.get(period::day()), 5);
    // The hour is set and read in the same zone, so it stays 1 and is not shifted by the two
    // hours.
    EXPECT_EQ(d.get(period::hour()), 1);
}

TEST_F(with_global_calendar, locales_without_a_calendar_are_refused)
{
    // The global locale does have a calendar at this point, so the throw shows that the locale
    // passed in is the one searched.
    EXPECT_THROW(hl::calendar(std::locale::classic(), "GMT"), std::bad_cast);
    // Takes the calendar out of the global locale for the default constructors below. TearDown
    // restores the locale saved in SetUp.
    std::locale::global(std::locale::classic());
    EXPECT_THROW(hl::date_time(), std::bad_cast);
    EXPECT_THROW(hl::calendar(), std::bad_cast);
}

} // namespace
