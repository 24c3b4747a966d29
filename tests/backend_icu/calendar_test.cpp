/*
 * Tests calendars backed by ICU at two levels: date_time arithmetic and field access, and the
 * abstract_calendar engine that a locale's calendar facet creates. Expected values are either
 * worked out from calendar rules or read from ICU's own Calendar set to the same instant. Small
 * helpers enter and compare civil dates, so that most tests can write months from 1 although the
 * library counts them from 0. The later tests go through many calendar systems and far-off
 * instants, where a value must either lie in the reported range or be refused with date_time_error
 * while the earlier instant stays in place.
 */
#include "icu_oracle.hpp"

#include <halyx/locale/date_time.hpp>

#include <gtest/gtest.h>

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

namespace hl = halyx::locale;
namespace period = halyx::locale::period;

namespace {

// The month runs from 1 to 12 here; the two helpers below convert it to and from the library's
// count from 0.
struct civil {
    int year, month, day, hour, minute;
};

// Each field down to the second is given, so the result does not hang on what the constructor
// takes for a field left out. For 5 May the month is passed as 4.
hl::date_time at(const hl::calendar& cal, const civil& c)
{
    return hl::date_time(period::year(c.year) + period::month(c.month - 1) + period::day(c.day) + period::hour(c.hour) +
                             period::minute(c.minute) + period::second(0),
                         cal);
}

::testing::AssertionResult is(const hl::date_time& t, const civil& c)
{
    const civil got{t.get(period::year()), t.get(period::month()) + 1, t.get(period::day()), t.get(period::hour()),
                    t.get(period::minute())};
    if (got.year == c.year && got.month == c.month && got.day == c.day && got.hour == c.hour && got.minute == c.minute)
        return ::testing::AssertionSuccess();
    // The date actually read goes into the message, because a bare EXPECT_TRUE would only report
    // false.
    return ::testing::AssertionFailure() << got.year << '-' << got.month << '-' << got.day << ' ' << got.hour << ':'
                                         << got.minute;
}

/// ICU's own calendar of a locale at an instant, the oracle for the others.
std::unique_ptr<icu::Calendar> oracle(const char* icu_locale, double seconds, const char* zone = "UTC")
{
    UErrorCode status = U_ZERO_ERROR;
    // createInstance takes ownership of the zone object, so nothing here frees it.
    std::unique_ptr<icu::Calendar> c(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone(zone), icu::Locale(icu_locale), status));
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    // ICU counts time in milliseconds and the library in seconds, so 1789128000 is passed as
    // 1789128000000.
    c->setTime(seconds * 1000.0, status);
    return c;
}

int field(icu::Calendar& c, UCalendarDateFields f)
{
    UErrorCode status = U_ZERO_ERROR;
    return c.get(f, status);
}

