/*
 * Implements date_time as a thin owner of one calendar engine, which holds the instant and does
 * the field arithmetic. Constructors get an engine from the global locale and zone or clone one
 * from a calendar or another date_time, then set a time or apply fields. Instants pass in and out
 * as posix_time: whole seconds rounded down plus nanoseconds counted forward. The conversions to
 * and from double, ratio ticks and chrono time points all keep that form and throw date_time_error
 * when the value does not fit.
 */
#include <halyx/locale/date_time.hpp>

#include <halyx/locale/time_zone.hpp>

#include "calendar/engine_of.hpp"

#include <cmath>

namespace halyx {
namespace locale {
namespace {

using engine_ptr = std::unique_ptr<abstract_calendar>;

// Rounds down so that the nanoseconds are never negative: -1.25 gives seconds -2 and nanoseconds
// 750000000.
posix_time to_posix_time(double t)
{
    // NaN and the infinities have no integer value, and casting them would be undefined behaviour.
    if (!std::isfinite(t))
        throw date_time_error("halyx::locale::date_time: time is not a finite number");
    const double whole = std::floor(t);
    // 2^63 is exact as a double; anything at or beyond it has no int64 value.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        throw date_time_error("halyx::locale::date_time: time out of range");
    posix_time p;
    p.seconds = static_cast<std::int64_t>(whole);
    double ns = (t - whole) * 1e9;
    if (ns < 0)
        ns = 0;
    // The subtraction can round up to a full second: for t = -1e-20, whole is -1 and t - whole is
    // 1.0, giving 1e9, which is cut to 999999999.
    if (ns > 999999999)
        ns = 999999999;
    p.nanoseconds = static_cast<std::uint32_t>(ns);
    return p;
}

// INT_MIN has no positive counterpart in int, so negating it would overflow.
int negated(int n)
{
    if (n == INT_MIN)
        throw date_time_error("halyx::locale::date_time: amount out of range");
    return -n;
}

// Sets the fields in the order of the set and normalizes once at the end, so the engine is not
// asked to settle a half-entered date. Fields that the set does not name are not written.
void apply(abstract_calendar& e, const date_time_period_set& s)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        e.set_value(s[i].type.mark(), s[i].value);
    e.normalize();
}

void move(abstract_calendar& e, const date_time_period& p, abstract_calendar::update_type u, bool backwards)
{
    e.adjust_value(p.type.mark(), u, backwards ? negated(p.value) : p.value);
}

// Each period is a separate adjustment made on the result of the one before, so the order of the
// set can affect the outcome, for example with a month and a day.
void move(abstract_calendar& e, const date_time_period_set& s, abstract_calendar::update_type u, bool backwards)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        move(e, s[i], u, backwards);
}

// Nanoseconds decide only between equal seconds. This also holds before the epoch, because they
// count forward from the rounded-down second.
int compare(const posix_time& a, const posix_time& b)
{
    if (a.seconds != b.seconds)
        return a.seconds < b.seconds ? -1 : 1;
    if (a.nanoseconds != b.nanoseconds)
        return a.nanoseconds < b.nanoseconds ? -1 : 1;
    return 0;
}

} // namespace

// No time is set here, so the engine keeps the one it was created with.
date_time::date_time() : impl_(impl::engine_of(std::locale(), time_zone::global())) {}

date_time::date_time(double t) : date_time()
{
    impl_->set_time(to_posix_time(t));
}

// Works on a clone, so cal keeps its own engine state.
date_time::date_time(double t, const calendar& cal) : impl_(cal.impl_->clone())
{
    impl_->set_time(to_posix_time(t));
}

date_time::date_time(const calendar& cal) : impl_(cal.impl_->clone()) {}

date_time::date_time(const date_time_period_set& s) : date_time()
{
    apply(*impl_, s);
}

date_time::date_time(const date_time_period_set& s, const calendar& cal) : impl_(cal.impl_->clone())
{
    apply(*impl_, s);
}

date_time::date_time(const date_time& other) : impl_(other.impl_->clone()) {}

date_time::date_time(const date_time& other, const date_time_period_set& s) : impl_(other.impl_->clone())
{
    apply(*impl_, s);
}

