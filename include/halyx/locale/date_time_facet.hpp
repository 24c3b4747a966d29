#ifndef HALYX_LOCALE_DATE_TIME_FACET_HPP
#define HALYX_LOCALE_DATE_TIME_FACET_HPP

#include <halyx/locale/config.hpp>

#include <cstddef>
#include <cstdint>
#include <locale>
#include <stdexcept>
#include <string>

namespace halyx {
namespace locale {

/// Raised by the calendar engine and the date/time classes.
class HALYX_LOCALE_API date_time_error : public std::runtime_error {
public:
    /// An error with the text `message`.
    explicit date_time_error(const std::string& message);
    ~date_time_error() override;
};

/// A time point: seconds since 1970-01-01 00:00:00 UTC plus a fraction.
struct posix_time {
    /// Whole seconds since the epoch, negative before it.
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0; ///< 0..999999999
};

namespace period {
namespace marks {

/// Selects one field of a calendar.
enum period_mark {
    mark_invalid = 0,
    mark_era = 1,
    mark_year = 2,
    mark_year_alias = 3,
    mark_month = 4,                ///< 0 = January .. 11 = December
    mark_day = 5,                  ///< day of month, from 1
    mark_day_of_year = 6,          ///< from 1
    mark_day_of_week = 7,          ///< 1 = Sunday .. 7 = Saturday
    mark_day_of_week_in_month = 8, ///< 1..5
    mark_day_of_week_local = 9,    ///< 1 = the territory's first day .. 7
    mark_hour = 10,
    mark_hour_12 = 11,
    mark_am_pm = 12,
    mark_minute = 13,
    mark_second = 14,
    mark_week_of_year = 15,
    mark_week_of_month = 16,
    mark_first_day_of_week = 17,   ///< 1 = Sunday .. 7 = Saturday
};

} // namespace marks
} // namespace period

/// One instant with its broken-down fields in some time zone.
class HALYX_LOCALE_API abstract_calendar {
public:
    /// Which value of a field get_value answers: the smallest and greatest it
    /// ever takes (absolute), the greatest minimum and least maximum over all
    /// instants, the range at this instant (actual), or the current value.
    enum value_type {
        value_absolute_minimum = 0,
        value_actual_minimum = 1,
        value_greatest_minimum = 2,
        value_current = 3,
        value_least_maximum = 4,
        value_actual_maximum = 5,
        value_absolute_maximum = 6,
    };

    /// How adjust_value changes a field.
    enum update_type {
        update_carry = 0, ///< overflow carries into larger fields
        update_wrap = 1,  ///< cyclic within the field's range
    };

    /// The options get_option answers: whether the rules are Gregorian, whether
    /// the instant is in daylight saving time.
    enum calendar_option_type {
        is_gregorian = 0,
        is_dst = 1,
    };

    abstract_calendar() = default;
    /// Engines copy as values; clone() copies through the base.
    ///@{
    abstract_calendar(const abstract_calendar&) = default;
    abstract_calendar& operator=(const abstract_calendar&) = default;

    ///@}
    /// A new engine with the same settings and instant; the caller owns it.
    virtual abstract_calendar* clone() const = 0;
    /// Takes effect at the next normalize().
    virtual void set_value(period::marks::period_mark p, int value) = 0;
    /// Recomputes the instant from the fields set since the last call.
    virtual void normalize() = 0;
    /// The value `v` of field `p`.
    virtual int get_value(period::marks::period_mark p, value_type v) const = 0;
    /// Moves to instant `p`, and tells the instant.
    ///@{
    virtual void set_time(const posix_time& p) = 0;
    virtual posix_time get_time() const = 0;
    ///@}
    /// Sets an option, and tells one.
    ///@{
    virtual void set_option(calendar_option_type opt, int v) = 0;
    virtual int get_option(calendar_option_type opt) const = 0;
    ///@}
    /// Adds `difference` units of `p`, carrying or wrapping as `u` says.
    virtual void adjust_value(period::marks::period_mark p, update_type u, int difference) = 0;
    /// Whole units of `p` from this instant to `other`'s.
    virtual int difference(const abstract_calendar* other, period::marks::period_mark p) const = 0;
    /// Sets the time zone, and tells its name.
    ///@{
    virtual void set_timezone(const std::string& tz) = 0;
    virtual std::string get_timezone() const = 0;
    ///@}
    /// Whether `other` computes fields the same way.
    virtual bool same(const abstract_calendar* other) const = 0;
    virtual ~abstract_calendar();
};

/// Creates calendar engines for a locale.
class HALYX_LOCALE_API calendar_facet : public std::locale::facet {
public:
    /// The facet identity.
    static std::locale::id id;
    /// `refs` as std::locale::facet takes it.
    explicit calendar_facet(std::size_t refs = 0) : std::locale::facet(refs) {}
    /// A new engine; the caller owns it.
    virtual abstract_calendar* create_calendar() const = 0;
};

namespace util {

/// `in` with a Gregorian calendar facet for `territory` (a country code such as US).
HALYX_LOCALE_API std::locale install_gregorian_calendar(const std::locale& in, const std::string& territory);

/// A new Gregorian engine for `territory`, at the current instant in local time; the caller owns it.
HALYX_LOCALE_API abstract_calendar* create_gregorian_calendar(const std::string& territory);

} // namespace util
} // namespace locale
} // namespace halyx

#endif