TEST(icu_calendar, gregorian_rules_hold)
{
    const hl::calendar cal(icu_test::icu_locale("de_DE.UTF-8"), "UTC");
    EXPECT_TRUE(cal.is_gregorian());
    // Adding a month keeps the day number and lets an impossible date run over. 31 January 2027
    // becomes 31 February, three days past the 28th, hence 3 March; in 2024 February has 29 days,
    // so the result is 2 March. A year added to 29 February works the same way and gives 1 March.
    EXPECT_TRUE(is(at(cal, {2027, 1, 31, 12, 0}) + period::month(1), {2027, 3, 3, 12, 0}));
    EXPECT_TRUE(is(at(cal, {2024, 1, 31, 12, 0}) + period::month(1), {2024, 3, 2, 12, 0}));
    EXPECT_TRUE(is(at(cal, {2024, 2, 29, 12, 0}) + period::year(1), {2025, 3, 1, 12, 0}));
    // The shift operators roll one field and leave the larger ones alone: the day after 28
    // February is 1 February, and the month after December is January of the same year.
    EXPECT_TRUE(is(at(cal, {2027, 2, 28, 12, 0}) << period::day(1), {2027, 2, 1, 12, 0}));
    EXPECT_TRUE(is(at(cal, {2027, 12, 5, 12, 0}) << period::month(1), {2027, 1, 5, 12, 0}));
    // Rolling back 40 days stays within January: 31 steps return to the 10th and the other 9 lead
    // to the 1st.
    EXPECT_TRUE(is(at(cal, {2027, 1, 10, 12, 0}) >> period::day(40), {2027, 1, 1, 12, 0}));
    // Addition, unlike rolling, carries through all larger fields: 23:30 plus 45 minutes changes
    // the hour, day, month and year.
    EXPECT_TRUE(is(at(cal, {2027, 12, 31, 23, 30}) + period::minute(45), {2028, 1, 1, 0, 15}));

    // Differences count completed units. January to February is one month by number, but day 28
    // comes before day 31, so the month is not complete and the result is 0.
    EXPECT_EQ(at(cal, {2027, 1, 31, 0, 0}).difference(at(cal, {2027, 2, 28, 0, 0}), period::month()), 0);
    EXPECT_EQ(at(cal, {2027, 2, 28, 0, 0}).difference(at(cal, {2027, 3, 31, 0, 0}), period::month()), 1);
    // January to March is two months by number, less one because day 1 comes before day 31. Adding
    // a month to 31 January would already pass this end date, as shown above, so the count does
    // not follow from repeated addition.
    EXPECT_EQ(at(cal, {2027, 1, 31, 0, 0}).difference(at(cal, {2027, 3, 1, 0, 0}), period::month()), 1);
    EXPECT_EQ(at(cal, {2020, 3, 1, 0, 0}).difference(at(cal, {2021, 2, 28, 0, 0}), period::year()), 0);
    // The result is negative when the argument is the earlier date: 31 days of January and 28 of
    // February make 59.
    EXPECT_EQ(at(cal, {2027, 3, 1, 0, 0}).difference(at(cal, {2027, 1, 1, 0, 0}), period::day()), -59);
    EXPECT_EQ(at(cal, {2027, 1, 1, 0, 0}).difference(at(cal, {2027, 1, 22, 0, 0}), period::week_of_year()), 3);
    EXPECT_EQ(at(cal, {2027, 1, 1, 0, 0}).difference(at(cal, {2027, 1, 1, 5, 59}), period::hour()), 5);

    // On a date_time the maximum is that of the month at hand. The year 2000 is a leap year
    // because 400 divides it, while 1900 is not. Asked of the calendar itself, with no date, the
    // answer is the longest month.
    EXPECT_EQ(at(cal, {2000, 2, 10, 0, 0}).maximum(period::day()), 29);
    EXPECT_EQ(at(cal, {1900, 2, 10, 0, 0}).maximum(period::day()), 28);
    EXPECT_EQ(cal.maximum(period::day()), 31);

    hl::date_time t = at(cal, {2027, 5, 5, 0, 0});
    // Setting a value outside the field's range carries. Month 12, counted from 0, is the January
    // after December 2027, and day 0 is the day before the first, which brings back 31 December
    // 2027.
    t.set(period::month(), 12);
    EXPECT_TRUE(is(t, {2028, 1, 5, 0, 0}));
    t.set(period::day(), 0);
    EXPECT_TRUE(is(t, {2027, 12, 31, 0, 0}));
}

TEST(icu_calendar, first_day_and_minimal_days_are_cldr_s)
{
    const hl::calendar de(icu_test::icu_locale("de_DE.UTF-8"), "UTC");
    const hl::calendar us(icu_test::icu_locale("en_US.UTF-8"), "UTC");
    // Days of the week are numbered from Sunday as 1, so the three locales start on Monday, Sunday
    // and Saturday.
    EXPECT_EQ(de.first_day_of_week(), 2);
    EXPECT_EQ(us.first_day_of_week(), 1);
    EXPECT_EQ(hl::calendar(icu_test::icu_locale("ar_EG.UTF-8"), "UTC").first_day_of_week(), 7);
    // 1 January 2027 is a Friday: ISO rules put it in week 53, US rules in week 1.
    EXPECT_EQ(at(de, {2027, 1, 1, 0, 0}).get(period::week_of_year()), 53);
    EXPECT_EQ(at(us, {2027, 1, 1, 0, 0}).get(period::week_of_year()), 1);
    // The local day of the week counts from the locale's own first day: Friday is the fifth day
    // from Monday and the sixth from Sunday.
    EXPECT_EQ(at(de, {2027, 1, 1, 0, 0}).get(period::day_of_week_local()), 5);
    EXPECT_EQ(at(us, {2027, 1, 1, 0, 0}).get(period::day_of_week_local()), 6);
}

