// Number, currency and date output through the "std" backend, the "posix"
// backend and, as the peer, the standard library's own facets of the same
// named locale.
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <benchmark/benchmark.h>

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

namespace hl = halyx::locale;

namespace {

// Formats one fixed value repeatedly into a string stream and compares the cost between two
// library backends and the standard facets. The library rows share one routine, which checks the
// output before timing it; the standard rows carry their own loops, since they need different
// stream calls for money and dates. All rows clear the stream and read its text back on each pass,
// so that overhead is common to them.
const char* const locale_name = "de_DE.UTF-8";
const double number = 1234567.891;
const double amount = 1234.56;
const std::time_t when = 1700000000;

std::locale generated(const char* backend)
{
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select(backend);
    hl::generator gen(m);
    return gen(locale_name);
}

// The display flag decides what the double means: a number, an amount, or seconds since the epoch
// for a date.
void run(benchmark::State& state, const std::locale& l, std::uint64_t display, double value)
{
    std::ostringstream os;
    os.imbue(l);
    os << std::fixed << std::setprecision(2);
    hl::ios_info::get(os).display_flags(display);
    hl::ios_info::get(os).time_zone("GMT");
    os << value;
    // A locale without the library's facets would write classic numbers.
    std::ostringstream plain;
    plain << std::fixed << std::setprecision(2) << value;
    // For the number, the plain text is 1234567.89, while German formatting would give
    // 1.234.567,89. Marking the row as skipped here also keeps the loop below from running.
    if (os.str().empty() || os.str() == plain.str())
        state.SkipWithError("the generated locale does not format");
    for (auto _ : state) {
        // Empties the text but keeps locale, precision and display flags, so setup is not
        // repeated.
        os.str(std::string());
        os << value;
        benchmark::DoNotOptimize(os.str().size());
    }
}

void BM_std_number(benchmark::State& state)
{
    run(state, generated("std"), hl::display_number, number);
}
void BM_posix_number(benchmark::State& state)
{
    run(state, generated("posix"), hl::display_number, number);
}
void BM_peer_libstdcxx_number(benchmark::State& state)
{
    std::ostringstream os;
    os.imbue(std::locale(locale_name));
    os << std::fixed << std::setprecision(2);
    for (auto _ : state) {
        os.str(std::string());
        os << number;
        benchmark::DoNotOptimize(os.str().size());
    }
}

void BM_std_currency(benchmark::State& state)
{
    run(state, generated("std"), hl::display_currency, amount);
}
void BM_posix_currency(benchmark::State& state)
{
    run(state, generated("posix"), hl::display_currency, amount);
}
void BM_peer_libstdcxx_currency(benchmark::State& state)
{
    std::ostringstream os;
    os.imbue(std::locale(locale_name));
    os << std::showbase;
    for (auto _ : state) {
        os.str(std::string());
        // put_money expects the smallest currency unit, so 1234.56 is passed as 123456 cents;
        // showbase above adds the currency symbol.
        os << std::put_money(static_cast<long double>(amount) * 100);
        benchmark::DoNotOptimize(os.str().size());
    }
}

void BM_std_date(benchmark::State& state)
{
    // The conversion is exact, as a double holds whole numbers up to 2^53.
    run(state, generated("std"), hl::display_date, static_cast<double>(when));
}
void BM_posix_date(benchmark::State& state)
{
    run(state, generated("posix"), hl::display_date, static_cast<double>(when));
}
void BM_peer_libstdcxx_date(benchmark::State& state)
{
    std::ostringstream os;
    os.imbue(std::locale(locale_name));
    for (auto _ : state) {
        os.str(std::string());
        std::tm t{};
        // Broken down inside the loop because the library rows also start from raw seconds on each
        // pass.
        gmtime_r(&when, &t);
        os << std::put_time(&t, "%x");
        benchmark::DoNotOptimize(os.str().size());
    }
}

} // namespace

BENCHMARK(BM_std_number);
BENCHMARK(BM_posix_number);
BENCHMARK(BM_peer_libstdcxx_number);
BENCHMARK(BM_std_currency);
BENCHMARK(BM_posix_currency);
BENCHMARK(BM_peer_libstdcxx_currency);
BENCHMARK(BM_std_date);
BENCHMARK(BM_posix_date);
BENCHMARK(BM_peer_libstdcxx_date);

BENCHMARK_MAIN();
