#include "calendar/week_rule.hpp"

#include "calendar/gregorian_tables.hpp"

#include <langinfo.h>

#include <cstdint>

namespace halyx {
namespace locale {
namespace util {
namespace {

/// Weekday (0 = Sunday) of a date written as the number YYYYMMDD; -1 when
/// it names no date.
int weekday_of(std::uint32_t yyyymmdd)
{
    const std::int64_t year = yyyymmdd / 10000;
    const int month = static_cast<int>(yyyymmdd / 100 % 100) - 1;
    const int day = static_cast<int>(yyyymmdd % 100);
    if (month < 0 || month > 11 || day < 1 || day > gregorian::days_in_month(gregorian::is_leap(year), month))
        return -1;
    const std::int64_t days
        = gregorian::days_from_1970(year) + gregorian::days_from_1jan(gregorian::is_leap(year), month) + day - 1;
    // 1 January 1970 was a Thursday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

} // namespace

week_rule territory_week_rule(const std::string& territory)
{
    return {gregorian::first_day_of_week(territory.c_str()),
            gregorian::minimal_days_in_first_week(territory.c_str())};
}

week_rule platform_week_rule(locale_t l, const std::string& territory)
{
    const week_rule fallback = territory_week_rule(territory);
    if (l == static_cast<locale_t>(0))
        return fallback;
    // Byte items come as the first byte of a string, the word as the pointer's value.
    const int ndays = static_cast<unsigned char>(nl_langinfo_l(_NL_TIME_WEEK_NDAYS, l)[0]);
    const int first_weekday = static_cast<unsigned char>(nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, l)[0]);
    const int first_week = static_cast<unsigned char>(nl_langinfo_l(_NL_TIME_WEEK_1STWEEK, l)[0]);
    const auto first_day_word
        = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_TIME_WEEK_1STDAY, l)));
    const int base = weekday_of(first_day_word);
    if (ndays != 7 || first_weekday < 1 || first_weekday > 7 || first_week < 1 || first_week > 7 || base < 0)
        return fallback;
    return {(base + first_weekday - 1) % 7, first_week};
}

} // namespace util
} // namespace locale
} // namespace halyx