TEST(icu_calendar, daylight_saving_in_iana_zones)
{
    const hl::calendar berlin(icu_test::icu_locale("de_DE.UTF-8"), "Europe/Berlin");
    // Clocks go from 02:00 to 03:00 on 29 March 2026.
    const hl::date_time before = at(berlin, {2026, 3, 29, 1, 30});
    EXPECT_FALSE(before.is_in_daylight_saving_time());
    // Hours are added as elapsed time, so 01:30 plus one hour jumps over the missing hour to 03:30
    // while exactly 3600 seconds pass.
    const hl::date_time after = before + period::hour(1);
    EXPECT_TRUE(is(after, {2026, 3, 29, 3, 30}));
    EXPECT_TRUE(after.is_in_daylight_saving_time());
    EXPECT_EQ(after.time() - before.time(), 3600);
    // A day keeps the wall clock and lasts 23 hours.
    const hl::date_time noon = at(berlin, {2026, 3, 28, 12, 0});
    const hl::date_time next = noon + period::day(1);
    EXPECT_TRUE(is(next, {2026, 3, 29, 12, 0}));
    EXPECT_EQ(noon.difference(next, period::hour()), 23);
    EXPECT_EQ(noon.difference(next, period::day()), 1);

    const hl::calendar new_york(icu_test::icu_locale("en_US.UTF-8"), "America/New_York");
    // Clocks in New York go back on 1 November 2026, so noon to noon is one day but 25 hours, and
    // daylight saving is over by the second noon.
    const hl::date_time fall = at(new_york, {2026, 10, 31, 12, 0}) + period::day(1);
    EXPECT_TRUE(is(fall, {2026, 11, 1, 12, 0}));
    EXPECT_EQ(at(new_york, {2026, 10, 31, 12, 0}).difference(fall, period::hour()), 25);
    EXPECT_FALSE(fall.is_in_daylight_saving_time());

    // The same instant in two zones compares equal; the calendars differ.
    EXPECT_EQ(hl::date_time(1797780645, berlin), hl::date_time(1797780645, new_york));
    EXPECT_NE(berlin, new_york);
    // Calendars with the same locale are equal when their zones are equivalent, even if the zone
    // names differ.
    EXPECT_EQ(hl::calendar(icu_test::icu_locale("de_DE.UTF-8"), "GMT"),
              hl::calendar(icu_test::icu_locale("de_DE.UTF-8"), "UTC"));
}

