#ifndef HALYX_LOCALE_DATE_TIME_HPP
#define HALYX_LOCALE_DATE_TIME_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/date_time_facet.hpp>

#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <iosfwd>
#include <locale>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace halyx {
namespace locale {
namespace period {

/// Names one calendar field.
class period_type {
public:
    /// The field `m` (none by default).
    period_type(marks::period_mark m = marks::mark_invalid) : mark_(m) {}
    /// The field's mark.
    marks::period_mark mark() const { return mark_; }
    /// Whether two names name the same field.
    ///@{
    bool operator==(const period_type& other) const { return mark_ == other.mark_; }
    bool operator!=(const period_type& other) const { return mark_ != other.mark_; }

///@}
private:
    marks::period_mark mark_;
};

} // namespace period

/// This field, this many units.
struct date_time_period {
    /// The field.
    period::period_type type;
    /// How many units of it.
    int value;
    /// One unit of `f` unless told otherwise, so a field name serves as a period.
    date_time_period(period::period_type f = period::period_type(), int v = 1) : type(f), value(v) {}
};

/// An ordered list of periods, applied in order.
class date_time_period_set {
public:
    date_time_period_set() = default;
    /// A list of the one period `p`.
    date_time_period_set(const date_time_period& p) { add(p); }

    /// Appends `p`; a period without a field is dropped, it would end the list.
    void add(const date_time_period& p)
    {
        if (p.type.mark() == period::marks::mark_invalid)
            return;
        const std::size_t n = size();
        if (n < 4)
            basic_[n] = p;
        else
            periods_.push_back(p);
    }

    /// How many periods the list holds.
    std::size_t size() const
    {
        for (std::size_t i = 0; i < 4; ++i)
            if (basic_[i].type.mark() == period::marks::mark_invalid)
                return i;
        return 4 + periods_.size();
    }

