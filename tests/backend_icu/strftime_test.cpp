// as::ftime in the icu backend: every conversion from the fields of the
// locale's own calendar, in the digits ICU's own pattern writes.
#include "icu_oracle.hpp"

#include <halyx/locale/formatting.hpp>
#include <halyx/locale/manipulators.hpp>

#include <gtest/gtest.h>

#include <unicode/calendar.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <ctime>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace as = halyx::locale::as;

// The zone and the pattern are put on the stream before the value, because they are settings that
// the value is then written with. `t` is in seconds since 1970.
std::string ftime(const std::string& locale, const char* pattern, double t, const char* zone = "GMT")
{
    std::ostringstream out;
    out.imbue(icu_test::icu_locale(locale));
    out << as::time_zone(zone) << as::ftime(pattern) << t;
    return out.str();
}

/// ICU's own pattern in the locale's calendar; with `iso_weeks` its weeks
/// start on Monday and need four days, as %G and %V count them.
std::string icu_pattern(const char* icu_locale, const char* pattern, double t, bool iso_weeks = false,
                        const char* zone = "GMT")
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat f(icu::UnicodeString::fromUTF8(pattern), icu::Locale(icu_locale), status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    // The format takes ownership of the zone, so nothing here deletes it.
    f.adoptTimeZone(icu::TimeZone::createTimeZone(zone));
    if (iso_weeks) {
        // getCalendar gives only a const calendar, so the week rules are changed on a clone and
        // copied back with setCalendar; the clone stays owned here. The rules matter: Sunday
        // 2026-12-20, the instant 1797780645, is in week 51 by them but in week 52 when weeks
        // start on Sunday and 1 January is always in week 1.
        std::unique_ptr<icu::Calendar> cal(f.getCalendar()->clone());
        cal->setFirstDayOfWeek(UCAL_MONDAY);
        cal->setMinimalDaysInFirstWeek(4);
        f.setCalendar(*cal);
    }
    icu::UnicodeString text;
    // ICU counts time in milliseconds, the tests in seconds.
    f.format(t * 1000.0, text);
    return icu_test::utf8(text);
}