TEST(icu_calendar, hebrew_months_and_years_as_icu_counts_them)
{
    const std::locale l = icu_test::icu_locale("he_IL.UTF-8@calendar=hebrew");
    const hl::calendar cal(l, "UTC");
    EXPECT_FALSE(cal.is_gregorian());
    // 11 September 2026 is 29 Elul 5786, the last day of the year.
    const double elul29 = 1789128000;
    const hl::date_time t(elul29, cal);
    auto o = oracle("he_IL@calendar=hebrew", elul29);
    EXPECT_EQ(t.get(period::year()), field(*o, UCAL_YEAR));
    EXPECT_EQ(t.get(period::month()), field(*o, UCAL_MONTH));
    EXPECT_EQ(t.get(period::day()), 29);

    // Names one step in both vocabularies, so that the same amount can be added by the library and
    // by ICU.
    struct step {
        period::period_type field;
        UCalendarDateFields icu;
        int amount;
    };
    // Starting on the last day of a year, a single day already crosses into the next one. The 13
    // months span a whole leap year, and the negative amount goes back over more than a year.
    const step steps[] = {
        {period::day(), UCAL_DATE, 1},    {period::day(), UCAL_DATE, 31},     {period::month(), UCAL_MONTH, 1},
        {period::month(), UCAL_MONTH, 6}, {period::month(), UCAL_MONTH, 13}, {period::year(), UCAL_YEAR, 1},
        {period::day(), UCAL_DATE, -400},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.amount);
        const hl::date_time moved = t + hl::date_time_period(s.field, s.amount);
        auto expect = oracle("he_IL@calendar=hebrew", elul29);
        UErrorCode status = U_ZERO_ERROR;
        expect->add(s.icu, s.amount, status);
        // Equal instants alone would not show that the fields are read correctly, so year, month
        // and day are compared as well.
        EXPECT_EQ(moved.time(), expect->getTime(status) / 1000.0);
        EXPECT_EQ(moved.get(period::year()), field(*expect, UCAL_YEAR));
        EXPECT_EQ(moved.get(period::month()), field(*expect, UCAL_MONTH));
        EXPECT_EQ(moved.get(period::day()), field(*expect, UCAL_DATE));
        // The difference has to undo the addition: counted in the same field, it returns the
        // amount that was added, negative ones included.
        EXPECT_EQ(t.difference(moved, s.field), s.amount);
    }
    // 5787 is a leap year of 13 months.
    EXPECT_EQ((t + period::day(1)).maximum(period::month()), 12);
    // One day after 29 Elul is the first day of 5787. Months count from 0, so the maximum of 12
    // above stands for 13 months.
    EXPECT_EQ((t + period::day(1)).get(period::day_of_year()), 1);
}

TEST(icu_calendar, japanese_eras)
{
    const hl::calendar cal(icu_test::icu_locale("ja_JP.UTF-8@calendar=japanese"), "Asia/Tokyo");
    // 30 April 2019, the last day of Heisei (31), 12:00 in Tokyo.
    const hl::date_time heisei(1556593200, cal);
    const hl::date_time reiwa = heisei + period::day(1);
    auto o = oracle("ja_JP@calendar=japanese", 1556593200, "Asia/Tokyo");
    EXPECT_EQ(heisei.get(period::era()), field(*o, UCAL_ERA));
    EXPECT_EQ(heisei.get(period::year()), 31);
    // The era number goes up by one and the year restarts at 1, although only a day has passed.
    EXPECT_EQ(reiwa.get(period::era()), heisei.get(period::era()) + 1);
    EXPECT_EQ(reiwa.get(period::year()), 1);
    // Months count from 0 here too, so 4 is May. Eight months later it is January 2020, the second
    // year of Reiwa.
    EXPECT_EQ(reiwa.get(period::month()), 4);
    EXPECT_EQ(reiwa.get(period::day()), 1);
    // Months of the Gregorian kind carry as in the Gregorian engine.
    EXPECT_EQ((reiwa + period::month(8)).get(period::year()), 2);
    // Going back over the start of an era restores the old count: the year is 31, not 0.
    EXPECT_EQ((reiwa - period::day(1)).get(period::year()), 31);
    // The year field falls from 31 to 2 between these dates, yet the difference is 1, so it cannot
    // be a plain subtraction of the two year fields.
    EXPECT_EQ(heisei.difference(reiwa + period::year(1), period::year_alias()), 1);
}

TEST(icu_calendar, the_locale_s_own_calendar)
{
    // Thai dates count Buddhist years.
    const hl::calendar th(icu_test::icu_locale("th_TH.UTF-8"), "UTC");
    // The instant lies in December 2026, and the Buddhist count is 543 ahead: 2026 + 543 = 2569.
    // No calendar keyword is given; the region alone selects the calendar.
    EXPECT_EQ(hl::date_time(1797780645, th).get(period::year()), 2569);
    const hl::calendar persian(icu_test::icu_locale("fa_IR.UTF-8"), "UTC");
    EXPECT_EQ(hl::date_time(1797780645, persian).get(period::year()), 1405);
}

