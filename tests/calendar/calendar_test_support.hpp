/*
 * Builds calendar engines for tests and moves dates in and out of them as plain values that can be
 * compared and printed. A test makes an engine for a territory and zone, sets a civil time on it,
 * and reads it back as another civil, which can be checked against a std::tm converted the same
 * way. The conversions hide that engine months count from 0 and that years are split by era. A
 * separate guard changes the process-wide TZ for tests that compare with the C library.
 */
#ifndef HALYX_TESTS_CALENDAR_CALENDAR_TEST_SUPPORT_HPP
#define HALYX_TESTS_CALENDAR_CALENDAR_TEST_SUPPORT_HPP

#include <halyx/locale/date_time_facet.hpp>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace calendar_test {

namespace hl = halyx::locale;
namespace marks = halyx::locale::period::marks;
using engine_ptr = std::unique_ptr<hl::abstract_calendar>;

/// Broken-down time with the month counted from 1, as people write dates.
struct civil {
    int year, month, day, hour, minute, second;
    bool operator==(const civil& o) const
    {
        return year == o.year && month == o.month && day == o.day && hour == o.hour && minute == o.minute
            && second == o.second;
    }
};

inline std::ostream& operator<<(std::ostream& os, const civil& c)
{
    return os << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour << ':' << c.minute << ':' << c.second;
}

inline civil from_tm(const std::tm& t)
{
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

inline engine_ptr make_engine(const std::string& territory = "US", const std::string& tz = "GMT")
{
    engine_ptr e(hl::util::create_gregorian_calendar(territory));
    e->set_timezone(tz);
    return e;
}

/// Civil years are astronomical (0 is 1 BC): set in the common era, a year
/// below 1 counts back through 0.
inline void set_civil(hl::abstract_calendar& e, const civil& c)
{
    e.set_value(marks::mark_era, 1);
    e.set_value(marks::mark_year, c.year);
    e.set_value(marks::mark_month, c.month - 1);
    e.set_value(marks::mark_day, c.day);
    e.set_value(marks::mark_hour, c.hour);
    e.set_value(marks::mark_minute, c.minute);
    e.set_value(marks::mark_second, c.second);
    e.normalize();
}

inline civil get_civil(const hl::abstract_calendar& e)
{
    const auto v = [&e](marks::period_mark m) { return e.get_value(m, hl::abstract_calendar::value_current); };
    // Era 0 counts years backwards from 1, so its year 1 becomes 1 - 1 = 0 and its year 2 becomes
    // -1.
    const int year = v(marks::mark_era) == 0 ? 1 - v(marks::mark_year) : v(marks::mark_year);
    return {year, v(marks::mark_month) + 1, v(marks::mark_day),
            v(marks::mark_hour), v(marks::mark_minute), v(marks::mark_second)};
}

inline engine_ptr engine_at(const civil& c, const std::string& territory = "US", const std::string& tz = "GMT")
{
    engine_ptr e = make_engine(territory, tz);
    set_civil(*e, c);
    return e;
}

/// Sets TZ for the life of the object and makes the C library read it.
class scoped_tz {
public:
    explicit scoped_tz(const char* zone)
    {
        // The old value is copied into a string because setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~scoped_tz()
    {
        // An unset TZ is kept apart from an empty one, as the C library treats them differently.
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // A copy would restore TZ a second time, possibly over a later change.
    scoped_tz(const scoped_tz&) = delete;
    scoped_tz& operator=(const scoped_tz&) = delete;

private:
    std::optional<std::string> old_;
};

} // namespace calendar_test

#endif
