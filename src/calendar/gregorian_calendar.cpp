/*
 * Keeps an instant together with its broken-down date and turns field edits into a new instant.
 * set_value and adjust_value edit pending_fields; normalize turns those into seconds, through
 * mktime for local time or through day arithmetic for a fixed offset, and commit stores the
 * instant and its fields as a pair. Reads use current_fields, so an edit made by set_value shows
 * only after normalize. Edits that would not fit an int field raise date_time_error.
 */
#include "calendar/gregorian_calendar.hpp"

#include "calendar/gregorian_tables.hpp"

#include "formatting/parse_tz.hpp"

#include <climits>
#include <cstdint>
#include <memory>

namespace halyx {
namespace locale {
namespace util {
namespace {

using namespace period::marks;

const char* const invalid_time_point = "halyx::locale::gregorian_calendar: invalid time point";
const char* const invalid_local_time = "halyx::locale::gregorian_calendar: invalid time";
const char* const invalid_utc_time = "halyx::locale::gregorian_calendar invalid time";

// Years 1 to max_year of either era (1 - year before the common era):
// tm_year holds each of them with room for the 1900 it is offset by.
constexpr std::int64_t max_year = std::int64_t(INT_MAX) - 1900;

/// Names the field (as its period mark is named) that a change would push
/// beyond what the engine holds.
const char* out_of_range_message(period_mark p)
{
    // Marks without a case of their own, mark_day among them, get the day message.
    switch (p) {
    case mark_era: return "halyx::locale::gregorian_calendar: era out of range";
    case mark_year:
    case mark_year_alias: return "halyx::locale::gregorian_calendar: year out of range";
    case mark_month: return "halyx::locale::gregorian_calendar: month out of range";
    case mark_day_of_year: return "halyx::locale::gregorian_calendar: day_of_year out of range";
    case mark_day_of_week: return "halyx::locale::gregorian_calendar: day_of_week out of range";
    case mark_day_of_week_in_month: return "halyx::locale::gregorian_calendar: day_of_week_in_month out of range";
    case mark_day_of_week_local: return "halyx::locale::gregorian_calendar: day_of_week_local out of range";
    case mark_hour: return "halyx::locale::gregorian_calendar: hour out of range";
    case mark_hour_12: return "halyx::locale::gregorian_calendar: hour_12 out of range";
    case mark_am_pm: return "halyx::locale::gregorian_calendar: am_pm out of range";
    case mark_minute: return "halyx::locale::gregorian_calendar: minute out of range";
    case mark_second: return "halyx::locale::gregorian_calendar: second out of range";
    case mark_week_of_year: return "halyx::locale::gregorian_calendar: week_of_year out of range";
    case mark_week_of_month: return "halyx::locale::gregorian_calendar: week_of_month out of range";
    default: return "halyx::locale::gregorian_calendar: day out of range";
    }
}

const char* const difference_out_of_range = "halyx::locale::gregorian_calendar: difference out of range";

// normalize builds the instant from 64-bit products and stores it in a time_t, which a narrower
// type would cut short.
static_assert(sizeof(std::time_t) == sizeof(std::int64_t), "time_t must be a 64-bit count of seconds");

// Every field change is computed in 64 bits (two ints and a small factor never
// overflow it) and only stored when the result fits the int field.
int to_int(std::int64_t v, const char* message)
{
    if (v < INT_MIN || v > INT_MAX)
        throw date_time_error(message);
    return static_cast<int>(v);
}

void add_to(int& field, std::int64_t delta, period_mark p)
{
    // to_int throws before the assignment, so a refused change leaves the field as it was.
    field = to_int(field + delta, out_of_range_message(p));
}

bool year_in_range(std::int64_t astronomical)
{
    // The lower bound is mirror_year(max_year), so both eras reach the same highest year number.
    return astronomical >= 1 - max_year && astronomical <= max_year;
}

// Instants whose year is beyond the range are refused when they are made,
// not when they are read.
bool year_fits(const std::tm& fields)
{
    return year_in_range(std::int64_t(fields.tm_year) + 1900);
}

/// Year 1 before the common era is year 0, 2 is -1, and back.
std::int64_t mirror_year(std::int64_t year)
{
    // The mapping is its own inverse: 1 gives 0 and 0 gives 1, 2000 gives -1999 and back.
    return 1 - year;
}

/// Breaks `t` down in the given zone; false when the C library cannot or the
/// year would not fit.
bool break_down(std::time_t t, bool local, int offset, std::tm& out)
{
    // The offset is added first, so that gmtime_r yields the wall-clock fields of the fixed zone.
    // For local time the offset is 0.
    std::time_t shifted;
    if (__builtin_add_overflow(t, static_cast<std::time_t>(offset), &shifted))
        return false;
    const std::tm* r = local ? localtime_r(&shifted, &out) : gmtime_r(&shifted, &out);
    return r != nullptr && year_fits(out);
}

// Counts the days from 1 January 1970 to the date itself, so two dates can be subtracted across
// year ends.
std::int64_t days_from_year_start(const std::tm& fields)
{
    return gregorian::days_from_1970(std::int64_t(fields.tm_year) + 1900) + fields.tm_yday;
}

} // namespace

gregorian_calendar::gregorian_calendar(const std::string& territory)
    : gregorian_calendar(territory_week_rule(territory))
{
}

gregorian_calendar::gregorian_calendar(const week_rule& weeks)
    : first_day(weeks.first_day),
      minimal_days(weeks.minimal_days),
      time_point(0),
      current_fields(),
      pending_fields(),
      normalized(true),
      is_local(true),
      tz_offset(0)
{
    // from_time reads is_local and tz_offset, so it can run only once the members are set. A new
    // engine shows the present moment in local time.
    from_time(std::time(nullptr));
}

gregorian_calendar* gregorian_calendar::clone() const
{
    // The copy carries pending edits along with the zone and week rule; the caller owns it.
    return new gregorian_calendar(*this);
}

// `fields` must be the breakdown of `t` in the engine's zone. Edits not yet normalized are
// overwritten.
void gregorian_calendar::commit(std::time_t t, const std::tm& fields)
{
    time_point = t;
    current_fields = fields;
    pending_fields = fields;
    normalized = true;
}

void gregorian_calendar::from_time(std::time_t t)
{
    // Filled outside the members, so a refused instant throws with the engine unchanged.
    std::tm fields;
    if (!break_down(t, is_local, tz_offset, fields))
        throw date_time_error(invalid_time_point);
    commit(t, fields);
}

void gregorian_calendar::normalize()
{
    if (normalized)
        return;
    // Works on a copy: if the date is refused, the old instant and the pending edits both stay,
    // and normalized remains false.
    std::tm fields = pending_fields;
    // A negative tm_isdst makes mktime work out whether daylight saving time applies to the new
    // date, instead of trusting the flag of the old one.
    fields.tm_isdst = -1;
    // mktime returns -1 both on failure and for the second before the 1970 epoch. Only success
    // fills in tm_wday, so a -1 left there tells the two apart.
    fields.tm_wday = -1;
    std::time_t t;
    if (is_local) {
        t = std::mktime(&fields);
        if (t == -1 && fields.tm_wday == -1)
            throw date_time_error(invalid_local_time);
        if (!year_fits(fields))
            throw date_time_error(invalid_local_time);
    }
    else {
        // Out-of-range fields simply count on. With int inputs the total
        // stays far below 2^63 (about 2^56 at most), so 64 bits cannot overflow.
        std::int64_t year = std::int64_t(fields.tm_year) + 1900;
        // days_from_1jan indexes a table by month, so the month must first come into 0..11, with
        // whole years carried: month 14 becomes month 2 of the next year.
        std::int64_t month = fields.tm_mon;
        if (month > 11) {
            year += month / 12;
            month %= 12;
        }
        else if (month < 0) {
            // k is the number of years to borrow, rounded up: month -1 gives 12 / 12 = 1 and month
            // 11, -12 gives 23 / 12 = 1 and month 0, -13 gives 24 / 12 = 2 and month 11.
            const std::int64_t k = (11 - month) / 12;
            year -= k;
            month += 12 * k;
        }
        const std::int64_t day = gregorian::days_from_1jan(gregorian::is_leap(year), static_cast<int>(month))
            + std::int64_t(fields.tm_mday) - 1;
        t = 86400 * (gregorian::days_from_1970(year) + day) + 3600 * std::int64_t(fields.tm_hour)
            + 60 * std::int64_t(fields.tm_min) + fields.tm_sec;
        // Reading the total back folds all excess values and supplies tm_wday and tm_yday, which
        // the arithmetic above does not set.
        if (gmtime_r(&t, &fields) == nullptr || !year_fits(fields))
            throw date_time_error(invalid_utc_time);
    }
    // In the fixed-offset case t counts the zone's wall clock as if it were UTC, so the offset
    // comes off again: with 3600, 10:00 on the clock is 09:00 UTC. mktime already returns the true
    // instant, and the offset is 0 there.
    std::time_t point;
    if (__builtin_sub_overflow(t, static_cast<std::time_t>(tz_offset), &point))
        throw date_time_error(is_local ? invalid_local_time : invalid_utc_time);
    commit(point, fields);
}

// Week 1 holds at least minimal_days days of its year; the days before it
// belong to the previous year's last week, and the days from the next
// year's week 1 on to that week.
int gregorian_calendar::first_week_start(int year_start_wday) const
{
    // The result is a day-of-year index (0 is 1 January) and may be negative. With Monday weeks
    // and a minimum of 4, a Thursday has local 3, leaves 4 days and starts week 1 at -3; a Friday
    // has local 4, leaves 3 days and starts it at 3, Monday 4 January.
    const int local = local_weekday(year_start_wday);
    return 7 - local >= minimal_days ? -local : 7 - local;
}

// Measures from this year's week 1 to the next year's. Both start on the first day of a week, so
// the division is exact: with Monday weeks and a minimum of 4, a 365-day year beginning on a
// Thursday gives (365 + 3 + 3) / 7 = 53.
int gregorian_calendar::weeks_in_year(std::int64_t year, int year_start_wday) const
{
    const int days = gregorian::is_leap(year) ? 366 : 365;
    const int next_start = first_week_start((year_start_wday + days) % 7);
    return (days + next_start - first_week_start(year_start_wday)) / 7;
}

int gregorian_calendar::week_of_year() const
{
    const std::tm& f = current_fields;
    const std::int64_t year = std::int64_t(f.tm_year) + 1900;
    // Counts back from today's weekday to that of 1 January. The remainder can be negative, hence
    // the + 7 and the second % 7.
    const int jan1 = ((f.tm_wday - f.tm_yday) % 7 + 7) % 7;
    const int start = first_week_start(jan1);
    if (f.tm_yday < start) {
        const int previous_days = gregorian::is_leap(year - 1) ? 366 : 365;
        return weeks_in_year(year - 1, ((jan1 - previous_days) % 7 + 7) % 7);
    }
    // With Monday weeks and a minimum of 4, Wednesday 31 December 2014 has tm_yday 364 and start
    // -2, so week is 366 / 7 + 1 = 53. That year has 52 weeks, so the day counts as week 1 of
    // 2015.
    const int week = (f.tm_yday - start) / 7 + 1;
    return week > weeks_in_year(year, jan1) ? 1 : week;
}

int gregorian_calendar::week_of_month(int day) const
{
    const int s = (local_weekday(current_fields.tm_wday) - current_fields.tm_mday + 700) % 7;
    const int u = day + s - (s >= 4 ? 7 : 0);
    return u < 0 ? 5 : u / 7 + 1;
}

int gregorian_calendar::get_value(period_mark p, value_type v) const
{
    // A setting of the engine rather than a field of the date, so it is answered whatever v asks
    // for, as 1 = Sunday .. 7 = Saturday.
    if (p == mark_first_day_of_week)
        return first_day + 1;
    if (v < value_absolute_minimum || v > value_absolute_maximum)
        return 0;
    const std::tm& f = current_fields;
    const int year = f.tm_year + 1900;
    const bool leap = gregorian::is_leap(year);
    if (v <= value_greatest_minimum) {
        switch (p) {
        case mark_era:
            return 0;
        case mark_year:
        case mark_year_alias:
        case mark_day:
        case mark_day_of_year:
        case mark_day_of_week:
        case mark_day_of_week_in_month:
        case mark_day_of_week_local:
        case mark_week_of_year:
        case mark_week_of_month:
            return 1;
        case mark_month:
        case mark_hour:
        case mark_hour_12:
        case mark_am_pm:
        case mark_minute:
        case mark_second:
            return 0;
        default:
            return 0;
        }
    }
    // Needs value_current and the three maximums to be consecutive in value_type, in the order of
    // pick's parameters; otherwise the index picks a wrong entry or leaves the array.
    const int which = v - value_current; // 0 current, 1 least max, 2 actual max, 3 absolute max
    const auto pick = [which](int current, int least, int actual, int absolute) {
        const int values[] = {current, least, actual, absolute};
        return values[which];
    };
    switch (p) {
    case mark_era:
        return pick(year < 1 ? 0 : 1, 1, 1, 1);
    case mark_year:
    case mark_year_alias: {
        const int top = static_cast<int>(max_year);
        // Year 0 reads as 1 and -1 as 2; mark_era tells the two eras apart.
        return pick(year < 1 ? static_cast<int>(mirror_year(year)) : year, top, top, top);
    }
    case mark_month:
        return pick(f.tm_mon, 11, 11, 11);
    case mark_day:
        return pick(f.tm_mday, 28, gregorian::days_in_month(leap, f.tm_mon), 31);
    case mark_day_of_year:
        return pick(f.tm_yday + 1, 365, leap ? 366 : 365, 366);
    case mark_day_of_week:
        return pick(f.tm_wday + 1, 7, 7, 7);
    case mark_day_of_week_in_month:
        // Counts blocks of seven days: 1..7 give 1 and 29..31 give 5. A February of 28 days has no
        // fifth block.
        return pick((f.tm_mday - 1) / 7 + 1, 4, (f.tm_mon == 1 && !leap) ? 4 : 5, 5);
    case mark_day_of_week_local:
        return pick(local_weekday(f.tm_wday) + 1, 7, 7, 7);
    case mark_hour:
        return pick(f.tm_hour, 23, 23, 23);
    case mark_hour_12:
        // Hours run 0..11 here, so noon and midnight both read as 0.
        return pick(f.tm_hour % 12, 11, 11, 11);
    case mark_am_pm:
        return pick(f.tm_hour > 11 ? 1 : 0, 1, 1, 1);
    case mark_minute:
        return pick(f.tm_min, 59, 59, 59);
    case mark_second:
        return pick(f.tm_sec, 59, 59, 59);
    case mark_week_of_year:
        return pick(week_of_year(), 52, weeks_in_year(year, ((f.tm_wday - f.tm_yday) % 7 + 7) % 7), 53);
    case mark_week_of_month:
        return pick(week_of_month(f.tm_mday), 4, week_of_month(gregorian::days_in_month(leap, f.tm_mon)), 5);
    default:
        return 0;
    }
}

void gregorian_calendar::set_value(period_mark p, int value)
{
    // Simple fields take the value as it is and leave any excess to normalize. Marks that depend
    // on the weekday or the day of the year become a shift of tm_mday.
    std::tm& f = pending_fields;
    switch (p) {
    case mark_era: {
        if (value != 0 && value != 1)
            throw date_time_error(out_of_range_message(p));
        const std::int64_t year = std::int64_t(f.tm_year) + 1900;
        // Mirrors the year only if the era really changes: era 0 turns 2000 into -1999, and
        // setting era 0 again leaves it there.
        if ((value == 0) != (year < 1))
            f.tm_year = to_int(mirror_year(year) - 1900, out_of_range_message(p));
        break;
    }
    case mark_year:
    case mark_year_alias: {
        // The year counts in the era of the date it is set on; in the
        // common era a year below 1 is astronomical (0 is 1 BC).
        const bool before_common_era = std::int64_t(f.tm_year) + 1900 < 1;
        const std::int64_t year = before_common_era ? mirror_year(value) : value;
        if (!year_in_range(year))
            throw date_time_error(out_of_range_message(p));
        f.tm_year = static_cast<int>(year - 1900);
        break;
    }
    case mark_month:
        f.tm_mon = value;
        break;
    case mark_day:
        f.tm_mday = value;
        break;
    case mark_day_of_year:
        // tm_yday is valid only after normalize, so earlier edits are resolved first. Day 60 set
        // on 15 January adds 60 - 1 - 14 = 45 to tm_mday, and January 60 later resolves to the
        // right date.
        normalize();
        add_to(f.tm_mday, std::int64_t(value) - 1 - f.tm_yday, p);
        break;
    case mark_day_of_week: {
        // Sunday is 1. Values below 1 fold into 1..7 (0 becomes 7, -1 becomes 6), and the weekday
        // then becomes a position in the week that starts on first_day. With Monday weeks Sunday
        // is position 7, so setting 1 on a Wednesday moves 7 - 1 - 2 = 4 days ahead, within the
        // same week.
        std::int64_t v = value;
        if (v < 1)
            v = v % 7 + 7;
        const std::int64_t local = ((v - 1 - first_day) % 7 + 7) % 7 + 1;
        normalize();
        add_to(f.tm_mday, local - 1 - local_weekday(f.tm_wday), p);
        break;
    }
    case mark_day_of_week_local:
        normalize();
        add_to(f.tm_mday, std::int64_t(value) - 1 - local_weekday(f.tm_wday), p);
        break;
    case mark_day_of_week_in_month:
    case mark_week_of_year:
    case mark_week_of_month:
        // get_value reads current_fields, so pending edits must be resolved before the distance is
        // taken. The shift is in whole weeks and keeps the weekday: week 10 to 12 adds 14 days.
        normalize();
        add_to(f.tm_mday, 7 * (std::int64_t(value) - get_value(p, value_current)), p);
        break;
    case mark_hour:
        f.tm_hour = value;
        break;
    case mark_hour_12:
        // Keeps the half of the day: hour 15 with value 4 gives 12 + 4 = 16.
        f.tm_hour = to_int(std::int64_t(f.tm_hour / 12) * 12 + value, out_of_range_message(p));
        break;
    case mark_am_pm:
        // Keeps the hour within its half: hour 15 with value 0 gives 3.
        f.tm_hour = to_int(f.tm_hour % 12 + 12 * std::int64_t(value), out_of_range_message(p));
        break;
    case mark_minute:
        f.tm_min = value;
        break;
    case mark_second:
        f.tm_sec = value;
        break;
    default:
        // Nothing was edited for these marks, so normalized must keep its state.
        return;
    }
    normalized = false;
}

void gregorian_calendar::set_time(const posix_time& p)
{
    // The engine counts whole seconds, so the nanoseconds of p are dropped.
    from_time(static_cast<std::time_t>(p.seconds));
}

posix_time gregorian_calendar::get_time() const
{
    posix_time r;
    r.seconds = time_point;
    r.nanoseconds = 0;
    return r;
}

void gregorian_calendar::set_option(calendar_option_type opt, int /*v*/)
{
    switch (opt) {
    case is_dst:
        throw date_time_error("is_dst is not settable options for calendar");
    case is_gregorian:
        throw date_time_error("is_gregorian is not settable options for calendar");
    }
}

int gregorian_calendar::get_option(calendar_option_type opt) const
{
    switch (opt) {
    case is_gregorian:
        return 1;
    case is_dst:
        // A negative tm_isdst, meaning unknown, also reads as 0.
        return current_fields.tm_isdst == 1 ? 1 : 0;
    }
    return 0;
}

void gregorian_calendar::adjust_value(period_mark p, update_type u, int n)
{
    // Carrying lets the excess run into the larger fields, while wrapping stays within the field's
    // actual range. Both normalize before returning, so the new value can be read at once.
    if (u == update_carry) {
        std::tm& f = pending_fields;
        switch (p) {
        case mark_year:
        case mark_year_alias:
            // tm_year counts astronomical years, so a step passes from 1 BC straight to year 1.
            add_to(f.tm_year, n, p);
            break;
        case mark_month:
            add_to(f.tm_mon, n, p);
            break;
        case mark_day:
        case mark_day_of_year:
        case mark_day_of_week:
        case mark_day_of_week_local:
            add_to(f.tm_mday, n, p);
            break;
        case mark_day_of_week_in_month:
        case mark_week_of_year:
        case mark_week_of_month:
            add_to(f.tm_mday, 7 * std::int64_t(n), p);
            break;
        case mark_hour:
        case mark_hour_12:
            add_to(f.tm_hour, n, p);
            break;
        case mark_am_pm:
            add_to(f.tm_hour, 12 * std::int64_t(n), p);
            break;
        case mark_minute:
            add_to(f.tm_min, n, p);
            break;
        case mark_second:
            add_to(f.tm_sec, n, p);
            break;
        default:
            break;
        }
        normalized = false;
        normalize();
    }
    else if (u == update_wrap) {
        const std::int64_t min = get_value(p, value_actual_minimum);
        const std::int64_t max = get_value(p, value_actual_maximum);
        if (max < min)
            return;
        const std::int64_t range = max - min + 1;
        const std::int64_t cur = get_value(p, value_current);
        // Enough whole ranges are added to keep the left side of % from going negative. Hour 2
        // moved by -5 has range 24 and extra 24, and (-5 - 0 + 2 + 24) % 24 = 21.
        const std::int64_t extra = n < 0 ? (-std::int64_t(n) / range + 1) * range : 0;
        set_value(p, to_int((n - min + cur + extra) % range + min, out_of_range_message(p)));
        normalize();
    }
}

// Counts whole units from this date to the other, positive when the other is later and rounded
// toward zero.
int gregorian_calendar::difference(const abstract_calendar* other_engine, period_mark p) const
{
    if (other_engine == nullptr)
        throw date_time_error("halyx::locale::gregorian_calendar: no calendar to compare with");
    std::unique_ptr<gregorian_calendar> stand_in;
    const gregorian_calendar* other = dynamic_cast<const gregorian_calendar*>(other_engine);
    if (other == nullptr) {
        // A calendar of another class is compared through a copy of this engine set to its
        // instant, which gives both sides the same zone and week rule.
        stand_in.reset(clone());
        stand_in->set_time(other_engine->get_time());
        other = stand_in.get();
    }
    const std::tm& a = current_fields;
    const std::tm& b = other->current_fields;
    std::int64_t n = 0;
    period_mark unit = mark_invalid;
    switch (p) {
    case mark_year:
    case mark_year_alias:
        n = std::int64_t(b.tm_year) - a.tm_year;
        unit = mark_year;
        break;
    case mark_month:
        n = 12 * (std::int64_t(b.tm_year) - a.tm_year) + b.tm_mon - a.tm_mon;
        unit = mark_month;
        break;
    case mark_day:
    case mark_day_of_year:
    case mark_day_of_week:
    case mark_day_of_week_local:
    case mark_day_of_week_in_month:
    case mark_week_of_year:
    case mark_week_of_month:
        // Week marks are counted in days too, and divided by 7 only after the correction below.
        n = days_from_year_start(b) - days_from_year_start(a);
        unit = mark_day;
        break;
    case mark_hour:
    case mark_hour_12:
        // Hours and smaller units have a fixed length, so they come from elapsed seconds and need
        // no correction.
        return to_int((other->time_point - time_point) / 3600, difference_out_of_range);
    case mark_am_pm:
        return to_int((other->time_point - time_point) / 43200, difference_out_of_range);
    case mark_minute:
        return to_int((other->time_point - time_point) / 60, difference_out_of_range);
    case mark_second:
        return to_int(other->time_point - time_point, difference_out_of_range);
    default:
        return 0;
    }
    int whole = to_int(n, difference_out_of_range);
    if (whole != 0) {
        // The field difference ignores the smaller fields and can go one unit too far. From 15
        // January to 14 March the months differ by 2, but two months on is 15 March, past the
        // target, so the result is 1.
        gregorian_calendar moved(*this);
        moved.adjust_value(unit, update_carry, whole);
        if (whole > 0 && moved.time_point > other->time_point)
            --whole;
        else if (whole < 0 && moved.time_point < other->time_point)
            ++whole;
    }
    switch (p) {
    case mark_day_of_week_in_month:
    case mark_week_of_year:
    case mark_week_of_month:
        return whole / 7;
    default:
        return whole;
    }
}

void gregorian_calendar::set_timezone(const std::string& tz)
{
    // Work on copies so that a zone in which the instant cannot be shown
    // leaves the engine as it was.
    const bool local = tz.empty();
    // The offset must be 0 for local time, because normalize subtracts it in both modes.
    const int offset = local ? 0 : util::parse_tz(tz);
    std::tm fields;
    if (!break_down(time_point, local, offset, fields))
        throw date_time_error(invalid_time_point);
    // Copying may throw, so it comes before the first member changes; the swap at the end cannot.
    std::string name = tz;
    is_local = local;
    tz_offset = offset;
    commit(time_point, fields);
    time_zone_name.swap(name);
}

std::string gregorian_calendar::get_timezone() const
{
    return time_zone_name;
}

bool gregorian_calendar::same(const abstract_calendar* other) const
{
    // Neither the instant nor the zone's name is compared, so two names with one offset count as
    // the same. A null pointer or another class gives false.
    const gregorian_calendar* g = dynamic_cast<const gregorian_calendar*>(other);
    return g != nullptr && g->tz_offset == tz_offset && g->is_local == is_local && g->first_day == first_day
        && g->minimal_days == minimal_days;
}

} // namespace util
} // namespace locale
} // namespace halyx
