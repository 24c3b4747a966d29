// One day forward and reading the day of month, against the C library doing
// the same step; the instant goes back to the start every 4096 steps so that
// both sides cover the same eleven years.
#include <halyx/locale/date_time.hpp>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace hl = halyx::locale;
namespace period = halyx::locale::period;

namespace {

// Kept as a double for the date_time constructor and time(); the C rows cast it to time_t, which
// is exact because it is a whole number of seconds.
const double start_instant = 1704067200.0; // 2024-01-01 00:00:00 UTC
// 4096 days from 2024-01-01 lead to 2035-03-20, so leap years and, in the local rows, many clock
// changes are part of the walk.
const unsigned steps_before_reset = 4096;

const std::locale& calendar_locale()
{
    static const std::locale l = hl::util::install_gregorian_calendar(std::locale::classic(), "US");
    return l;
}

// Overwrites TZ for the whole process and has the C library read it again. Both local rows call it
// themselves, so either can run alone under a filter.
void use_berlin()
{
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
}

// The loop of both date_time rows, which differ only in the zone. The date moves on from one
// iteration to the next, so each step starts from the result of the previous one.
void step_date_time(benchmark::State& state, const char* zone)
{
    const hl::calendar cal(calendar_locale(), zone);
    hl::date_time d(start_instant, cal);
    unsigned i = 0;
    for (auto _ : state) {
        d += period::day(1);
        benchmark::DoNotOptimize(d.get(period::day()));
        if (++i == steps_before_reset) {
            i = 0;
            d.time(start_instant);
        }
    }
}

void BM_date_time_add_day_utc(benchmark::State& state)
{
    step_date_time(state, "GMT");
}
BENCHMARK(BM_date_time_add_day_utc);

void BM_peer_timegm_gmtime_r_add_day(benchmark::State& state)
{
    const std::time_t start = static_cast<std::time_t>(start_instant);
    std::tm tm;
    gmtime_r(&start, &tm);
    unsigned i = 0;
    for (auto _ : state) {
        tm.tm_mday += 1;
        // timegm accepts a day past the end of the month and normalizes it: 32 January becomes 1
        // February.
        std::time_t t = timegm(&tm);
        gmtime_r(&t, &tm);
        benchmark::DoNotOptimize(tm.tm_mday);
        if (++i == steps_before_reset) {
            i = 0;
            gmtime_r(&start, &tm);
        }
    }
}
BENCHMARK(BM_peer_timegm_gmtime_r_add_day);

void BM_date_time_add_day_local(benchmark::State& state)
{
    // Must come before step_date_time, which constructs its calendar from the zone settings in
    // force at that moment.
    use_berlin();
    step_date_time(state, "");
}
BENCHMARK(BM_date_time_add_day_local);

void BM_peer_mktime_localtime_r_add_day(benchmark::State& state)
{
    use_berlin();
    const std::time_t start = static_cast<std::time_t>(start_instant);
    std::tm tm;
    localtime_r(&start, &tm);
    unsigned i = 0;
    for (auto _ : state) {
        tm.tm_mday += 1;
        // Lets mktime work out whether summer time applies on the new day. With the flag left over
        // from 31 March 2024 at 01:00, still winter time, the step would land on 1 April at 02:00
        // instead of 01:00.
        tm.tm_isdst = -1;
        std::time_t t = std::mktime(&tm);
        localtime_r(&t, &tm);
        benchmark::DoNotOptimize(tm.tm_mday);
        if (++i == steps_before_reset) {
            i = 0;
            localtime_r(&start, &tm);
        }
    }
}
BENCHMARK(BM_peer_mktime_localtime_r_add_day);

// The two instants are 2024-01-01 03:00 and 2025-02-04 00:00, or 399 days and 21 hours apart. The
// three hours keep the span from being a whole number of days, so the incomplete last day has to
// be noticed.
void difference(benchmark::State& state, period::period_type unit)
{
    const hl::calendar cal(calendar_locale(), "GMT");
    const hl::date_time a(start_instant + 3 * 3600, cal);
    const hl::date_time b(start_instant + 400 * 86400.0, cal);
    for (auto _ : state)
        benchmark::DoNotOptimize(a.difference(b, unit));
}

void BM_date_time_difference_days(benchmark::State& state)
{
    difference(state, period::day());
}
BENCHMARK(BM_date_time_difference_days);

void BM_date_time_difference_months(benchmark::State& state)
{
    difference(state, period::month());
}
BENCHMARK(BM_date_time_difference_months);

// Whole days between the same two instants the C way: both broken down,
// the later moved back by the day count and compared.
void BM_peer_gmtime_r_timegm_difference_days(benchmark::State& state)
{
    std::time_t a = static_cast<std::time_t>(start_instant) + 3 * 3600;
    std::time_t b = static_cast<std::time_t>(start_instant) + 400 * 86400;
    for (auto _ : state) {
        // Hides the values of both instants from the optimizer, which could otherwise work with
        // them as constants.
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        std::tm ta, tb;
        gmtime_r(&a, &ta);
        gmtime_r(&b, &tb);
        // Starts one too high and corrects below. The span of 34,549,200 seconds divides to 399,
        // so days is 400; the earlier date moved on by 400 days is 2025-02-04 03:00, later than b,
        // and the count drops to 399.
        long days = (b - a) / 86400 + 1;
        ta.tm_mday += static_cast<int>(days);
        if (timegm(&ta) > b)
            --days;
        benchmark::DoNotOptimize(days);
        benchmark::DoNotOptimize(tb.tm_mday);
    }
}
BENCHMARK(BM_peer_gmtime_r_timegm_difference_days);

} // namespace

BENCHMARK_MAIN();