TEST(icu_calendar, engine_contract)
{
    const hl::calendar cal(icu_test::icu_locale("en_US.UTF-8"), "UTC");
    hl::date_time t(1.5, cal);
    // Fractions of a second survive the trip through the engine.
    EXPECT_EQ(t.time(), 1.5);
    EXPECT_THROW(hl::date_time(1e300, cal), hl::date_time_error);
    // From here on the engine is used directly, without date_time; the caller owns the object that
    // create_calendar returns.
    std::unique_ptr<hl::abstract_calendar> e(std::use_facet<hl::calendar_facet>(cal.get_locale()).create_calendar());
    e->set_timezone("UTC");
    e->set_time(hl::posix_time{0, 0});
    e->set_value(period::marks::mark_year, 2000);
    // set_value only records the change: the year still reads 1970 until normalize applies it,
    // after which it reads 2000.
    EXPECT_EQ(e->get_value(period::marks::mark_year, hl::abstract_calendar::value_current), 1970);
    e->normalize();
    EXPECT_EQ(e->get_value(period::marks::mark_year, hl::abstract_calendar::value_current), 2000);
    // Whether daylight saving applies follows from the zone and the instant, so this option can be
    // read but not set.
    EXPECT_THROW(e->set_option(hl::abstract_calendar::is_dst, 1), hl::date_time_error);
    EXPECT_EQ(e->get_timezone(), "UTC");
}

TEST(icu_calendar, lunar_calendars_keep_to_instants_they_compute_soundly)
{
    // Some 70000 years ahead ICU's Chinese calendar answers month -1 and an
    // actual maximum day of year of 0; such instants are refused.
    for (const char* name : {"zh_CN.UTF-8@calendar=chinese", "he_IL.UTF-8@calendar=hebrew"}) {
        const hl::calendar cal(icu_test::icu_locale(name), "Europe/Berlin");
        std::unique_ptr<hl::abstract_calendar> e(
            std::use_facet<hl::calendar_facet>(cal.get_locale()).create_calendar());
        e->set_timezone("Europe/Berlin");
        EXPECT_THROW(e->set_time(hl::posix_time{2233618006480, 0}), hl::date_time_error) << name;
        e->set_time(hl::posix_time{250000000000, 0}); // about the year 9900
        // The value must lie between the limits for the date at hand, and not below the smallest
        // value the field can have on any date.
        for (auto m : {period::marks::mark_day_of_year, period::marks::mark_day, period::marks::mark_month}) {
            const int now = e->get_value(m, hl::abstract_calendar::value_current);
            EXPECT_LE(e->get_value(m, hl::abstract_calendar::value_actual_minimum), now) << name << ' ' << m;
            EXPECT_GE(e->get_value(m, hl::abstract_calendar::value_actual_maximum), now) << name << ' ' << m;
            EXPECT_GE(now, e->get_value(m, hl::abstract_calendar::value_absolute_minimum)) << name << ' ' << m;
        }
        // The start is valid but the sum is not, so the check on instants has to cover results of
        // arithmetic as well as set_time.
        EXPECT_THROW(e->adjust_value(period::marks::mark_year, hl::abstract_calendar::update_carry, 200000),
                     hl::date_time_error) << name;
    }
}

TEST(icu_calendar, arithmetic_beyond_the_instants_set_time_takes_is_an_error)
{
    const hl::calendar cal(icu_test::icu_locale("he_IL.UTF-8@calendar=hebrew"), "UTC");
    std::unique_ptr<hl::abstract_calendar> e(std::use_facet<hl::calendar_facet>(cal.get_locale()).create_calendar());
    e->set_time(hl::posix_time{-300000000000, 0});
    EXPECT_THROW(e->adjust_value(period::marks::mark_year, hl::abstract_calendar::update_carry, -2000000),
                 hl::date_time_error);
    // The failed step leaves the old instant in place, so a caller can catch the error and go on
    // with the same engine.
    EXPECT_EQ(e->get_time().seconds, -300000000000);
    // Offsets beyond what ICU's zones hold are no zone at all (UTC).
    e->set_timezone("GMT+2222");
    // A change of zone alters how the instant is read as fields, not the instant itself.
    EXPECT_EQ(e->get_time().seconds, -300000000000);
}

