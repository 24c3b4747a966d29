// The posix backend against the C library, libstdc++ and ICU on the same input.
#include <halyx/locale/conversion.hpp>
#include <halyx/locale/generator.hpp>

#include <benchmark/benchmark.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <ctime>
#include <iterator>
#include <locale.h>
#include <locale>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string.h>
#include <time.h>
#include <vector>

namespace hl = halyx::locale;

namespace {

const char* const utf8_name = "de_DE.UTF-8";
const char* const latin1_name = "de_DE.ISO-8859-1";

// ---- generating a locale -------------------------------------------------

/// Keeps the C library's data for `name` loaded, as any live locale of that
/// name does: without it every newlocale reads the locale files again and
/// that dominates every row below.
class warm_locale {
public:
    explicit warm_locale(const char* name) : l_(newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0))) {}
    ~warm_locale()
    {
        if (l_ != static_cast<locale_t>(0))
            freelocale(l_);
    }
    warm_locale(const warm_locale&) = delete;
    warm_locale& operator=(const warm_locale&) = delete;

private:
    locale_t l_;
};

void BM_generate(benchmark::State& state, const char* name)
{
    const warm_locale warm(name);
    hl::generator gen;
    for (auto _ : state) {
        std::locale l = gen(name);
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK_CAPTURE(BM_generate, utf8, utf8_name);
BENCHMARK_CAPTURE(BM_generate, latin1, latin1_name);

void BM_peer_std_locale(benchmark::State& state, const char* name)
{
    const warm_locale warm(name);
    for (auto _ : state) {
        std::locale l(name);
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK_CAPTURE(BM_peer_std_locale, utf8, utf8_name);
BENCHMARK_CAPTURE(BM_peer_std_locale, latin1, latin1_name);

void BM_peer_newlocale(benchmark::State& state)
{
    const warm_locale warm(utf8_name);
    for (auto _ : state) {
        locale_t l = newlocale(LC_ALL_MASK, utf8_name, static_cast<locale_t>(0));
        benchmark::DoNotOptimize(l);
        freelocale(l);
    }
}
BENCHMARK(BM_peer_newlocale);

void BM_generate_cached(benchmark::State& state)
{
    hl::generator gen;
    gen.locale_cache_enabled(true);
    gen(utf8_name);
    for (auto _ : state) {
        std::locale l = gen(utf8_name);
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK(BM_generate_cached);

void BM_peer_std_locale_copy(benchmark::State& state)
{
    const std::locale source(utf8_name);
    for (auto _ : state) {
        std::locale l(source);
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK(BM_peer_std_locale_copy);

// ---- collation -----------------------------------------------------------

const std::string word_a = "M\xc3\xbcller";
const std::string word_b = "Mueller";

void BM_collate_compare(benchmark::State& state)
{
    hl::generator gen;
    gen.categories(hl::cat_collation);
    const std::locale l = gen(utf8_name);
    const auto& c = std::use_facet<std::collate<char>>(l);
    for (auto _ : state) {
        int r = c.compare(word_a.data(), word_a.data() + word_a.size(), word_b.data(), word_b.data() + word_b.size());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_collate_compare);

void BM_peer_strcoll_l(benchmark::State& state)
{
    locale_t l = newlocale(LC_ALL_MASK, utf8_name, static_cast<locale_t>(0));
    for (auto _ : state) {
        int r = strcoll_l(word_a.c_str(), word_b.c_str(), l);
        benchmark::DoNotOptimize(r);
    }
    freelocale(l);
}
BENCHMARK(BM_peer_strcoll_l);

void BM_peer_libstdcxx_collate(benchmark::State& state)
{
    const std::locale l(utf8_name);
    const auto& c = std::use_facet<std::collate<char>>(l);
    for (auto _ : state) {
        int r = c.compare(word_a.data(), word_a.data() + word_a.size(), word_b.data(), word_b.data() + word_b.size());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_peer_libstdcxx_collate);

/// 10,000 German-looking words, the same on every run.
const std::vector<std::string>& words()
{
    static const std::vector<std::string> w = [] {
        const char* const pieces[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "k", "l", "m", "n", "o", "p",
                                      "r", "s", "t", "u", "w", "z", "\xc3\xa4", "\xc3\xb6", "\xc3\xbc", "\xc3\x9f",
                                      "A", "B", "M", "S", "\xc3\x84", "\xc3\x96", "sch", "ei", "au"};
        std::mt19937 rng(42);
        std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1), len(3, 9);
        std::vector<std::string> out;
        for (int i = 0; i < 10000; ++i) {
            std::string s;
            for (std::size_t n = len(rng); n != 0; --n)
                s += pieces[piece(rng)];
            out.push_back(s);
        }
        return out;
    }();
    return w;
}

void BM_sort_words(benchmark::State& state)
{
    hl::generator gen;
    gen.categories(hl::cat_collation);
    const std::locale l = gen(utf8_name);
    for (auto _ : state) {
        std::vector<std::string> w = words();
        std::sort(w.begin(), w.end(), l);
        benchmark::DoNotOptimize(w);
    }
}
BENCHMARK(BM_sort_words)->Unit(benchmark::kMillisecond);

void BM_peer_icu_sort_words(benchmark::State& state)
{
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> coll(icu::Collator::createInstance(icu::Locale("de", "DE"), err));
    if (U_FAILURE(err)) {
        state.SkipWithError("no ICU collator");
        return;
    }
    for (auto _ : state) {
        std::vector<std::string> w = words();
        std::sort(w.begin(), w.end(), [&](const std::string& a, const std::string& b) {
            UErrorCode e = U_ZERO_ERROR;
            return coll->compareUTF8(a, b, e) == UCOL_LESS;
        });
        benchmark::DoNotOptimize(w);
    }
}
BENCHMARK(BM_peer_icu_sort_words)->Unit(benchmark::kMillisecond);

// ---- case conversion -----------------------------------------------------

// 70 bytes of UTF-8 with accents and an ellipsis.
const std::string sentence = "Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln: \xc3\xa4rgerliche B\xc3\xa4ren, "
                             "s\xc3\xbc\xc3\x9f" "e Fr\xc3\xbc" "chte und \xc3\xa9" "clairs\xe2\x80\xa6";

void BM_to_upper(benchmark::State& state)
{
    hl::generator gen;
    gen.categories(hl::cat_convert);
    const std::locale l = gen(utf8_name);
    const auto& cv = std::use_facet<hl::converter<char>>(l);
    for (auto _ : state) {
        std::string r = cv.convert(hl::converter_base::to_upper_case, sentence.data(), sentence.data() + sentence.size());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sentence.size()));
}
BENCHMARK(BM_to_upper);

void BM_peer_icu_to_upper(benchmark::State& state)
{
    const icu::Locale de("de", "DE");
    for (auto _ : state) {
        icu::UnicodeString u = icu::UnicodeString::fromUTF8(sentence);
        u.toUpper(de);
        std::string r;
        u.toUTF8String(r);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sentence.size()));
}
BENCHMARK(BM_peer_icu_to_upper);

// ---- dates ---------------------------------------------------------------

std::tm sample_time()
{
    const std::time_t t = 1797799029;  // 2026-12-20 22:37:09 UTC
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

void BM_time_put_c(benchmark::State& state)
{
    hl::generator gen;
    gen.categories(hl::cat_formatting);
    const std::locale l = gen(utf8_name);
    const auto& tp = std::use_facet<std::time_put<char>>(l);
    const std::tm tm = sample_time();
    std::ostringstream ss;
    ss.imbue(l);
    for (auto _ : state) {
        ss.str(std::string());
        tp.put(std::ostreambuf_iterator<char>(ss), ss, ' ', &tm, 'c');
        benchmark::DoNotOptimize(ss);
    }
}
BENCHMARK(BM_time_put_c);

void BM_peer_strftime_l(benchmark::State& state)
{
    locale_t l = newlocale(LC_ALL_MASK, utf8_name, static_cast<locale_t>(0));
    const std::tm tm = sample_time();
    for (auto _ : state) {
        char buf[128];
        const std::size_t n = strftime_l(buf, sizeof(buf), "%c", &tm, l);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buf);
    }
    freelocale(l);
}
BENCHMARK(BM_peer_strftime_l);

} // namespace

BENCHMARK_MAIN();
