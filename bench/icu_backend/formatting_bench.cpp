// Numbers, currency, percentages and dates written through a stream imbued
// with an "icu" locale, against the same ICU call on a formatter made once
// (its UTF-8 text written to the same sink); and generating a whole "icu"
// locale against std::locale of the same name.
#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/manipulators.hpp>

#include <benchmark/benchmark.h>

#include <unicode/datefmt.h>
#include <unicode/numfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <ctime>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace hl = halyx::locale;
namespace as = halyx::locale::as;

namespace {

const char* const locale_name = "de_DE.UTF-8";

/// Discards what is written, through a small put area, so the sink costs
/// the same for every row.
class sink_buf : public std::streambuf {
public:
    sink_buf() { setp(buf_, buf_ + sizeof buf_); }

protected:
    // Starts again at the front of the 256 bytes when they are full, discarding what they held,
    // and then stores the character that did not fit.
    int overflow(int c) override
    {
        setp(buf_, buf_ + sizeof buf_);
        if (c != traits_type::eof())
            sputc(static_cast<char>(c));
        return traits_type::not_eof(c);
    }

private:
    char buf_[256];
};

std::locale icu_locale(const char* name)
{
    // The backend is chosen for all categories on a local manager, which is then handed to the
    // generator.
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select("icu", hl::cat_all);
    hl::generator gen(m);
    return gen(name);
}

/// Amounts and instants that vary, so that no row formats one value only.
std::vector<double> amounts()
{
    std::vector<double> v;
    // The values run from 1234.5 through 2469.01 to 79008.63, so both the whole part and the cents
    // change.
    for (int i = 0; i < 64; ++i)
        v.push_back(1234.5 * (i + 1) + i * 0.01);
    return v;
}

std::vector<std::time_t> instants()
{
    std::vector<std::time_t> v;
    // Each step is a week plus 3671 seconds, so the time of day moves along with the date. The sum
    // is computed in int: the last one is 1836114318, which still fits in 32 bits.
    for (int i = 0; i < 64; ++i)
        v.push_back(1797780645 + i * 86400 * 7 + i * 3671);
    return v;
}

void stream_row(benchmark::State& state, std::ios_base& (*mode)(std::ios_base&), bool timed)
{
    sink_buf buf;
    std::ostream out(&buf);
    out.imbue(icu_locale(locale_name));
    // The zone is set for number rows too, so all rows share one setup. The manipulators act on
    // the stream and are applied once, outside the timing.
    out << as::time_zone("Europe/Berlin") << mode;
    const std::vector<double> values = amounts();
    const std::vector<std::time_t> times = instants();
    std::size_t i = 0;
    for (auto _ : state) {
        // A time_t reaches the stream as a plain number. It is the mode set above that decides how
        // it is written, so timed has to agree with mode.
        if (timed)
            out << times[i++ % times.size()];
        else
            out << values[i++ % values.size()];
    }
}

// Counterpart of the number rows in stream_row: same values, same sink, but a formatter made once
// and called directly.
void peer_number_row(benchmark::State& state, UNumberFormatStyle style)
{
    sink_buf buf;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> f(icu::NumberFormat::createInstance(icu::Locale("de_DE"), style, status));
    const std::vector<double> values = amounts();
    std::size_t i = 0;
    std::string text;
    for (auto _ : state) {
        // Both format() and toUTF8String() append, so the UnicodeString is new in each pass and
        // text is cleared. Otherwise each pass would write all the earlier results again.
        icu::UnicodeString s;
        f->format(values[i++ % values.size()], s);
        text.clear();
        s.toUTF8String(text);
        buf.sputn(text.data(), static_cast<std::streamsize>(text.size()));
    }
}

void BM_icu_number(benchmark::State& state)
{
    stream_row(state, as::number, false);
}
void BM_peer_number(benchmark::State& state)
{
    peer_number_row(state, UNUM_DECIMAL);
}
void BM_icu_currency(benchmark::State& state)
{
    stream_row(state, as::currency, false);
}
void BM_peer_currency(benchmark::State& state)
{
    peer_number_row(state, UNUM_CURRENCY);
}
void BM_icu_percent(benchmark::State& state)
{
    stream_row(state, as::percent, false);
}
void BM_peer_percent(benchmark::State& state)
{
    peer_number_row(state, UNUM_PERCENT);
}
void BM_icu_date(benchmark::State& state)
{
    stream_row(state, as::date, true);
}
void BM_peer_date(benchmark::State& state)
{
    sink_buf buf;
    std::unique_ptr<icu::DateFormat> f(
        icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, icu::Locale("de_DE")));
    // The formatter takes ownership of the zone, which must not be deleted here.
    f->adoptTimeZone(icu::TimeZone::createTimeZone("Europe/Berlin"));
    const std::vector<std::time_t> times = instants();
    std::size_t i = 0;
    std::string text;
    for (auto _ : state) {
        icu::UnicodeString s;
        // UDate counts milliseconds since the epoch as a double, so 1797780645 seconds become
        // 1797780645000.
        f->format(static_cast<UDate>(times[i++ % times.size()]) * 1000.0, s);
        text.clear();
        s.toUTF8String(text);
        buf.sputn(text.data(), static_cast<std::streamsize>(text.size()));
    }
}

void BM_icu_generate(benchmark::State& state)
{
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select("icu", hl::cat_all);
    hl::generator gen(m);
    // With the cache on, repeated calls for one name could return the stored locale, and the loop
    // would time a lookup instead of a generation.
    gen.locale_cache_enabled(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(gen(locale_name));
}

void BM_peer_generate(benchmark::State& state)
{
    // The constructor throws std::runtime_error when the system does not have the named locale.
    for (auto _ : state)
        benchmark::DoNotOptimize(std::locale(locale_name));
}

// Rows run in the order they are registered, which puts each one next to its peer in the output.
BENCHMARK(BM_icu_number);
BENCHMARK(BM_peer_number);
BENCHMARK(BM_icu_currency);
BENCHMARK(BM_peer_currency);
BENCHMARK(BM_icu_percent);
BENCHMARK(BM_peer_percent);
BENCHMARK(BM_icu_date);
BENCHMARK(BM_peer_date);
BENCHMARK(BM_icu_generate);
BENCHMARK(BM_peer_generate);

} // namespace

BENCHMARK_MAIN();
