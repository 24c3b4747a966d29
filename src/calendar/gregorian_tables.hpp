#ifndef HALYX_LOCALE_SRC_CALENDAR_GREGORIAN_TABLES_HPP
#define HALYX_LOCALE_SRC_CALENDAR_GREGORIAN_TABLES_HPP

#include <cstdint>

namespace halyx {
namespace locale {
namespace util {
namespace gregorian {

inline bool is_leap(std::int64_t year)
{
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

/// Length of `month` (0 = January .. 11).
int days_in_month(bool leap, int month);

/// Days of the year before the first of `month` (0 = January .. 11).
int days_from_1jan(bool leap, int month);

/// Days from 1 January 1970 to 1 January of `year` (negative before 1970),
/// proleptic Gregorian for every year including 0 and below.
std::int64_t days_from_1970(std::int64_t year);

/// The territory's first day of the week, 0 = Sunday .. 6 = Saturday.
int first_day_of_week(const char* territory);

/// How many days of the new year the territory's first week must hold (1 or 4).
int minimal_days_in_first_week(const char* territory);

} // namespace gregorian
} // namespace util
} // namespace locale
} // namespace halyx

#endif
