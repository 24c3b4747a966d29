// Writing numbers and dates through the library's number facet against the
// standard stream machinery on the same input:
// - classic mode against a stream with the plain classic locale,
// - number mode against std::num_put of the same named locale,
// - date mode against gmtime_r + strftime_l into a buffer plus the copy.
#include "formatting/formatting_facets.hpp"
#include <halyx/locale/info.hpp>
#include <halyx/locale/manipulators.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <locale.h>
#include <locale>
#include <ostream>
#include <stdexcept>
#include <streambuf>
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

/// One locale_t for the life of the object.
class c_locale {
public:
    explicit c_locale(const char* name) : l_(newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0)))
    {
        if (l_ == static_cast<locale_t>(0))
            throw std::runtime_error(std::string("locale not available: ") + name);
    }
    ~c_locale() { freelocale(l_); }
    c_locale(const c_locale&) = delete;
    c_locale& operator=(const c_locale&) = delete;
    locale_t get() const { return l_; }

private:
    locale_t l_;
};

/// Dates through strftime_l, as a C-library backend writes them.
class strftime_time_put : public std::time_put<char> {
public:
    explicit strftime_time_put(const char* name) : loc_(name) {}

protected:
    iter_type do_put(iter_type out, std::ios_base&, char, const std::tm* t, char format, char modifier) const override
    {
        const char conversion[4] = {'%', modifier ? modifier : format, modifier ? format : '\0', '\0'};
        char buf[128];
        const std::size_t n = strftime_l(buf, sizeof buf, conversion, t, loc_.get());
        return std::copy(buf, buf + n, out);
    }

private:
    c_locale loc_;
};

std::locale library_locale()
{
    std::locale l(std::locale(locale_name), new strftime_time_put(locale_name));
    l = std::locale(l, new hl::util::base_num_format<char>);
    return hl::util::create_info(l, locale_name);
}

/// The fastest repetition: on a shared machine the others mostly measure
/// the neighbours.
double fastest(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

template<typename Value>
void write_values(benchmark::State& state, const std::locale& loc, std::ios_base& (*mode)(std::ios_base&),
                  Value first)
{
    sink_buf sink;
    std::ostream out(&sink);
    out.imbue(loc);
    out << mode;
    Value v = first;
    for (auto _ : state) {
        out << v;
        v += 1;
    }
}

void BM_classic_double(benchmark::State& state)
{
    write_values(state, library_locale(), as::classic, 1234567.125);
}
BENCHMARK(BM_classic_double)->ComputeStatistics("min", fastest);

void BM_peer_classic_stream_double(benchmark::State& state)
{
    write_values(state, std::locale::classic(), as::classic, 1234567.125);
}
BENCHMARK(BM_peer_classic_stream_double)->ComputeStatistics("min", fastest);

void BM_classic_long(benchmark::State& state)
{
    write_values(state, library_locale(), as::classic, 1234567L);
}
BENCHMARK(BM_classic_long)->ComputeStatistics("min", fastest);

void BM_peer_classic_stream_long(benchmark::State& state)
{
    write_values(state, std::locale::classic(), as::classic, 1234567L);
}
BENCHMARK(BM_peer_classic_stream_long)->ComputeStatistics("min", fastest);

void BM_number_double(benchmark::State& state)
{
    write_values(state, library_locale(), as::number, 1234567.125);
}
BENCHMARK(BM_number_double)->ComputeStatistics("min", fastest);

void BM_peer_num_put_double(benchmark::State& state)
{
    write_values(state, std::locale(locale_name), as::number, 1234567.125);
}
BENCHMARK(BM_peer_num_put_double)->ComputeStatistics("min", fastest);

void BM_number_long(benchmark::State& state)
{
    write_values(state, library_locale(), as::number, 1234567L);
}
BENCHMARK(BM_number_long)->ComputeStatistics("min", fastest);

void BM_peer_num_put_long(benchmark::State& state)
{
    write_values(state, std::locale(locale_name), as::number, 1234567L);
}
BENCHMARK(BM_peer_num_put_long)->ComputeStatistics("min", fastest);

void BM_date(benchmark::State& state)
{
    sink_buf sink;
    std::ostream out(&sink);
    out.imbue(library_locale());
    out << as::gmt << as::date;
    long t = 1600000000;
    for (auto _ : state) {
        out << t;
        t += 86400;
    }
}
BENCHMARK(BM_date)->ComputeStatistics("min", fastest);

void BM_peer_strftime_date(benchmark::State& state)
{
    const c_locale loc(locale_name);
    sink_buf sink;
    std::time_t t = 1600000000;
    for (auto _ : state) {
        std::tm tm{};
        gmtime_r(&t, &tm);
        char buf[128];
        const std::size_t n = strftime_l(buf, sizeof buf, "%x", &tm, loc.get());
        sink.sputn(buf, static_cast<std::streamsize>(n));
        t += 86400;
    }
}
BENCHMARK(BM_peer_strftime_date)->ComputeStatistics("min", fastest);

} // namespace

BENCHMARK_MAIN();