TEST(icu_calendar, limits_are_errors_not_wrapped_numbers)
{
    const hl::calendar cal(icu_test::icu_locale("en_US.UTF-8"), "UTC");
    // Seconds stay exact as far as the engine reaches: some 285,000 years.
    const double far = 9000000000000.0;
    // As milliseconds this is 9e15, still below 2 to the 53rd, about 9.007e15, up to which a
    // double holds whole numbers exactly. The 9.1e12 tried below lies beyond that.
    EXPECT_EQ(hl::date_time(far, cal).time(), far);
    EXPECT_EQ(hl::date_time(-far, cal).time(), -far);
    EXPECT_THROW(hl::date_time(9.1e12, cal), hl::date_time_error);
    // A count of seconds beyond int is refused rather than wrapped.
    const hl::date_time a(-far, cal), b(far, cal);
    // The two instants are 1.8e13 seconds apart, while an int ends at 2147483647.
    EXPECT_THROW(a.difference(b, period::second()), hl::date_time_error);
    // The same distance fits when counted in years, a little over 570,000 of them; the division
    // drops the last three digits.
    EXPECT_EQ(a.difference(b, period::year()) / 1000, 570);
    // So is an amount of weeks whose days overflow int.
    hl::date_time t(0, cal);
    // 400,000,000 weeks are 2.8e9 days, more than an int holds although the count of weeks fits.
    EXPECT_THROW(t += period::week_of_year(400000000), hl::date_time_error);
    // Half days of 12 hours each make 3.6e9 hours, which is again too large for an int.
    EXPECT_THROW(t += period::am_pm(300000000), hl::date_time_error);
    EXPECT_EQ(t.time(), 0);
}

} // namespace

namespace {

// Gives a bare engine for the named locale, owned by the caller. The engine comes from the
// locale's facet and not from the calendar object, so its zone is set explicitly.
std::unique_ptr<hl::abstract_calendar> engine(const char* name)
{
    const hl::calendar cal(icu_test::icu_locale(name), "UTC");
    std::unique_ptr<hl::abstract_calendar> e(std::use_facet<hl::calendar_facet>(cal.get_locale()).create_calendar());
    e->set_timezone("UTC");
    return e;
}

const char* const calendar_systems[] = {
    "en_US.UTF-8",
    "ja_JP.UTF-8@calendar=japanese",
    "th_TH.UTF-8@calendar=buddhist",
    "zh_TW.UTF-8@calendar=roc",
    "ar_SA.UTF-8@calendar=islamic",
    "ar_SA.UTF-8@calendar=islamic-umalqura",
    "ar_SA.UTF-8@calendar=islamic-civil",
    "zh_CN.UTF-8@calendar=chinese",
    "ko_KR.UTF-8@calendar=dangi",
    "he_IL.UTF-8@calendar=hebrew",
    "fa_IR.UTF-8@calendar=persian",
    "hi_IN.UTF-8@calendar=indian",
    "ar_EG.UTF-8@calendar=coptic",
    "am_ET.UTF-8@calendar=ethiopic",
};

} // namespace

