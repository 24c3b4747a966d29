// Locale numbers and currency input through generated (posix) locales:
// - number output in locales whose separators take more than one byte
//   (fr_FR.UTF-8: U+202F) against the same output in de_DE.UTF-8 ('.'), and
//   both against printf's %'ld under uselocale;
// - as::number with std::fixed and three fraction digits through the posix
//   backend against printf's %'.3f (and %'ld for a long) under uselocale,
//   on the same values;
// - currency input against std::money_get of the same named locale.
#include <halyx/locale/generator.hpp>
#include <halyx/locale/manipulators.hpp>

#include <benchmark/benchmark.h>

#include <halyx/locale/localization_backend.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <random>
#include <istream>
#include <locale.h>
#include <locale>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace hl = halyx::locale;
namespace as = halyx::locale::as;

namespace {

/// Discards what is written, through a small put area.
class sink_buf : public std::streambuf {
public:
    sink_buf() { setp(buf_, buf_ + sizeof buf_); }

protected:
    // Called when the 256 bytes are used up. Resetting the put area drops them, and the sputc
    // below then has room, so it cannot come back here. Returning a value other than eof keeps the
    // stream from setting badbit.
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

/// Reads the same text again after each rewind.
class replay_buf : public std::streambuf {
public:
    // The get area points into text_, so rewind() must wait until the member is built, and the
    // string must not be changed afterwards.
    explicit replay_buf(std::string text) : text_(std::move(text)) { rewind(); }
    void rewind() { setg(&text_[0], &text_[0], &text_[0] + text_.size()); }

private:
    std::string text_;
};

// Gets one value per repetition and keeps the smallest: 1.3, 1.1 and 1.2 give 1.1. The vector must
// not be empty, since the iterator is dereferenced unchecked.
double fastest(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

std::locale generated(const char* name)
{
    // One generator serves all the rows that come through here. No backend is selected for it,
    // unlike in generated_posix().
    static hl::generator gen;
    return gen(name);
}

template<typename Value>
void write_numbers(benchmark::State& state, const char* name, Value first)
{
    sink_buf sink;
    std::ostream out(&sink);
    out.imbue(generated(name));
    out << as::number;
    Value v = first;
    for (auto _ : state) {
        out << v;
        // Adding 1 makes each output differ from the one before. The fraction of 1234567.125 is
        // exact in binary, so it stays .125 as the value grows.
        v += 1;
    }
}

void BM_number_long(benchmark::State& state, const char* name)
{
    write_numbers(state, name, 1234567L);
}
BENCHMARK_CAPTURE(BM_number_long, de_DE, "de_DE.UTF-8")->ComputeStatistics("min", fastest);
BENCHMARK_CAPTURE(BM_number_long, fr_FR, "fr_FR.UTF-8")->ComputeStatistics("min", fastest);

void BM_number_double(benchmark::State& state, const char* name)
{
    write_numbers(state, name, 1234567.125);
}
BENCHMARK_CAPTURE(BM_number_double, de_DE, "de_DE.UTF-8")->ComputeStatistics("min", fastest);
BENCHMARK_CAPTURE(BM_number_double, fr_FR, "fr_FR.UTF-8")->ComputeStatistics("min", fastest);

// The format comes as an argument: %' is POSIX, not ISO C++.
void BM_peer_printf_long(benchmark::State& state, const char* name, const char* format)
{
    const locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (l == static_cast<locale_t>(0))
        throw std::runtime_error(std::string("locale not available: ") + name);
    // uselocale changes the calling thread only and returns what was set before. That has to be
    // put back before freelocale, because a locale still in use must not be freed.
    const locale_t old = uselocale(l);
    sink_buf sink;
    long v = 1234567;
    for (auto _ : state) {
        char buf[64];
        // The returned length is passed on to sputn, so the text has to fit in buf. The first
        // value takes 9 bytes as 1.234.567 and 13 with two three-byte separators.
        const int n = std::snprintf(buf, sizeof buf, format, v++);
        sink.sputn(buf, n);
    }
    uselocale(old);
    freelocale(l);
}
BENCHMARK_CAPTURE(BM_peer_printf_long, de_DE, "de_DE.UTF-8", "%'ld")->ComputeStatistics("min", fastest);
BENCHMARK_CAPTURE(BM_peer_printf_long, fr_FR, "fr_FR.UTF-8", "%'ld")->ComputeStatistics("min", fastest);

std::locale generated_posix(const char* name)
{
    hl::localization_backend_manager manager = hl::localization_backend_manager::global();
    manager.select("posix");
    // Built from the manager of the first call and kept. Later calls still make a manager, but it
    // has no effect on this generator.
    static hl::generator gen(manager);
    return gen(name);
}

/// Amounts of every size from 0.001 to ten million, their fractions not
/// all three digits long; the same for every row.
const std::vector<double>& amounts()
{
    static const std::vector<double> values = [] {
        std::mt19937_64 random(28);
        // Drawing the exponent rather than the amount gives each power of ten the same share. A
        // plain uniform draw up to ten million would almost never give an amount below 1. An
        // exponent of 2.5 becomes about 316.228.
        std::uniform_real_distribution<double> exponent(-3, 7);
        std::vector<double> v(1024);
        for (double& x : v)
            x = std::pow(10.0, exponent(random));
        return v;
    }();
    return values;
}

const std::vector<long>& counts()
{
    static const std::vector<long> values = [] {
        std::vector<long> v;
        // Scaling by 1000 gives a long about as many digits as its amount has with three decimals:
        // 316.2277 becomes 316227, the rest being cut off. The largest values come near 10^10,
        // which needs a 64-bit long.
        for (const double x : amounts())
            v.push_back(static_cast<long>(x * 1000));
        return v;
    }();
    return values;
}

template<typename Value>
void write_fixed3(benchmark::State& state, const char* name, const std::vector<Value>& values)
{
    sink_buf sink;
    std::ostream out(&sink);
    out.imbue(generated_posix(name));
    // These settings stay on the stream, so setting them once keeps them out of the timed loop.
    out << as::number << std::fixed << std::setprecision(3);
    std::size_t i = 0;
    for (auto _ : state) {
        out << values[i];
        // Wraps from the last value to the first, so values must not be empty.
        i = (i + 1) % values.size();
    }
}

void BM_number_fixed3_double(benchmark::State& state, const char* name)
{
    write_fixed3(state, name, amounts());
}
BENCHMARK_CAPTURE(BM_number_fixed3_double, de_DE, "de_DE.UTF-8")->ComputeStatistics("min", fastest);

void BM_number_fixed3_long(benchmark::State& state, const char* name)
{
    write_fixed3(state, name, counts());
}
BENCHMARK_CAPTURE(BM_number_fixed3_long, de_DE, "de_DE.UTF-8")->ComputeStatistics("min", fastest);

// The same locale switch as in BM_peer_printf_long, but stepping through a list in the order
// write_fixed3 uses, so both rows format the same values. The argument type must match the
// conversion in format: %'.3f for double, %'ld for long.
template<typename Value>
void printf_values(benchmark::State& state, const char* name, const char* format, const std::vector<Value>& values)
{
    const locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (l == static_cast<locale_t>(0))
        throw std::runtime_error(std::string("locale not available: ") + name);
    const locale_t old = uselocale(l);
    sink_buf sink;
    std::size_t i = 0;
    for (auto _ : state) {
        char buf[64];
        // The longest amounts, such as 9.999.999,999, take 13 bytes in de_DE, well within buf.
        const int n = std::snprintf(buf, sizeof buf, format, values[i]);
        sink.sputn(buf, n);
        i = (i + 1) % values.size();
    }
    uselocale(old);
    freelocale(l);
}

void BM_peer_printf_fixed3_double(benchmark::State& state, const char* name, const char* format)
{
    printf_values(state, name, format, amounts());
}
BENCHMARK_CAPTURE(BM_peer_printf_fixed3_double, de_DE, "de_DE.UTF-8", "%'.3f")->ComputeStatistics("min", fastest);

void BM_peer_printf_fixed3_long(benchmark::State& state, const char* name, const char* format)
{
    printf_values(state, name, format, counts());
}
BENCHMARK_CAPTURE(BM_peer_printf_fixed3_long, de_DE, "de_DE.UTF-8", "%'ld")->ComputeStatistics("min", fastest);

// Runs read on the same text in each iteration. The callable takes the stream, returns the value
// it parsed and throws if parsing failed, so a row that cannot read its text gives no time.
template<typename Read>
void read_amounts(benchmark::State& state, const std::locale& loc, const std::string& text, Read read)
{
    replay_buf buf(text);
    std::istream in(&buf);
    in.imbue(loc);
    for (auto _ : state) {
        buf.rewind();
        // A read that reached the end of the text leaves eofbit set, and the next extraction would
        // then fail at once. Rewinding the buffer does not reset the stream's state.
        in.clear();
        benchmark::DoNotOptimize(read(in));
    }
}

void BM_currency_get(benchmark::State& state, const char* name, const char* text)
{
    read_amounts(state, generated(name), text, [](std::istream& in) {
        long double v = 0;
        in >> as::currency >> v;
        // Reaching the end of the text alone does not count as failure, since fail() ignores
        // eofbit.
        if (in.fail())
            throw std::runtime_error("currency not read");
        return v;
    });
}
BENCHMARK_CAPTURE(BM_currency_get, de_DE, "de_DE.UTF-8", "1.234,50 \u20ac")->ComputeStatistics("min", fastest);
BENCHMARK_CAPTURE(BM_currency_get, en_US, "en_US.UTF-8", "$1,234.50")->ComputeStatistics("min", fastest);

void BM_peer_money_get(benchmark::State& state, const char* name, const char* text)
{
    read_amounts(state, std::locale(name), text, [](std::istream& in) {
        long double v = 0;
        std::ios_base::iostate err = std::ios_base::goodbit;
        // The false argument asks for the local currency symbol, not the three-letter
        // international one. The facet gives the amount in the smallest unit, so 1.234,50 is read
        // as 123450.
        std::use_facet<std::money_get<char>>(in.getloc())
            .get(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), false, in, err, v);
        // eofbit is expected when the amount ends the text, so only failbit is tested.
        if (err & std::ios_base::failbit)
            throw std::runtime_error("money_get failed");
        return v;
    });
}
BENCHMARK_CAPTURE(BM_peer_money_get, de_DE, "de_DE.UTF-8", "1.234,50 \u20ac")->ComputeStatistics("min", fastest);
BENCHMARK_CAPTURE(BM_peer_money_get, en_US, "en_US.UTF-8", "$1,234.50")->ComputeStatistics("min", fastest);

} // namespace

BENCHMARK_MAIN();
