// The posix backend against the C library, libstdc++ and ICU on the same
// input: real words (the distinct words of the installed catalogs'
// translations) for collation, dates and currency through a generated locale.
#include "common/real_input.hpp"
#include "common/warm_locale.hpp"

#include <halyx/locale/collator.hpp>
#include <halyx/locale/conversion.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/manipulators.hpp>

#include <benchmark/benchmark.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <locale.h>
#include <locale>
#include <monetary.h>
#include <ostream>
#include <streambuf>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string.h>
#include <time.h>
#include <vector>

namespace hl = halyx::locale;

namespace {

// Sets library calls beside the C library, libstdc++ or ICU doing comparable work, so rows are
// best read in groups rather than alone. Locales, collators and word lists are prepared before the
// timed loop unless building them is what a row measures. Collation rows hand a callable to one
// shared loop over a fixed list of word pairs. Date and currency rows write into a buffer that
// throws the text away. The date rows are registered by a static initializer, the others by
// macros, and both must have run before the main function at the end starts.
const char* const utf8_name = "de_DE.UTF-8";
const char* const latin1_name = "de_DE.ISO-8859-1";

// ---- generating a locale -------------------------------------------------

void BM_generate(benchmark::State& state, const char* name)
{
    // Lives until the function returns, so it spans the whole loop while the timed locales come
    // and go. The peer rows hold the same kind of object, which keeps conditions equal.
    const halyx_bench::warm_locale warm(name);
    hl::generator gen;
    for (auto _ : state) {
        // The locale dies at the end of each pass, so destruction is timed along with
        // construction.
        std::locale l = gen(name);
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK_CAPTURE(BM_generate, utf8, utf8_name);
BENCHMARK_CAPTURE(BM_generate, latin1, latin1_name);

void BM_peer_std_locale(benchmark::State& state, const char* name)
{
    const halyx_bench::warm_locale warm(name);
    for (auto _ : state) {
        std::locale l(name);
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK_CAPTURE(BM_peer_std_locale, utf8, utf8_name);
BENCHMARK_CAPTURE(BM_peer_std_locale, latin1, latin1_name);

void BM_peer_newlocale(benchmark::State& state)
{
    const halyx_bench::warm_locale warm(utf8_name);
    for (auto _ : state) {
        locale_t l = newlocale(LC_ALL_MASK, utf8_name, static_cast<locale_t>(0));
        benchmark::DoNotOptimize(l);
        // Released inside the loop: otherwise every pass would leak a locale object. The row
        // therefore times creation plus release, like the rows above.
        freelocale(l);
    }
}
BENCHMARK(BM_peer_newlocale);

void BM_generate_cached(benchmark::State& state)
{
    hl::generator gen;
    gen.locale_cache_enabled(true);
    // The result is dropped on purpose. This call fills the cache before timing, so the first
    // timed pass does not pay for generation.
    gen(utf8_name);
    for (auto _ : state) {
        std::locale l = gen(utf8_name);
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK(BM_generate_cached);

void BM_peer_std_locale_copy(benchmark::State& state)
{
    // Constructed once outside the loop. Copying a std::locale shares its facets by reference
    // count, a natural counterpart to fetching a cached locale.
    const std::locale source(utf8_name);
    for (auto _ : state) {
        std::locale l(source);
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK(BM_peer_std_locale_copy);

// ---- collation -----------------------------------------------------------

/// The distinct words of the installed German, French, Polish and Spanish
/// translations, shuffled the same way on every run.
const std::vector<std::string>& words()
{
    // Built on the first call and constant afterwards. The word pairs keep pointers to these
    // strings, so the vector must not be changed or replaced.
    static const std::vector<std::string> w = halyx_bench::real_words();
    return w;
}

/// Pairs of those words in a random order, every word once per round.
struct word_pairs {
    // Non-owning pointers into the vector returned by words(), so walking the pairs copies no
    // strings.
    std::vector<std::pair<const std::string*, const std::string*>> pairs;
    word_pairs()
    {
        const std::vector<std::string>& w = words();
        // A fixed seed keeps the pairing the same from run to run, so timings of different runs
        // compare the same strings.
        std::mt19937 rng(11);
        std::vector<std::size_t> other(w.size());
        // Starts as the identity 0, 1, 2 and so on; shuffling keeps it a permutation, so each word
        // occurs once on the left and once on the right. With three words and a shuffled order of
        // 2, 0, 1 the pairs are (w0, w2), (w1, w0), (w2, w1). A word can meet itself.
        for (std::size_t i = 0; i < other.size(); ++i)
            other[i] = i;
        std::shuffle(other.begin(), other.end(), rng);
        for (std::size_t i = 0; i < w.size(); ++i)
            pairs.emplace_back(&w[i], &w[other[i]]);
    }
};

const word_pairs& pairs()
{
    static const word_pairs p;
    return p;
}

// The callable is a template parameter, so the compiler can inline it and the row is not charged
// for an indirect call.
template<typename Compare>
void compare_pairs(benchmark::State& state, Compare compare)
{
    // The first call builds the pairs, and with them the words, so it has to stay ahead of the
    // timed loop.
    const auto& p = pairs().pairs;
    // Without this check an empty list would make the loop read p[0], which does not exist.
    if (p.empty()) {
        state.SkipWithError("no installed catalogs to draw words from");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(compare(*p[i].first, *p[i].second));
        // Wraps by comparison rather than by a remainder, keeping a division out of the timed
        // loop. With three pairs the index runs 0, 1, 2, 0.
        if (++i == p.size())
            i = 0;
    }
    state.counters["words"] = static_cast<double>(words().size());
}

void BM_collate_compare(benchmark::State& state)
{
    hl::generator gen;
    gen.categories(hl::cat_collation);
    const std::locale l = gen(utf8_name);
    // The facet belongs to the locale, so l must stay alive as long as this reference is used.
    const auto& c = std::use_facet<std::collate<char>>(l);
    compare_pairs(state, [&](const std::string& a, const std::string& b) {
        return c.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
    });
}
BENCHMARK(BM_collate_compare);

// The library's own entry points hold whole std::strings, terminated.
void BM_halyx_compare(benchmark::State& state)
{
    hl::generator gen;
    gen.categories(hl::cat_collation);
    const std::locale l = gen(utf8_name);
    compare_pairs(state, [&](const std::string& a, const std::string& b) { return hl::compare(a, b, l); });
}
BENCHMARK(BM_halyx_compare);

void BM_comparator(benchmark::State& state)
{
    hl::generator gen;
    gen.categories(hl::cat_collation);
    // Built once before timing, so the row measures calls and not construction.
    const hl::comparator<char> less(gen(utf8_name));
    compare_pairs(state, [&](const std::string& a, const std::string& b) { return less(a, b); });
}
BENCHMARK(BM_comparator);

void BM_peer_strcoll_l(benchmark::State& state)
{
    locale_t l = newlocale(LC_ALL_MASK, utf8_name, static_cast<locale_t>(0));
    compare_pairs(state, [&](const std::string& a, const std::string& b) { return strcoll_l(a.c_str(), b.c_str(), l); });
    // Freed only after the loop has returned, because the lambda refers to it. The early return
    // for an empty word list also passes through here.
    freelocale(l);
}
BENCHMARK(BM_peer_strcoll_l);

// What a std::collate over strcoll_l cannot avoid: its [begin, end) ranges
// copied to terminate them. The floor of BM_collate_compare.
void BM_peer_strcoll_l_on_copies(benchmark::State& state)
{
    locale_t l = newlocale(LC_ALL_MASK, utf8_name, static_cast<locale_t>(0));
    compare_pairs(state, [&](const std::string& a, const std::string& b) {
        char buf[256];
        // Both strings and two terminators must fit in 256 bytes: lengths 100 and 154 just do, 100
        // and 155 do not. Longer pairs use the strings' own terminated storage, which keeps the
        // copies below within bounds.
        if (a.size() + b.size() + 2 > sizeof buf)
            return strcoll_l(a.c_str(), b.c_str(), l);
        // Lays both strings end to end. For "ab" and "cde" the first terminator is at index 2, the
        // second string starts at 3 and its terminator is at 6.
        std::memcpy(buf, a.data(), a.size());
        buf[a.size()] = '\0';
        std::memcpy(buf + a.size() + 1, b.data(), b.size());
        buf[a.size() + 1 + b.size()] = '\0';
        return strcoll_l(buf, buf + a.size() + 1, l);
    });
    freelocale(l);
}
BENCHMARK(BM_peer_strcoll_l_on_copies);

void BM_peer_libstdcxx_collate(benchmark::State& state)
{
    const std::locale l(utf8_name);
    // Called through the same range interface as BM_collate_compare, so the two rows differ in the
    // facet behind it.
    const auto& c = std::use_facet<std::collate<char>>(l);
    compare_pairs(state, [&](const std::string& a, const std::string& b) {
        return c.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
    });
}
BENCHMARK(BM_peer_libstdcxx_collate);

void BM_sort_words(benchmark::State& state)
{
    hl::generator gen;
    gen.categories(hl::cat_collation);
    const std::locale l = gen(utf8_name);
    for (auto _ : state) {
        // A fresh copy for each pass, since sorting an already sorted vector would be different
        // work. The copy is timed, here and in the ICU row alike.
        std::vector<std::string> w = words();
        // A std::locale is itself a string comparator: its call operator asks its std::collate
        // facet whether the first string sorts before the second.
        std::sort(w.begin(), w.end(), l);
        benchmark::DoNotOptimize(w);
    }
    state.counters["words"] = static_cast<double>(words().size());
}
BENCHMARK(BM_sort_words)->Unit(benchmark::kMillisecond);

void BM_peer_icu_sort_words(benchmark::State& state)
{
    UErrorCode err = U_ZERO_ERROR;
    // The caller owns the collator that createInstance returns, hence the unique_ptr.
    std::unique_ptr<icu::Collator> coll(icu::Collator::createInstance(icu::Locale("de", "DE"), err));
    if (U_FAILURE(err)) {
        state.SkipWithError("no ICU collator");
        return;
    }
    for (auto _ : state) {
        std::vector<std::string> w = words();
        std::sort(w.begin(), w.end(), [&](const std::string& a, const std::string& b) {
            // ICU calls do nothing when handed an error code that already reports failure, so each
            // comparison starts with a clean one.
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

// 70 bytes of plain ASCII: each byte mapped through the locale all the same.
const std::string ascii_sentence = "The quick brown fox jumps over the lazy dog, then naps in the sun; ok?";

void BM_to_upper(benchmark::State& state, const char* name, const std::string* text)
{
    hl::generator gen;
    gen.categories(hl::cat_convert);
    const std::locale l = gen(name);
    const auto& cv = std::use_facet<hl::converter<char>>(l);
    for (auto _ : state) {
        std::string r = cv.convert(hl::converter_base::to_upper_case, text->data(), text->data() + text->size());
        benchmark::DoNotOptimize(r);
    }
    // Counts input bytes, not output bytes, because changing case can change the length of UTF-8
    // text.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}
BENCHMARK_CAPTURE(BM_to_upper, utf8, utf8_name, &sentence);
BENCHMARK_CAPTURE(BM_to_upper, utf8_ascii, utf8_name, &ascii_sentence);
BENCHMARK_CAPTURE(BM_to_upper, latin1_ascii, latin1_name, &ascii_sentence);

void BM_peer_icu_to_upper(benchmark::State& state, const std::string* text)
{
    const icu::Locale de("de", "DE");
    for (auto _ : state) {
        // ICU's string is UTF-16, so decoding and encoding are timed with the case mapping: both
        // sides take and return UTF-8.
        icu::UnicodeString u = icu::UnicodeString::fromUTF8(*text);
        u.toUpper(de);
        std::string r;
        u.toUTF8String(r);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}
BENCHMARK_CAPTURE(BM_peer_icu_to_upper, utf8, &sentence);
BENCHMARK_CAPTURE(BM_peer_icu_to_upper, ascii, &ascii_sentence);

// ---- dates and currency through a generated locale ---------------------

/// Discards what is written, through a small put area, so the sink costs
/// the same for every row.
class sink_buf : public std::streambuf {
public:
    sink_buf() { setp(buf_, buf_ + sizeof buf_); }

protected:
    // Runs when the put area is full. Resetting the pointers drops the pending characters, and c,
    // which had no room, becomes the first of the next batch.
    int overflow(int c) override
    {
        setp(buf_, buf_ + sizeof buf_);
        if (c != traits_type::eof())
            sputc(static_cast<char>(c));
        // Returning eof would signal a failed write and put the stream in a bad state, so even a
        // call without a character returns something else.
        return traits_type::not_eof(c);
    }

private:
    char buf_[256];
};

constexpr std::time_t first_time = 1600000000; // 2020-09-13, then a day and an hour later each time

std::locale posix_locale(const char* name)
{
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select("posix");
    hl::generator gen(m);
    return gen(name);
}

// The local zone of both sides when a row is not in UTC.
void use_local_zone()
{
    // The static makes this happen once. It changes the zone of the whole process, and tzset is
    // needed because localtime_r need not reread TZ itself.
    static const bool done = [] {
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        return true;
    }();
    (void)done;
}

// %x, %X or %c through a stream of the posix backend, in UTC or local time.
void stream_time(benchmark::State& state, const char* name, std::ios_base& (*mode)(std::ios_base&), bool gmt)
{
    use_local_zone();
    sink_buf sink;
    std::ostream out(&sink);
    out.imbue(posix_locale(name));
    if (gmt)
        out << hl::as::gmt;
    out << mode;
    std::time_t t = first_time;
    for (auto _ : state) {
        // A time_t is a plain integer to the stream, so only the imbued locale and the flags set
        // above turn it into a date.
        out << t;
        // Steps 90007 seconds, so date, hour and second all change: 2020-09-13 12:26:40 UTC is
        // followed by 2020-09-14 13:26:47. The strftime loop takes the same steps.
        t += 86400 + 3607;
    }
}

// The same instants through gmtime_r or localtime_r and strftime_l.
void peer_strftime(benchmark::State& state, const char* name, const char* format, bool gmt)
{
    use_local_zone();
    locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    sink_buf sink;
    std::time_t t = first_time;
    for (auto _ : state) {
        std::tm tm{};
        if (gmt)
            gmtime_r(&t, &tm);
        else
            localtime_r(&t, &tm);
        char buf[128];
        // Returns the length without the terminator, which is what the sink is given next.
        const std::size_t n = strftime_l(buf, sizeof buf, format, &tm, l);
        sink.sputn(buf, static_cast<std::streamsize>(n));
        t += 86400 + 3607;
    }
    freelocale(l);
}

// Initializing this constant runs the registration before main. Two locales, three conversions and
// two zones make 12 pairs of rows, named like BM_stream_date_x/de_DE.UTF-8/gmt.
const bool time_rows_registered = [] {
    struct conversion {
        const char* row;
        const char* format;
        std::ios_base& (*mode)(std::ios_base&);
    };
    const conversion conversions[] = {
        {"date_x", "%x", hl::as::date}, {"time_X", "%X", hl::as::time}, {"datetime_c", "%c", hl::as::datetime}};
    for (const char* name : {utf8_name, "en_US.UTF-8"}) {
        for (const conversion& c : conversions) {
            for (const bool gmt : {true, false}) {
                const std::string suffix = std::string("/") + name + (gmt ? "/gmt" : "/local");
                // Capturing by value copies the conversion entry, which matters because the rows
                // run long after this local array is gone.
                benchmark::RegisterBenchmark(("BM_stream_" + std::string(c.row) + suffix).c_str(),
                                             [=](benchmark::State& s) { stream_time(s, name, c.mode, gmt); });
                benchmark::RegisterBenchmark(("BM_peer_strftime_l_" + std::string(c.row) + suffix).c_str(),
                                             [=](benchmark::State& s) { peer_strftime(s, name, c.format, gmt); });
            }
        }
    }
    return true;
}();

void BM_stream_currency(benchmark::State& state)
{
    // No backend is selected here, unlike in the date rows, which go through posix_locale.
    hl::generator gen;
    sink_buf sink;
    std::ostream out(&sink);
    out.imbue(gen(utf8_name));
    out << hl::as::currency;
    double v = 1234.56;
    for (auto _ : state) {
        out << v;
        // The amount runs 1234.56, 1235.57, 1236.58, so the digits differ from pass to pass; the
        // strfmon row uses the same sequence.
        v += 1.01;
    }
}
BENCHMARK(BM_stream_currency);

void BM_peer_strfmon_l(benchmark::State& state)
{
    locale_t l = newlocale(LC_ALL_MASK, utf8_name, static_cast<locale_t>(0));
    sink_buf sink;
    double v = 1234.56;
    for (auto _ : state) {
        char buf[128];
        const ssize_t n = strfmon_l(buf, sizeof buf, l, "%n", v);
        sink.sputn(buf, static_cast<std::streamsize>(n));
        v += 1.01;
    }
    freelocale(l);
}
BENCHMARK(BM_peer_strfmon_l);

} // namespace

BENCHMARK_MAIN();