date_time& date_time::operator=(const date_time& other)
{
    if (this != &other) {
        // The clone is made first, so if it throws, the old engine stays in place.
        engine_ptr engine(other.impl_->clone());
        impl_ = std::move(engine);
    }
    return *this;
}

// Changes the named fields of the date already held, using the same engine.
date_time& date_time::operator=(const date_time_period_set& s)
{
    apply(*impl_, s);
    return *this;
}

date_time::~date_time() = default;

void date_time::swap(date_time& other)
{
    // Exchanges the owning pointers only; no engine is cloned.
    impl_.swap(other.impl_);
}

void date_time::set(period::period_type f, int v)
{
    impl_->set_value(f.mark(), v);
    impl_->normalize();
}

int date_time::get(period::period_type f) const
{
    return impl_->get_value(f.mark(), abstract_calendar::value_current);
}

// Defines the binary and compound forms of one operator, for a single period and for a set. The
// binary forms move a copy and leave *this alone; the compound forms move the engine of *this.
#define HALYX_LOCALE_DATE_TIME_ARITHMETIC(op, update, backwards)                   \
    date_time date_time::operator op(const date_time_period& p) const              \
    {                                                                              \
        date_time r(*this);                                                        \
        move(*r.impl_, p, abstract_calendar::update, backwards);                   \
        return r;                                                                  \
    }                                                                              \
    date_time& date_time::operator op##=(const date_time_period& p)                \
    {                                                                              \
        move(*impl_, p, abstract_calendar::update, backwards);                     \
        return *this;                                                              \
    }                                                                              \
    date_time date_time::operator op(const date_time_period_set& s) const          \
    {                                                                              \
        date_time r(*this);                                                        \
        move(*r.impl_, s, abstract_calendar::update, backwards);                   \
        return r;                                                                  \
    }                                                                              \
    date_time& date_time::operator op##=(const date_time_period_set& s)            \
    {                                                                              \
        move(*impl_, s, abstract_calendar::update, backwards);                     \
        return *this;                                                              \
    }

// The first operator of each pair moves forwards and the second backwards by negating the amount,
// so subtracting INT_MIN throws. The pairs differ only in the update type given to the engine.
HALYX_LOCALE_DATE_TIME_ARITHMETIC(+, update_carry, false)
HALYX_LOCALE_DATE_TIME_ARITHMETIC(-, update_carry, true)
HALYX_LOCALE_DATE_TIME_ARITHMETIC(<<, update_wrap, false)
HALYX_LOCALE_DATE_TIME_ARITHMETIC(>>, update_wrap, true)

#undef HALYX_LOCALE_DATE_TIME_ARITHMETIC

namespace impl {

// Dividing before multiplying keeps the intermediate products small. With count 7 and a ratio of
// 2/3, whole is 2 and rest 1, so seconds are 4, the fraction is 2 of 3 and the nanoseconds are
// 666666666.
posix_time to_posix_time(std::intmax_t count, std::intmax_t num, std::intmax_t den)
{
    // std::ratio keeps num and den positive and reduced. Seconds are
    // count * num / den rounded down; the remainder gives the nanoseconds.
    std::intmax_t whole = count / den;
    std::intmax_t rest = count % den;
    // Integer division truncates toward zero, so negative counts need a step down: -1500 at 1/1000
    // gives -1 and -500, corrected to -2 and 500, hence 500000000 nanoseconds.
    if (rest < 0) {
        whole -= 1;
        rest += den;
    }
    std::intmax_t rest_scaled = 0;
    std::int64_t seconds = 0;
    if (__builtin_mul_overflow(whole, num, &seconds) || __builtin_mul_overflow(rest, num, &rest_scaled)
        || __builtin_add_overflow(seconds, rest_scaled / den, &seconds))
        throw date_time_error("halyx::locale::date_time: time out of range");
    const std::intmax_t fraction = rest_scaled % den;
    std::intmax_t ns = 0;
    // With den at 10^12, a fraction of 5 * 10^11 times 10^9 exceeds 64 bits. The long double path
    // then replaces the wrapped ns, and the clamp below catches any rounding up to a full second.
    if (__builtin_mul_overflow(fraction, std::intmax_t(1000000000), &ns))
        ns = static_cast<std::intmax_t>(static_cast<long double>(fraction) * 1e9L / static_cast<long double>(den));
    else
        ns /= den;
    posix_time p;
    p.seconds = seconds;
    p.nanoseconds = static_cast<std::uint32_t>(ns < 0 ? 0 : ns > 999999999 ? 999999999 : ns);
    return p;
}

} // namespace impl