struct calendar_case {
    const char* locale;     // as the library is asked for it
    const char* icu_locale; // as ICU is
    double t;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of the type. The cast
// prints 1797780645 in full, where a double would come out as 1.79778e+09.
void PrintTo(const calendar_case& c, std::ostream* os)
{
    *os << c.locale << ' ' << static_cast<long long>(c.t);
}

class icu_strftime : public ::testing::TestWithParam<calendar_case> {};

TEST_P(icu_strftime, writes_every_conversion_in_the_locales_calendar)
{
    const calendar_case& c = GetParam();
    // The two lists are matched by position, so a conversion added to one needs its ICU field at
    // the same place in the other. The bars show which field differs.
    EXPECT_EQ(ftime(c.locale, "%d|%-d|%m|%-m|%B|%Y|%y|%H|%-H|%I|%-I|%M|%S|%j", c.t),
              icu_pattern(c.icu_locale, "dd|d|MM|M|MMMM|y|yy|HH|H|hh|h|mm|ss|DDD", c.t));
    EXPECT_EQ(ftime(c.locale, "%G|%V|%-V", c.t), icu_pattern(c.icu_locale, "Y|ww|w", c.t, true));
    // Space padding: the width of the two-digit forms, padded with spaces.
    const std::string day = icu_pattern(c.icu_locale, "d", c.t);
    // If "d" and "dd" give the same text, the day already has two digits and needs no padding;
    // otherwise one space is put in front, as for 3 against 03. Comparing ICU's texts avoids
    // counting bytes, which would go wrong with digits outside ASCII.
    const std::string padded_day = (day == icu_pattern(c.icu_locale, "dd", c.t) ? "" : " ") + day;
    EXPECT_EQ(ftime(c.locale, "%e", c.t), padded_day);
    const std::string hour = icu_pattern(c.icu_locale, "h", c.t);
    EXPECT_EQ(ftime(c.locale, "%l", c.t), (hour == icu_pattern(c.icu_locale, "hh", c.t) ? "" : " ") + hour);
    // The century and two-digit year of the same year.
    EXPECT_EQ(ftime(c.locale, "%C%y", c.t), ftime(c.locale, "%C", c.t) + icu_pattern(c.icu_locale, "yy", c.t));
}

// The negative instant is 2 January 1540 by Gregorian rules, but it lies before ICU's change of
// calendar in October 1582, so ICU counts it as 23 December 1539. Code that worked out the fields
// itself by Gregorian rules alone would get even the year wrong.
INSTANTIATE_TEST_SUITE_P(
    calendars, icu_strftime,
    ::testing::Values(calendar_case{"fa_IR.UTF-8", "fa_IR", 1797780645},
                      calendar_case{"he_IL.UTF-8@calendar=hebrew", "he_IL@calendar=hebrew", 1797780645},
                      calendar_case{"th_TH.UTF-8", "th_TH", 1797780645},
                      calendar_case{"ja_JP.UTF-8@calendar=japanese", "ja_JP@calendar=japanese", 1797780645},
                      calendar_case{"ar_EG.UTF-8", "ar_EG", 1797780645},
                      calendar_case{"en_US.UTF-8", "en_US", 1797780645},
                      calendar_case{"en_US.UTF-8", "en_US", -13569465600},
                      calendar_case{"en_US.UTF-8", "en_US", 1425373509}));

struct text_case {
    const char* locale;
    const char* pattern;
    double t;
    const char* zone;
    const char* expected;
};

void PrintTo(const text_case& c, std::ostream* os)
{
    *os << c.locale << " \"" << c.pattern << "\" " << static_cast<long long>(c.t) << ' ' << c.zone;
}

class icu_strftime_text : public ::testing::TestWithParam<text_case> {};

TEST_P(icu_strftime_text, is_as_expected)
{
    const text_case& c = GetParam();
    EXPECT_EQ(ftime(c.locale, c.pattern, c.t, c.zone), c.expected);
}

// The instant -5000000000 is in 1811, when both zones kept local mean time: Kolkata's +5:53:28 has
// to become +0553. In the rows with a width, padding goes on the left and counts characters, not
// bytes: "%_5d" puts four spaces before one Arabic digit.
INSTANTIATE_TEST_SUITE_P(
    cases, icu_strftime_text,
    ::testing::Values(
        text_case{"fa_IR.UTF-8", "%e %B %Y", 1797780645, "GMT", "\u06f2\u06f9 \u0622\u0630\u0631 \u06f1\u06f4\u06f0\u06f5"},
        text_case{"he_IL.UTF-8@calendar=hebrew", "%e %B %Y", 1797780645, "GMT", "10 \u05d8\u05d1\u05ea 5787"},
        text_case{"en_US.UTF-8", "%e %B %Y", -13569465600, "GMT", "23 December 1539"},
        text_case{"th_TH.UTF-8", "%Y", 1797780645, "GMT", "2569"},
        text_case{"en_US.UTF-8", "%I %p %P %^P", 1797780645, "GMT", "03 PM pm pm"},
        // %z in whole minutes, the seconds of a local mean time dropped.
        text_case{"en_US.UTF-8", "%z", -5000000000, "Europe/Lisbon", "-0036"},
        text_case{"en_US.UTF-8", "%z", -5000000000, "Asia/Kolkata", "+0553"},
        text_case{"en_US.UTF-8", "%z", 1797780645, "America/St_Johns", "-0330"},
        text_case{"en_US.UTF-8", "%Z", 1797780645, "Europe/Berlin", "CET"},
        text_case{"en_US.UTF-8", "%Z", 1797780645, "America/New_York", "EST"},
        text_case{"en_US.UTF-8", "%Z|%#Z|%6Z", 1797780645, "UTC", "UTC|utc|   UTC"},
        // Flags on names and whole patterns, in ICU's case mapping.
        text_case{"de_DE.UTF-8", "%^B|%10A|%-5a|%^x", 1425373509, "GMT", "M\u00c4RZ|  Dienstag|  Di.|03.03.2015"},
        text_case{"ar_EG.UTF-8", "%-d|%_5d|%010Y", 1425373509, "GMT",
                  "\u0663|    \u0663|\u0660\u0660\u0660\u0660\u0660\u0660\u0662\u0660\u0661\u0665"}));

} // namespace