    /// The `n`th period; std::out_of_range beyond size().
    const date_time_period& operator[](std::size_t n) const
    {
        if (n >= size())
            throw std::out_of_range("Invalid index to date_time_period");
        return n < 4 ? basic_[n] : periods_[n - 4];
    }

private:
    date_time_period basic_[4];
    std::vector<date_time_period> periods_;
};

namespace details {

inline int checked_period_value(std::int64_t v)
{
    if (v < INT_MIN || v > INT_MAX)
        throw date_time_error("halyx::locale::date_time_period: amount out of range");
    return static_cast<int>(v);
}

} // namespace details

/// The same field, the opposite amount.
inline date_time_period operator-(const date_time_period& p)
{
    return date_time_period(p.type, details::checked_period_value(-std::int64_t(p.value)));
}

inline date_time_period operator*(const date_time_period& p, int n)
{
    return date_time_period(p.type, details::checked_period_value(std::int64_t(p.value) * n));
}

inline date_time_period operator*(int n, const date_time_period& p)
{
    return p * n;
}

inline date_time_period_set operator+(const date_time_period_set& a, const date_time_period& b)
{
    date_time_period_set r(a);
    r.add(b);
    return r;
}

inline date_time_period_set operator-(const date_time_period_set& a, const date_time_period& b)
{
    return a + (-b);
}

inline date_time_period_set operator+(const date_time_period& a, const date_time_period& b)
{
    return date_time_period_set(a) + b;
}

inline date_time_period_set operator-(const date_time_period& a, const date_time_period& b)
{
    return date_time_period_set(a) + (-b);
}

inline date_time_period_set operator+(const date_time_period_set& a, const date_time_period_set& b)
{
    date_time_period_set r(a);
    for (std::size_t i = 0; i < b.size(); ++i)
        r.add(b[i]);
    return r;
}

inline date_time_period_set operator-(const date_time_period_set& a, const date_time_period_set& b)
{
    date_time_period_set r(a);
    for (std::size_t i = 0; i < b.size(); ++i)
        r.add(-b[i]);
    return r;
}

namespace period {

// Field names reach these through argument lookup in this namespace.
inline date_time_period operator*(period_type f, int n) { return date_time_period(f, n); }
inline date_time_period operator*(int n, period_type f) { return date_time_period(f, n); }
inline date_time_period operator-(period_type f) { return date_time_period(f, -1); }
inline date_time_period_set operator+(period_type a, period_type b)
{
    return date_time_period(a) + date_time_period(b);
}
inline date_time_period_set operator-(period_type a, period_type b)
{
    return date_time_period(a) - date_time_period(b);
}

// One named field per mark: `period::day()` names the field, `period::day(3)`
// is three days.
#define HALYX_LOCALE_NAMED_PERIOD(name)                                                  \
    inline period_type name() { return period_type(marks::mark_##name); }                \
    inline date_time_period name(int v) { return date_time_period(period_type(marks::mark_##name), v); }

HALYX_LOCALE_NAMED_PERIOD(era)
HALYX_LOCALE_NAMED_PERIOD(year)
HALYX_LOCALE_NAMED_PERIOD(year_alias)
HALYX_LOCALE_NAMED_PERIOD(month)
HALYX_LOCALE_NAMED_PERIOD(day)
HALYX_LOCALE_NAMED_PERIOD(day_of_year)
HALYX_LOCALE_NAMED_PERIOD(day_of_week)
HALYX_LOCALE_NAMED_PERIOD(day_of_week_in_month)
HALYX_LOCALE_NAMED_PERIOD(day_of_week_local)
HALYX_LOCALE_NAMED_PERIOD(hour)
HALYX_LOCALE_NAMED_PERIOD(hour_12)
HALYX_LOCALE_NAMED_PERIOD(am_pm)
HALYX_LOCALE_NAMED_PERIOD(minute)
HALYX_LOCALE_NAMED_PERIOD(second)
HALYX_LOCALE_NAMED_PERIOD(week_of_year)
HALYX_LOCALE_NAMED_PERIOD(week_of_month)
HALYX_LOCALE_NAMED_PERIOD(first_day_of_week)

#undef HALYX_LOCALE_NAMED_PERIOD

} // namespace period

/// A locale's calendar rules in one time zone.
class HALYX_LOCALE_API calendar {
public:
    /// The stream's locale and its time zone.
    explicit calendar(std::ios_base& ios);
    /// `l` in `zone` (empty: the process's local time).
    calendar(const std::locale& l, const std::string& zone);
    /// The global locale in `zone`.
    explicit calendar(const std::string& zone);
    /// `l` in the default time zone.
    explicit calendar(const std::locale& l);
    /// The global locale in the default time zone.
    calendar();
    /// Copies the rules, locale and zone.
    ///@{
    calendar(const calendar& other);
    calendar& operator=(const calendar& other);
    ///@}
    /// Releases the calendar engine.
    ~calendar();

    /// The locale, and the time zone name, the calendar was made with.
    ///@{
    std::locale get_locale() const;
    std::string get_time_zone() const;
    ///@}
    /// Whether the rules are the Gregorian calendar's.
    bool is_gregorian() const;

    /// The smallest and greatest values `f` ever takes (minimum, maximum), and
    /// the greatest minimum and least maximum over all instants (so 28 is the
    /// least maximum of a Gregorian day of the month, 31 its maximum).
    ///@{
    int minimum(period::period_type f) const;
    int greatest_minimum(period::period_type f) const;
    /// The greatest value of `f` at this instant.
    int maximum(period::period_type f) const;
    int least_maximum(period::period_type f) const;
    ///@}
    /// 1 = Sunday .. 7 = Saturday.
    int first_day_of_week() const;

    /// Same rules and offset; locale and zone names are not compared.
    ///@{
    bool operator==(const calendar& other) const;
    bool operator!=(const calendar& other) const;
    ///@}

private:
    friend class date_time;
    std::locale locale_;
    std::string tz_;
    std::unique_ptr<abstract_calendar> impl_;
};

namespace impl {

/// The instant `count` units of num/den seconds after the epoch, rounded down
/// to the nanosecond; date_time_error when its seconds do not fit 64 bits.
HALYX_LOCALE_API posix_time to_posix_time(std::intmax_t count, std::intmax_t num, std::intmax_t den);

template<typename Duration>
posix_time to_posix_time(Duration d)
{
    using rep = typename Duration::rep;
    static_assert(std::is_integral<rep>::value, "a time point with an integral count of its unit");
    const rep count = d.count();
    if constexpr (std::is_unsigned<rep>::value && sizeof(rep) >= sizeof(std::intmax_t)) {
        if (count > static_cast<std::uintmax_t>(INTMAX_MAX))
            throw date_time_error("halyx::locale::date_time: time out of range");
    }
    return to_posix_time(static_cast<std::intmax_t>(count), Duration::period::num, Duration::period::den);
}

} // namespace impl

/// An instant with field access and arithmetic under a calendar.
class HALYX_LOCALE_API date_time {
public:
    /// Now, under the global locale's calendar in the default time zone.
    date_time();
    /// Seconds since the epoch, under the global locale's calendar.
    explicit date_time(double t);
    /// Seconds since the epoch, under `cal`.
    date_time(double t, const calendar& cal);
    /// The calendar's own instant.
    explicit date_time(const calendar& cal);
    /// Now with the fields of `s` set, in order.
    explicit date_time(const date_time_period_set& s);
    /// Now under `cal`, with the fields of `s` set, in order.
    date_time(const date_time_period_set& s, const calendar& cal);
    /// A copy of `other`, instant and calendar.
    date_time(const date_time& other);
    /// `other` with the fields of `s` set, in order.
    date_time(const date_time& other, const date_time_period_set& s);
    /// A system_clock time point of any integral unit (system_clock::now(),
    /// sys_seconds, sys_days), under the global locale's calendar or `cal`.
    /// The Gregorian calendar keeps whole seconds: a fraction is dropped,
    /// rounding down, as for a double.
    template<typename Duration, typename = std::enable_if_t<std::is_integral<typename Duration::rep>::value>>
    explicit date_time(std::chrono::time_point<std::chrono::system_clock, Duration> t) : date_time()
    {
        set_time(impl::to_posix_time(t.time_since_epoch()));
    }
    template<typename Duration, typename = std::enable_if_t<std::is_integral<typename Duration::rep>::value>>
    /// A system_clock time point under `cal`.
    date_time(std::chrono::time_point<std::chrono::system_clock, Duration> t, const calendar& cal) : date_time(cal)
    {
        set_time(impl::to_posix_time(t.time_since_epoch()));
    }
    /// Takes `other`'s instant and calendar.
    date_time& operator=(const date_time& other);
    /// Sets the fields of `s`, in order.
    date_time& operator=(const date_time_period_set& s);
    /// Releases the calendar engine.
    ~date_time();

    /// Exchanges instant and calendar with `other`.
    void swap(date_time& other);

    /// Sets field `f` to `v`; the other fields follow as the calendar computes them.
    void set(period::period_type f, int v);
    /// The value of field `f` (months count from 0).
    int get(period::period_type f) const;

    /// Arithmetic with one period: `+` and `-` add and subtract it (a month's
    /// overflow carries: 31 January plus one month is 3 March), `<<` and `>>`
    /// roll the field forward and back within the next larger one (December
    /// rolled by a month is January of the same year). The assigning forms
    /// change this date_time.
    ///@{
    date_time operator+(const date_time_period& p) const;
    date_time operator-(const date_time_period& p) const;
    date_time operator<<(const date_time_period& p) const;
    date_time operator>>(const date_time_period& p) const;
    date_time& operator+=(const date_time_period& p);
    date_time& operator-=(const date_time_period& p);
    date_time& operator<<=(const date_time_period& p);
    date_time& operator>>=(const date_time_period& p);

    ///@}
    /// Arithmetic with every period of `s`, in order, as with one period.
    ///@{
    date_time operator+(const date_time_period_set& s) const;
    date_time operator-(const date_time_period_set& s) const;
    date_time operator<<(const date_time_period_set& s) const;
    date_time operator>>(const date_time_period_set& s) const;
    date_time& operator+=(const date_time_period_set& s);
    date_time& operator-=(const date_time_period_set& s);
    date_time& operator<<=(const date_time_period_set& s);
    date_time& operator>>=(const date_time_period_set& s);

    ///@}
    /// Seconds since the epoch.
    double time() const;
    /// Moves to `t` seconds since the epoch.
    void time(double t);

    /// The instant as a system_clock time point; date_time_error when it lies
    /// outside that type's range (about 1677 to 2262 with nanosecond ticks).
    std::chrono::system_clock::time_point to_time_point() const;
    /// The instant in whole seconds, rounded down (std::chrono::sys_seconds).
    std::chrono::time_point<std::chrono::system_clock, std::chrono::seconds> to_sys_seconds() const;

    /// Compares the instants; the calendars are not compared.
    ///@{
    bool operator==(const date_time& other) const;
    bool operator!=(const date_time& other) const;
    bool operator<(const date_time& other) const;
    bool operator<=(const date_time& other) const;
    bool operator>(const date_time& other) const;
    bool operator>=(const date_time& other) const;

    ///@}
    /// Whole units of `f` from this instant to `other`.
    int difference(const date_time& other, period::period_type f) const;
    /// The range of `f` at this instant (e.g. 1..28 for days in February 2023).
    int minimum(period::period_type f) const;
    /// The greatest value of `f` at this instant.
    int maximum(period::period_type f) const;
    /// Whether the calendar's time zone is on daylight saving time at this instant.
    bool is_in_daylight_saving_time() const;

private:
    void set_time(const posix_time& p);

    std::unique_ptr<abstract_calendar> impl_;
};

inline void swap(date_time& a, date_time& b)
{
    a.swap(b);
}

/// Writes `t` as the stream's locale writes a date and time (as::datetime),
/// or as the date, time or ftime pattern the stream is set to, in the
/// stream's time zone; a stream whose locale lacks the library's formatting
/// facet gets the standard time_put's "%c" and friends all the same.
HALYX_LOCALE_API std::ostream& operator<<(std::ostream& out, const date_time& t);
HALYX_LOCALE_API std::wostream& operator<<(std::wostream& out, const date_time& t);

} // namespace locale
} // namespace halyx

#endif