// Wherever the engine takes an instant, each field lies within the absolute
// and actual range it reports; the instants it refuses leave it unchanged.
TEST(icu_calendar, every_field_lies_within_the_ranges_reported_at_every_instant_taken)
{
    // The first two values are 2 to the 53rd milliseconds in whole seconds, backward and forward
    // from 1970. Several of the others recur in the next test as instants that a particular
    // calendar refuses.
    std::vector<std::int64_t> instants = {-9007199254740, 9007199254740, -43200000000, -80000000000,
                                          -145000000000, -147000000000, -62135596800, 0};
    // The step is about 246 years and not a whole number of days, so the samples fall on varying
    // times of day and of the year.
    for (std::int64_t t = -300000000000; t <= 300000000000; t += 7777777777)
        instants.push_back(t);
    for (const char* name : calendar_systems) {
        std::unique_ptr<hl::abstract_calendar> e = engine(name);
        for (const std::int64_t t : instants) {
            // One engine serves all instants of a calendar, so this is the last instant it
            // accepted, and a refusal must bring the engine back to exactly that one.
            const hl::posix_time before = e->get_time();
            try {
                e->set_time(hl::posix_time{t, 0});
            } catch (const hl::date_time_error&) {
                EXPECT_EQ(e->get_time().seconds, before.seconds) << name << " at " << t;
                continue;
            }
            // Walks the marks by number, which relies on their values running without gaps from
            // mark_era to mark_week_of_month. A mark placed outside those two would not be
            // covered.
            for (int m = period::marks::mark_era; m <= period::marks::mark_week_of_month; ++m) {
                const auto mark = static_cast<period::marks::period_mark>(m);
                using ac = hl::abstract_calendar;
                const int v = e->get_value(mark, ac::value_current);
                // The absolute limits hold for any date of the calendar, the actual ones for the
                // date at hand, such as the length of the current month.
                EXPECT_GE(v, e->get_value(mark, ac::value_absolute_minimum)) << name << " at " << t << " mark " << m;
                EXPECT_LE(v, e->get_value(mark, ac::value_absolute_maximum)) << name << " at " << t << " mark " << m;
                EXPECT_GE(v, e->get_value(mark, ac::value_actual_minimum)) << name << " at " << t << " mark " << m;
                EXPECT_LE(v, e->get_value(mark, ac::value_actual_maximum)) << name << " at " << t << " mark " << m;
            }
        }
    }
}

TEST(icu_calendar, instants_whose_years_leave_the_calendar_s_range_are_refused)
{
    struct row {
        const char* name;
        std::int64_t seconds;
    };
    const row rows[] = {
        {"ar_SA.UTF-8@calendar=islamic", -43200000000},          // before the Hijra: year -22
        {"ar_SA.UTF-8@calendar=islamic-umalqura", -43200000000},
        {"ar_SA.UTF-8@calendar=islamic-civil", -43200000000},
        {"th_TH.UTF-8@calendar=buddhist", -80000000000},         // 566 BCE
        {"zh_CN.UTF-8@calendar=chinese", -147000000000},         // 2689 BCE, before the first cycle
    };
    for (const row& r : rows) {
        std::unique_ptr<hl::abstract_calendar> e = engine(r.name);
        // Starts from an instant each of these calendars accepts, so that the 0 read after the
        // refusal shows that nothing was changed.
        e->set_time(hl::posix_time{0, 0});
        EXPECT_THROW(e->set_time(hl::posix_time{r.seconds, 0}), hl::date_time_error) << r.name;
        EXPECT_EQ(e->get_time().seconds, 0) << r.name;
    }
}

TEST(icu_calendar, adding_years_stays_within_the_reported_maximum_or_throws_unchanged)
{
    // Starting in 1970, two steps of 110,000 years lead to 221970. The Japanese calendar counts
    // that within the Reiwa era, whose first year is 2019: 221970 - 2018 = 219952.
    const std::pair<const char*, int> rows[] = {{"en_US.UTF-8", 221970}, {"ja_JP.UTF-8@calendar=japanese", 219952}};
    for (const auto& [name, year] : rows) {
        const hl::calendar cal(icu_test::icu_locale(name), "UTC");
        hl::date_time t(0, cal);
        t += period::year(110000);
        t += period::year(110000);
        EXPECT_EQ(t.get(period::year()), year) << name;
        EXPECT_LE(t.get(period::year()), t.maximum(period::year())) << name;
        const double before = t.time();
        // A third step would lead to the year 331970, past the 285,000 years or so that the engine
        // reaches on either side of 1970.
        EXPECT_THROW(t += period::year(110000), hl::date_time_error) << name;
        EXPECT_EQ(t.time(), before) << name;
    }
}