namespace {

/// `p` in ticks of Duration, a whole fraction of a second.
template<typename Duration>
std::chrono::time_point<std::chrono::system_clock, Duration> to_system_clock(const posix_time& p)
{
    using period = typename Duration::period;
    // Both divisions by den below rely on this: microseconds give exactly 1000 nanoseconds per
    // tick, while minutes, with num 60, are rejected.
    static_assert(period::num == 1 && 1000000000 % period::den == 0, "ticks of a whole fraction of a second");
    typename Duration::rep ticks = 0;
    // In milliseconds, seconds -2 with 500000000 nanoseconds become -2000 + 500 = -1500 ticks.
    // Nanoseconds short of a full tick are dropped, which rounds toward the earlier time, before
    // the epoch too.
    if (__builtin_mul_overflow(p.seconds, period::den, &ticks)
        || __builtin_add_overflow(ticks, p.nanoseconds / (1000000000 / period::den), &ticks))
        throw date_time_error("halyx::locale::date_time: time out of range of the time point");
    return std::chrono::time_point<std::chrono::system_clock, Duration>(Duration(ticks));
}

} // namespace

std::chrono::system_clock::time_point date_time::to_time_point() const
{
    // The finer the clock's tick, the shorter its range, so this can throw for dates that
    // to_sys_seconds still represents.
    return to_system_clock<std::chrono::system_clock::duration>(impl_->get_time());
}

std::chrono::time_point<std::chrono::system_clock, std::chrono::seconds> date_time::to_sys_seconds() const
{
    // One tick is a full second here, so the nanoseconds contribute 0 and the result is the second
    // rounded down.
    return to_system_clock<std::chrono::seconds>(impl_->get_time());
}

void date_time::set_time(const posix_time& p)
{
    impl_->set_time(p);
}

double date_time::time() const
{
    const posix_time p = impl_->get_time();
    // A double near 1.7e9 seconds has steps of about 2.4e-7, so single nanoseconds are lost and a
    // round trip through double may not compare equal.
    return static_cast<double>(p.seconds) + static_cast<double>(p.nanoseconds) * 1e-9;
}

void date_time::time(double t)
{
    impl_->set_time(to_posix_time(t));
}

bool date_time::operator==(const date_time& other) const
{
    // Compares instants only, so two values with different zones or calendars are equal when they
    // denote the same moment.
    return compare(impl_->get_time(), other.impl_->get_time()) == 0;
}

bool date_time::operator!=(const date_time& other) const
{
    return compare(impl_->get_time(), other.impl_->get_time()) != 0;
}

bool date_time::operator<(const date_time& other) const
{
    return compare(impl_->get_time(), other.impl_->get_time()) < 0;
}

bool date_time::operator<=(const date_time& other) const
{
    return compare(impl_->get_time(), other.impl_->get_time()) <= 0;
}

bool date_time::operator>(const date_time& other) const
{
    return compare(impl_->get_time(), other.impl_->get_time()) > 0;
}

bool date_time::operator>=(const date_time& other) const
{
    return compare(impl_->get_time(), other.impl_->get_time()) >= 0;
}

int date_time::difference(const date_time& other, period::period_type f) const
{
    // The engine does the counting, since the length of a unit such as a month depends on the
    // calendar.
    return impl_->difference(other.impl_.get(), f.mark());
}

int date_time::minimum(period::period_type f) const
{
    return impl_->get_value(f.mark(), abstract_calendar::value_actual_minimum);
}

// The actual maximum can depend on the date held, as the last day of a month does.
int date_time::maximum(period::period_type f) const
{
    return impl_->get_value(f.mark(), abstract_calendar::value_actual_maximum);
}

bool date_time::is_in_daylight_saving_time() const
{
    return impl_->get_option(abstract_calendar::is_dst) != 0;
}

} // namespace locale
} // namespace halyx
