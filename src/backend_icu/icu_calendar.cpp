#include "backend_icu/icu_calendar.hpp"

#include "backend_icu/time_zone.hpp"
#include "backend_icu/udate_range.hpp"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

namespace halyx {
namespace locale {
namespace impl_icu {
namespace {

namespace marks = period::marks;

constexpr UCalendarDateFields no_field = UCAL_FIELD_COUNT;

UCalendarDateFields field_of_mark(marks::period_mark p)
{
    switch (p) {
    case marks::mark_era: return UCAL_ERA;
    case marks::mark_year: return UCAL_YEAR;
    case marks::mark_year_alias: return UCAL_EXTENDED_YEAR;
    case marks::mark_month: return UCAL_MONTH;
    case marks::mark_day: return UCAL_DATE;
    case marks::mark_day_of_year: return UCAL_DAY_OF_YEAR;
    case marks::mark_day_of_week: return UCAL_DAY_OF_WEEK;
    case marks::mark_day_of_week_in_month: return UCAL_DAY_OF_WEEK_IN_MONTH;
    case marks::mark_day_of_week_local: return UCAL_DOW_LOCAL;
    case marks::mark_hour: return UCAL_HOUR_OF_DAY;
    case marks::mark_hour_12: return UCAL_HOUR;
    case marks::mark_am_pm: return UCAL_AM_PM;
    case marks::mark_minute: return UCAL_MINUTE;
    case marks::mark_second: return UCAL_SECOND;
    case marks::mark_week_of_year: return UCAL_WEEK_OF_YEAR;
    case marks::mark_week_of_month: return UCAL_WEEK_OF_MONTH;
    default: return no_field;
    }
}

[[noreturn]] void fail(const char* what)
{
    throw date_time_error(std::string("halyx::locale::icu_calendar: ") + what);
}

void check(UErrorCode status, const char* what)
{
    if (status == U_MEMORY_ALLOCATION_ERROR)
        throw std::bad_alloc();
    if (U_FAILURE(status))
        fail(what);
}

std::unique_ptr<icu::Calendar> copy_of(const icu::Calendar& c)
{
    std::unique_ptr<icu::Calendar> copy(c.clone());
    if (!copy)
        throw std::bad_alloc();
    return copy;
}

/// Whether `c` computes sound fields at instant `ms`. ICU's lunar and
/// astronomical calendars give months of -1 and years of 0 days some
/// tens of thousands of years out, so they keep to ten thousand years
/// around 1970; calendars with Gregorian months take every exact double.
bool within_calendar(const icu::Calendar& c, double ms)
{
    constexpr double ten_thousand_years = 10000.0 * 365.2425 * 86400000.0;
    if (dynamic_cast<const icu::GregorianCalendar*>(&c) != nullptr)
        return in_udate_range(ms);
    return ms >= -ten_thousand_years && ms <= ten_thousand_years;
}

/// Whether every field the calendar answers for lies within the minimum and
/// maximum it reports. ICU computes fields beyond them at some instants it
/// takes (islamic years before the Hijra, buddhist years before 543 BCE,
/// chinese eras before 2637 BCE, Gregorian years past 144683): the engine
/// refuses those instants, so each range it reports holds.
template<typename Limits>
bool fields_within_ranges(const icu::Calendar& c, const Limits& limits)
{
    static constexpr UCalendarDateFields fields[] = {
        UCAL_ERA,          UCAL_YEAR,         UCAL_EXTENDED_YEAR,  UCAL_MONTH,        UCAL_DATE,
        UCAL_DAY_OF_YEAR,  UCAL_DAY_OF_WEEK,  UCAL_DAY_OF_WEEK_IN_MONTH, UCAL_DOW_LOCAL, UCAL_HOUR_OF_DAY,
        UCAL_HOUR,         UCAL_AM_PM,        UCAL_MINUTE,         UCAL_SECOND,       UCAL_WEEK_OF_YEAR,
        UCAL_WEEK_OF_MONTH};
    for (const UCalendarDateFields f : fields) {
        UErrorCode status = U_ZERO_ERROR;
        const int v = c.get(f, status);
        if (U_FAILURE(status) || v < limits.minimum(f) || v > limits.maximum(f))
            return false;
    }
    return true;
}

/// Drops the record of which fields were set, so that the next change is
/// resolved against the whole date and not against earlier changes.
template<typename Limits>
void settle(icu::Calendar& c, const Limits& limits)
{
    UErrorCode status = U_ZERO_ERROR;
    const UDate t = c.getTime(status);
    check(status, "invalid time");
    // Arithmetic may leave the instants set_time accepts.
    if (!within_calendar(c, t))
        fail("invalid time");
    c.setTime(t, status);
    check(status, "invalid time");
    if (!fields_within_ranges(c, limits))
        fail("invalid time");
}

bool is_day_mark(marks::period_mark p)
{
    return p == marks::mark_day || p == marks::mark_day_of_year || p == marks::mark_day_of_week ||
           p == marks::mark_day_of_week_local;
}

bool is_week_mark(marks::period_mark p)
{
    return p == marks::mark_day_of_week_in_month || p == marks::mark_week_of_year ||
           p == marks::mark_week_of_month;
}

} // namespace

icu_calendar::icu_calendar(std::unique_ptr<icu::Calendar> cal, std::string zone)
    : cal_(std::move(cal)), zone_(std::move(zone)),
      gregorian_months_(dynamic_cast<const icu::GregorianCalendar*>(cal_.get()) != nullptr)
{
    year_max_ = cal_->getMaximum(UCAL_YEAR);
    extended_year_min_ = cal_->getMinimum(UCAL_EXTENDED_YEAR);
    extended_year_max_ = cal_->getMaximum(UCAL_EXTENDED_YEAR);
    if (gregorian_months_) {
        // Calendars with Gregorian months compute sound years out to the
        // last instant taken, beyond the year maximum ICU reports: the
        // reported maximum grows to the years those instants reach, in the
        // zones furthest ahead and behind. Years below the minimum (before
        // the first era of the buddhist and japanese calendars) stay
        // refused instants.
        std::unique_ptr<icu::Calendar> edge = copy_of(*cal_);
        const std::pair<const char*, double> ends[] = {{"Etc/GMT-14", 9007199254740992.0},
                                                       {"Etc/GMT+12", -9007199254740992.0}};
        for (const auto& end : ends) {
            edge->adoptTimeZone(icu::TimeZone::createTimeZone(end.first));
            UErrorCode status = U_ZERO_ERROR;
            edge->setTime(end.second, status);
            const int year = edge->get(UCAL_YEAR, status);
            const int extended = edge->get(UCAL_EXTENDED_YEAR, status);
            if (U_FAILURE(status) || year < cal_->getMinimum(UCAL_YEAR))
                continue;
            year_max_ = std::max(year_max_, year);
            extended_year_min_ = std::min(extended_year_min_, extended);
            extended_year_max_ = std::max(extended_year_max_, extended);
        }
    }
    settle(*cal_, *this);
}

int icu_calendar::minimum(UCalendarDateFields f) const
{
    return f == UCAL_EXTENDED_YEAR ? extended_year_min_ : cal_->getMinimum(f);
}

int icu_calendar::maximum(UCalendarDateFields f) const
{
    if (f == UCAL_YEAR)
        return year_max_;
    return f == UCAL_EXTENDED_YEAR ? extended_year_max_ : cal_->getMaximum(f);
}

icu_calendar::icu_calendar(const icu_calendar& other)
    : abstract_calendar(other), cal_(copy_of(*other.cal_)), pending_(other.pending_), zone_(other.zone_),
      gregorian_months_(other.gregorian_months_), year_max_(other.year_max_),
      extended_year_min_(other.extended_year_min_), extended_year_max_(other.extended_year_max_)
{
}

icu_calendar* icu_calendar::clone() const
{
    return new icu_calendar(*this);
}

void icu_calendar::set_value(marks::period_mark p, int value)
{
    const UCalendarDateFields f = field_of_mark(p);
    if (f != no_field)
        pending_.emplace_back(f, value);
}

void icu_calendar::normalize()
{
    if (pending_.empty())
        return;
    // Applied to a copy, so that a rejected change leaves the engine as it was.
    std::unique_ptr<icu::Calendar> next = copy_of(*cal_);
    for (const auto& change : pending_) {
        if (change.first == UCAL_ERA) {
            // ICU derives the year from the era only when the year was set
            // after the extended year: the era alone would change nothing.
            UErrorCode status = U_ZERO_ERROR;
            const int year = next->get(UCAL_YEAR, status);
            check(status, "invalid field");
            next->set(UCAL_ERA, change.second);
            next->set(UCAL_YEAR, year);
        } else {
            next->set(change.first, change.second);
        }
    }
    settle(*next, *this);
    cal_ = std::move(next);
    pending_.clear();
}

int icu_calendar::field_of(const icu::Calendar& c, UCalendarDateFields f) const
{
    UErrorCode status = U_ZERO_ERROR;
    const int v = c.get(f, status);
    check(status, "invalid field");
    return v;
}

UDate icu_calendar::time_of(const icu::Calendar& c) const
{
    UErrorCode status = U_ZERO_ERROR;
    const UDate t = c.getTime(status);
    check(status, "invalid time");
    return t;
}

int icu_calendar::get_value(marks::period_mark p, value_type v) const
{
    if (p == marks::mark_first_day_of_week) {
        UErrorCode status = U_ZERO_ERROR;
        const int day = cal_->getFirstDayOfWeek(status);
        check(status, "invalid field");
        return day;
    }
    const UCalendarDateFields f = field_of_mark(p);
    if (f == no_field)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    int result = 0;
    switch (v) {
    case value_absolute_minimum: result = minimum(f); break;
    case value_actual_minimum: result = cal_->getActualMinimum(f, status); break;
    case value_greatest_minimum: result = cal_->getGreatestMinimum(f); break;
    case value_current: result = cal_->get(f, status); break;
    case value_least_maximum: result = cal_->getLeastMaximum(f); break;
    case value_actual_maximum: result = cal_->getActualMaximum(f, status); break;
    case value_absolute_maximum: result = maximum(f); break;
    default: return 0;
    }
    check(status, "invalid field");
    if (v == value_actual_minimum || v == value_actual_maximum) {
        // Far from the present ICU's lunar calendars can answer an actual
        // range that misses the current value (a Hebrew year of 0 days some
        // 70000 years ahead): the range always holds the value it bounds.
        const int now = cal_->get(f, status);
        check(status, "invalid field");
        result = v == value_actual_minimum ? std::max(minimum(f), std::min(result, now))
                                           : std::min(maximum(f), std::max(result, now));
    }
    return result;
}

void icu_calendar::set_time(const posix_time& p)
{
    const double ms = static_cast<double>(p.seconds) * 1000.0 + p.nanoseconds / 1000000;
    if (!within_calendar(*cal_, ms))
        fail("invalid time point");
    const UDate before = time_of(*cal_);
    UErrorCode status = U_ZERO_ERROR;
    cal_->setTime(ms, status);
    if (U_FAILURE(status) || !fields_within_ranges(*cal_, *this)) {
        UErrorCode ignored = U_ZERO_ERROR;
        cal_->setTime(before, ignored); // as it was
        fail("invalid time point");
    }
    pending_.clear();
}

posix_time icu_calendar::get_time() const
{
    const UDate ms = time_of(*cal_);
    const double seconds = std::floor(ms / 1000.0);
    posix_time t;
    t.seconds = static_cast<std::int64_t>(seconds);
    const double rest = ms - seconds * 1000.0; // whole milliseconds, 0..999
    t.nanoseconds = rest > 0 ? static_cast<std::uint32_t>(rest) * 1000000u : 0;
    return t;
}

void icu_calendar::set_option(calendar_option_type opt, int)
{
    if (opt == is_dst)
        throw date_time_error("is_dst is not settable options for calendar");
    if (opt == is_gregorian)
        throw date_time_error("is_gregorian is not settable options for calendar");
}

int icu_calendar::get_option(calendar_option_type opt) const
{
    if (opt == is_gregorian)
        return std::strcmp(cal_->getType(), "gregorian") == 0 ? 1 : 0;
    if (opt == is_dst) {
        UErrorCode status = U_ZERO_ERROR;
        const bool dst = cal_->inDaylightTime(status);
        check(status, "invalid time");
        return dst ? 1 : 0;
    }
    return 0;
}

void icu_calendar::carry(icu::Calendar& c, marks::period_mark p, int n) const
{
    UErrorCode status = U_ZERO_ERROR;
    UCalendarDateFields f = no_field;
    int amount = n;
    if (p == marks::mark_year || p == marks::mark_year_alias) {
        f = UCAL_EXTENDED_YEAR;
    } else if (p == marks::mark_month) {
        f = UCAL_MONTH;
    } else if (is_day_mark(p)) {
        f = UCAL_DATE;
    } else if (is_week_mark(p)) {
        f = UCAL_DATE;
        if (__builtin_mul_overflow(n, 7, &amount))
            fail("invalid time");
    } else if (p == marks::mark_hour || p == marks::mark_hour_12) {
        f = UCAL_HOUR_OF_DAY;
    } else if (p == marks::mark_am_pm) {
        f = UCAL_HOUR_OF_DAY;
        if (__builtin_mul_overflow(n, 12, &amount))
            fail("invalid time");
    } else if (p == marks::mark_minute) {
        f = UCAL_MINUTE;
    } else if (p == marks::mark_second) {
        f = UCAL_SECOND;
    }
    if (f == no_field)
        return;
    if (gregorian_months_ && (f == UCAL_EXTENDED_YEAR || f == UCAL_MONTH || f == UCAL_DATE)) {
        // Months of known length: the day of month carries over as in the
        // Gregorian engine rather than being pinned to the month's end.
        const int current = field_of(c, f);
        int target = 0;
        if (__builtin_add_overflow(current, amount, &target))
            fail("invalid time");
        c.set(f, target);
    } else {
        c.add(f, amount, status);
        check(status, "invalid time");
    }
    settle(c, *this);
}

void icu_calendar::adjust_value(marks::period_mark p, update_type u, int difference)
{
    if (u != update_carry && u != update_wrap)
        return;
    normalize();
    std::unique_ptr<icu::Calendar> next = copy_of(*cal_);
    if (u == update_carry) {
        carry(*next, p, difference);
    } else {
        const UCalendarDateFields f = field_of_mark(p);
        if (f == no_field || f == UCAL_ERA)
            return;
        UErrorCode status = U_ZERO_ERROR;
        next->roll(f, difference, status);
        check(status, "invalid time");
        settle(*next, *this);
    }
    cal_ = std::move(next);
}

int icu_calendar::difference(const abstract_calendar* other, marks::period_mark p) const
{
    const posix_time ot = other->get_time();
    const double other_ms = static_cast<double>(ot.seconds) * 1000.0 + ot.nanoseconds / 1000000;
    if (!in_udate_range(other_ms))
        fail("invalid time point");
    const double this_ms = time_of(*cal_);
    // Whole units, truncated toward zero; a count beyond int is an error.
    const auto units = [&](double unit_ms) {
        const double n = std::trunc((other_ms - this_ms) / unit_ms);
        if (!(n >= INT_MIN && n <= INT_MAX))
            fail("difference out of range");
        return static_cast<int>(n);
    };
    switch (p) {
    case marks::mark_hour:
    case marks::mark_hour_12: return units(3600000.0);
    case marks::mark_am_pm: return units(43200000.0);
    case marks::mark_minute: return units(60000.0);
    case marks::mark_second: return units(1000.0);
    default: break;
    }
    const bool years = p == marks::mark_year || p == marks::mark_year_alias;
    const bool months = p == marks::mark_month;
    const bool days = is_day_mark(p) || is_week_mark(p);
    if (!years && !months && !days)
        return 0;

    std::unique_ptr<icu::Calendar> there = copy_of(*cal_);
    UErrorCode status = U_ZERO_ERROR;
    there->setTime(other_ms, status);
    check(status, "invalid time point");
    int n = 0;
    if (months && !gregorian_months_) {
        // Months of varying count per year: ICU counts them itself.
        std::unique_ptr<icu::Calendar> walker = copy_of(*cal_);
        n = walker->fieldDifference(other_ms, UCAL_MONTH, status);
        check(status, "invalid time");
        return n;
    }
    if (years)
        n = field_of(*there, UCAL_EXTENDED_YEAR) - field_of(*cal_, UCAL_EXTENDED_YEAR);
    else if (months)
        n = 12 * (field_of(*there, UCAL_EXTENDED_YEAR) - field_of(*cal_, UCAL_EXTENDED_YEAR)) +
            field_of(*there, UCAL_MONTH) - field_of(*cal_, UCAL_MONTH);
    else
        n = field_of(*there, UCAL_JULIAN_DAY) - field_of(*cal_, UCAL_JULIAN_DAY);
    if (n != 0) {
        // Whole units only: one step back when the last one is not complete.
        std::unique_ptr<icu::Calendar> probe = copy_of(*cal_);
        carry(*probe, years ? marks::mark_year : months ? marks::mark_month : marks::mark_day, n);
        const double reached = time_of(*probe);
        if (n > 0 && reached > other_ms)
            --n;
        else if (n < 0 && reached < other_ms)
            ++n;
    }
    return is_week_mark(p) ? n / 7 : n;
}

void icu_calendar::set_timezone(const std::string& tz)
{
    const UDate t = time_of(*cal_);
    pending_.clear();
    cal_->adoptTimeZone(create_time_zone(tz).release());
    UErrorCode status = U_ZERO_ERROR;
    cal_->setTime(t, status);
    check(status, "invalid time point");
    zone_ = tz;
}

std::string icu_calendar::get_timezone() const
{
    return zone_;
}

bool icu_calendar::same(const abstract_calendar* other) const
{
    const auto* o = dynamic_cast<const icu_calendar*>(other);
    if (o == nullptr)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    return std::strcmp(cal_->getType(), o->cal_->getType()) == 0 &&
           cal_->getFirstDayOfWeek(status) == o->cal_->getFirstDayOfWeek(status) &&
           cal_->getMinimalDaysInFirstWeek() == o->cal_->getMinimalDaysInFirstWeek() &&
           cal_->getTimeZone().hasSameRules(o->cal_->getTimeZone()) && U_SUCCESS(status);
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
