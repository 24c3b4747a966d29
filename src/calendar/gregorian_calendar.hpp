/*
 * Declares an engine that holds one instant with two sets of date fields, one for reading and one
 * for editing. set_value edits the second set, and normalize resolves it into a new instant that
 * both sets then show.
 */
#ifndef HALYX_LOCALE_SRC_CALENDAR_GREGORIAN_CALENDAR_HPP
#define HALYX_LOCALE_SRC_CALENDAR_GREGORIAN_CALENDAR_HPP

#include <halyx/locale/date_time_facet.hpp>

#include "calendar/week_rule.hpp"

#include <cstdint>
#include <ctime>
#include <string>

namespace halyx {
namespace locale {
namespace util {

/// The Gregorian engine: the C library's local time, or its own UTC
/// arithmetic shifted by a fixed offset.
class gregorian_calendar : public abstract_calendar {
public:
    explicit gregorian_calendar(const std::string& territory);
    explicit gregorian_calendar(const week_rule& weeks);

    gregorian_calendar* clone() const override;
    void set_value(period::marks::period_mark p, int value) override;
    void normalize() override;
    int get_value(period::marks::period_mark p, value_type v) const override;
    void set_time(const posix_time& p) override;
    posix_time get_time() const override;
    void set_option(calendar_option_type opt, int v) override;
    int get_option(calendar_option_type opt) const override;
    void adjust_value(period::marks::period_mark p, update_type u, int difference) override;
    int difference(const abstract_calendar* other, period::marks::period_mark p) const override;
    void set_timezone(const std::string& tz) override;
    std::string get_timezone() const override;
    bool same(const abstract_calendar* other) const override;

private:
    void from_time(std::time_t t);
    void commit(std::time_t t, const std::tm& fields);
    // Position in the week, 0..6: with first_day 1, Sunday (0) gives (0 + 7 - 1) % 7 = 6.
    int local_weekday(int wday) const { return (wday + 7 - first_day) % 7; }
    int first_week_start(int year_start_wday) const;
    int week_of_year() const;
    int weeks_in_year(std::int64_t year, int year_start_wday) const;
    int week_of_month(int day_of_month) const;

    int first_day;
    int minimal_days;
    // Seconds since the epoch in UTC, without tz_offset.
    std::time_t time_point;
    // Breakdown of time_point in the engine's zone.
    std::tm current_fields;
    std::tm pending_fields;
    // False while pending_fields holds edits that time_point does not reflect yet.
    bool normalized;
    bool is_local;
    // Seconds added to UTC to get the wall clock; 0 while is_local is true.
    int tz_offset;
    std::string time_zone_name;
};

} // namespace util
} // namespace locale
} // namespace halyx

#endif
