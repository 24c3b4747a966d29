// Week numbers follow the locale's week rule and wrap at the year ends: ICU's
// own calendar is the oracle where the build has ICU, ISO 8601's %V for the
// locales whose weeks are ISO weeks.
#include "contract_backends.hpp"

#include <halyx/locale/date_time.hpp>

#include <ctime>
#include <memory>

#if HALYX_TEST_WITH_ICU
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#endif

namespace {

namespace hl = halyx::locale;
using halyx_contract::backend_test;

// iso_weeks marks the locales whose week numbers must equal strftime's %V.
struct week_locale {
    const char* name;
    bool iso_weeks;
};

const week_locale week_locales[] = {
    {"de_DE.UTF-8", true}, {"en_US.UTF-8", false}, {"fr_FR.UTF-8", true},
    {"ar_EG.UTF-8", false}, {"he_IL.UTF-8", false},
};

/// Noon UTC of every 1-10 January and 22-31 December from 1990 to 2040.
std::vector<std::time_t> days_around_new_year()
{
    std::vector<std::time_t> days;
    for (int year = 1990; year <= 2040; ++year) {
        // The first ten steps are 1 to 10 January; i from 10 to 19 gives i + 12, which is 22 to 31
        // December. That makes 20 days a year and 1020 in all.
        for (int i = 0; i < 20; ++i) {
            std::tm tm{};
            tm.tm_year = year - 1900;
            tm.tm_mon = i < 10 ? 0 : 11;
            tm.tm_mday = i < 10 ? i + 1 : i + 12;
            tm.tm_hour = 12;
            days.push_back(timegm(&tm));
        }
    }
    return days;
}

// Gives the ISO 8601 week, which may belong to the neighbouring year: 1 January 2010, a Friday, is
// in week 53 of 2009. %V needs the weekday and the day of the year, and gmtime_r fills in both.
int iso_week(std::time_t t)
{
    std::tm tm;
    gmtime_r(&t, &tm);
    char text[4];
    std::strftime(text, sizeof text, "%V", &tm);
    return std::atoi(text);
}

class contract_weeks : public backend_test {};

TEST_P(contract_weeks, follow_the_locale_rule_across_year_ends)
{
    const std::vector<std::time_t> days = days_around_new_year();
    for (const week_locale& l : week_locales) {
        const hl::calendar cal(make(l.name), "GMT");
#if HALYX_TEST_WITH_ICU
        UErrorCode status = U_ZERO_ERROR;
        // Keeps what precedes the dot, so "de_DE.UTF-8" becomes "de_DE". Names added to
        // week_locales need a dot, because find would otherwise return npos as the length.
        std::string icu_name(l.name, std::string(l.name).find('.'));
        // The calendar takes ownership of the zone it is given, while getGMT's object still
        // belongs to ICU, hence the clone.
        icu::GregorianCalendar oracle(icu::TimeZone::getGMT()->clone(), icu::Locale(icu_name.c_str()), status);
        ASSERT_TRUE(U_SUCCESS(status)) << l.name;
        EXPECT_EQ(cal.first_day_of_week(), static_cast<int>(oracle.getFirstDayOfWeek(status))) << l.name;
#endif
        int differences = 0;
        for (std::time_t t : days) {
            const hl::date_time d(static_cast<double>(t), cal);
            const int week = d.get(hl::period::week_of_year());
#if HALYX_TEST_WITH_ICU
            // UDate counts milliseconds, so the seconds are multiplied by 1000.
            oracle.setTime(static_cast<UDate>(t) * 1000.0, status);
            const int expected = oracle.get(UCAL_WEEK_OF_YEAR, status);
            ASSERT_TRUE(U_SUCCESS(status));
#else
            // Without ICU there is an oracle only for the ISO locales, so the others have nothing
            // to be compared with.
            if (!l.iso_weeks)
                continue;
            const int expected = iso_week(t);
#endif
            if (l.iso_weeks) {
                EXPECT_EQ(week, iso_week(t)) << l.name << " at " << t;
            }
            // The count goes up only on a mismatch, and only the first five are printed in full.
            // The check after the loop reports the total, so a wrong rule doesn't flood the log
            // with up to 1020 messages.
            if (week != expected && ++differences <= 5) {
                ADD_FAILURE() << l.name << " at " << t << ": week " << week << ", expected " << expected;
            }
        }
        EXPECT_EQ(differences, 0) << l.name;
    }
}

HALYX_CONTRACT_SUITE(contract_weeks);

} // namespace
