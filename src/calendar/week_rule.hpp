#ifndef HALYX_LOCALE_SRC_CALENDAR_WEEK_RULE_HPP
#define HALYX_LOCALE_SRC_CALENDAR_WEEK_RULE_HPP

#include <locale.h>

#include <string>

namespace halyx {
namespace locale {
namespace util {

/// Where a locale's weeks start and which week of a year is its first.
struct week_rule {
    int first_day;    ///< 0 = Sunday .. 6 = Saturday
    int minimal_days; ///< days of the new year the first week holds at least, 1..7
};

/// The rule of the territory's tables (a country code such as US).
week_rule territory_week_rule(const std::string& territory);

/// The week data of the C library's LC_TIME for `l` (first_weekday,
/// week-1stday, week-1stweek); the territory's rule where `l` is null or its
/// data make no week of seven days.
week_rule platform_week_rule(locale_t l, const std::string& territory);

} // namespace util
} // namespace locale
} // namespace halyx

#endif
