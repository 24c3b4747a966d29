// Fields of date_time under each backend's calendar of a Gregorian locale.
#include "contract_backends.hpp"

#include <halyx/locale/date_time.hpp>

#include <climits>

namespace {

namespace hl = halyx::locale;
using halyx_contract::backend_test;

class contract_calendar_fields : public backend_test {
protected:
    hl::date_time at(double t) const { return hl::date_time(t, hl::calendar(make("en_US.UTF-8"), "GMT")); }
};

TEST_P(contract_calendar_fields, years_before_1_are_era_0)
{
    struct era_case {
        double t;
        int era, year;
    };
    // One second before 0001-01-01, its first second (in icu's Julian
    // calendar two days before the proleptic Gregorian one), and 45 BC.
    const double year_1 = backend() == "icu" ? -62135769600.0 : -62135596800.0;
    for (const era_case& c : {era_case{year_1 - 1, 0, 1}, era_case{year_1, 1, 1}, era_case{-63529000000.0, 0, 45}}) {
        hl::date_time d = at(c.t);
        EXPECT_EQ(d.get(hl::period::era()), c.era) << std::fixed << c.t;
        EXPECT_EQ(d.get(hl::period::year()), c.year) << c.t;
        // Set back from the fields read, the date lands where it was.
        hl::date_time back = at(1700000000.0);
        back.set(hl::period::era(), c.era);
        back.set(hl::period::year(), c.year);
        back.set(hl::period::month(), d.get(hl::period::month()));
        back.set(hl::period::day(), d.get(hl::period::day()));
        back.set(hl::period::hour(), d.get(hl::period::hour()));
        back.set(hl::period::minute(), d.get(hl::period::minute()));
        back.set(hl::period::second(), d.get(hl::period::second()));
        EXPECT_EQ(back.time(), c.t) << std::fixed << c.t;
    }
}

TEST_P(contract_calendar_fields, a_year_beyond_the_engine_throws)
{
    hl::date_time d = at(1700000000.0);
    EXPECT_THROW(d.set(hl::period::year(), INT_MAX), hl::date_time_error);
    EXPECT_THROW(d.set(hl::period::year(), INT_MIN), hl::date_time_error);
    EXPECT_EQ(d.time(), 1700000000.0);
}

TEST_P(contract_calendar_fields, follow_the_documented_gregorian_on_both_sides_of_1582)
{
    // posix and std are proleptic; icu switches to the Julian calendar
    // before 15 October 1582, as ICU's own date formats do.
    const hl::date_time old = at(-36474896342.0);
    EXPECT_EQ(old.get(hl::period::year()), 814);
    EXPECT_EQ(old.get(hl::period::month()), 1);
    EXPECT_EQ(old.get(hl::period::day()), backend() == "icu" ? 22 : 26);
    const hl::date_time switched = at(-12219292800.0); // 1582-10-15, the first Gregorian day
    EXPECT_EQ(switched.get(hl::period::year()), 1582);
    EXPECT_EQ(switched.get(hl::period::month()), 9);
    EXPECT_EQ(switched.get(hl::period::day()), 15);
    const hl::date_time before = at(-12219292800.0 - 86400);
    EXPECT_EQ(before.get(hl::period::day()), backend() == "icu" ? 4 : 14);
}

HALYX_CONTRACT_SUITE(contract_calendar_fields);

} // namespace
