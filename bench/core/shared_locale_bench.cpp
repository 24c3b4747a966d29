// One generated locale shared by 1, 2, 4 and 8 threads, per backend: the
// calls an application makes (translation, formatting, parsing, collation,
// case, conversion) and how their rate grows with threads (items/s of the
// whole run: perfect scaling doubles it with the threads). Also what each
// generated locale costs in heap.
#include "common/real_input.hpp"

#include <halyx/locale/collator.hpp>
#include <halyx/locale/conversion.hpp>
#include <halyx/locale/encoding.hpp>
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/global_locale.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/manipulators.hpp>
#include <halyx/locale/message.hpp>

#include <benchmark/benchmark.h>

#include <locale.h>
#include <malloc.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <mutex>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace hl = halyx::locale;

namespace {

const char* const locale_name = "de_DE.UTF-8";

// What all threads of a backend's rows read. It is filled once by shared() and handed out as
// const, so the timed loops need no lock of their own for it.
struct fixture {
    std::locale loc;
    std::vector<std::string> ids;   // message ids of the installed German coreutils catalog
    std::vector<std::string> words; // real words for collation and case
    std::wstring wide_text;
};

// Makes a locale whose categories come from the one named backend, with the coreutils catalog as
// its message domain. The callers here pass false for cache, so each call builds a new locale.
std::locale generate(const std::string& backend, const std::string& name, bool cache)
{
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select(backend);
    hl::generator gen(m);
    gen.add_messages_path(halyx_bench::system_locale_dir());
    gen.add_messages_domain("coreutils");
    gen.locale_cache_enabled(cache);
    return gen.generate(name);
}

// Returns the fixture of a backend and builds it on the first request. The threads of a row call
// this before their loops; the first one builds while the others wait at the mutex. References
// stay valid when another backend is added later, because std::map does not move its elements.
const fixture& shared(const std::string& backend)
{
    static std::map<std::string, fixture> all;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = all.find(backend);
    if (found != all.end())
        return found->second;
    fixture f;
    f.loc = generate(backend, locale_name, false);
    // Keeps entries that plain gettext can look up by id alone: no plural form and no context,
    // which '\4' would separate from the id. At most 512 are taken.
    for (const auto& e : halyx_bench::read_mo(halyx_bench::mo_path(halyx_bench::system_locale_dir(), "de", "coreutils")))
        if (e.plural.empty() && e.key.find('\4') == std::string::npos && f.ids.size() < 512)
            f.ids.push_back(e.key);
    // A single id that need not exist keeps the list from being empty, since the loops take an
    // index modulo its size.
    if (f.ids.empty())
        f.ids.push_back("missing");
    f.words = halyx_bench::real_words();
    // The minimum makes this a cut and never a growth. real_words() returns a shuffled order, so
    // the part that is kept is a mix from the whole alphabet.
    f.words.resize(std::min<std::size_t>(f.words.size(), 4096));
    f.wide_text = hl::conv::to_utf<wchar_t>(halyx_bench::real_text("de", 4096), "UTF-8");
    return all.emplace(backend, std::move(f)).first->second;
}

// Each row that takes a backend calls this first and returns on false, before shared() or
// generate() would select a backend that is not there.
bool available(benchmark::State& state, const std::string& backend)
{
    const auto all = hl::localization_backend_manager::global().get_all_backends();
    if (std::find(all.begin(), all.end(), backend) == all.end()) {
        state.SkipWithError("backend not built");
        return false;
    }
    return true;
}

// Registers one function for three backends with 1, 2, 4 and 8 threads each. UseRealTime bases the
// rate on elapsed time rather than CPU time, which is what shows whether more threads do more
// work. The last line has no semicolon because the place of use supplies it.
#define HALYX_SHARED_BENCH(fn)                                                                                        \
    BENCHMARK_CAPTURE(fn, posix, std::string("posix"))->ThreadRange(1, 8)->UseRealTime();                            \
    BENCHMARK_CAPTURE(fn, std, std::string("std"))->ThreadRange(1, 8)->UseRealTime();                                \
    BENCHMARK_CAPTURE(fn, icu, std::string("icu"))->ThreadRange(1, 8)->UseRealTime()

void BM_translate(benchmark::State& state, std::string backend)
{
    if (!available(state, backend))
        return;
    const fixture& f = shared(backend);
    // Gives each thread its own starting point, such as 0, 17 and 34 for the first three, so that
    // they don't ask for the same id in step.
    std::size_t i = static_cast<std::size_t>(state.thread_index()) * 17;
    for (auto _ : state)
        benchmark::DoNotOptimize(hl::gettext(f.ids[i++ % f.ids.size()].c_str(), f.loc));
    state.SetItemsProcessed(state.iterations());
}
HALYX_SHARED_BENCH(BM_translate);

// The same with the default locale, made the global one by
// std::locale::global alone (each call then takes libstdc++'s lock) or by
// halyx::locale::set_global_locale.
void translate_global(benchmark::State& state, const std::string& backend, bool through_library)
{
    if (!available(state, backend))
        return;
    const fixture& f = shared(backend);
    // One thread is enough, as the global locale belongs to the process. The benchmark library
    // holds all threads at the start of the timed loop until each has arrived, so the change is in
    // place before any of them translates. It stays in effect after the row.
    if (state.thread_index() == 0) {
        if (through_library)
            hl::set_global_locale(f.loc);
        else
            std::locale::global(f.loc);
    }
    std::size_t i = static_cast<std::size_t>(state.thread_index()) * 17;
    for (auto _ : state)
        benchmark::DoNotOptimize(hl::gettext(f.ids[i++ % f.ids.size()].c_str()));
    state.SetItemsProcessed(state.iterations());
}

void BM_translate_std_global(benchmark::State& state, std::string backend)
{
    translate_global(state, backend, false);
}
HALYX_SHARED_BENCH(BM_translate_std_global);

void BM_translate_set_global_locale(benchmark::State& state, std::string backend)
{
    translate_global(state, backend, true);
}
HALYX_SHARED_BENCH(BM_translate_set_global_locale);

void BM_format(benchmark::State& state, std::string backend)
{
    if (!available(state, backend))
        return;
    const fixture& f = shared(backend);
    // Each thread has its own stream, so what the threads share is the locale and its facets.
    std::ostringstream ss;
    ss.imbue(f.loc);
    ss << hl::as::number;
    double x = 1234.5 + state.thread_index();
    for (auto _ : state) {
        // Empties the buffer, or each number would be added after the previous ones and the string
        // would keep growing.
        ss.str(std::string());
        ss << x;
        // The value changes on every call, from 1234.5 to 1235.75 and so on. Steps of 1.25 are
        // exact in binary, so no rounding noise adds digits.
        x += 1.25;
        benchmark::DoNotOptimize(ss.str());
    }
    state.SetItemsProcessed(state.iterations());
}
HALYX_SHARED_BENCH(BM_format);

void BM_parse(benchmark::State& state, std::string backend)
{
    if (!available(state, backend))
        return;
    const fixture& f = shared(backend);
    std::istringstream ss;
    ss.imbue(f.loc);
    ss >> hl::as::number;
    for (auto _ : state) {
        // Reading the number runs to the end of the text and sets eofbit. str() does not reset it,
        // so without this call every read after the first would fail.
        ss.clear();
        // Written with German separators: dots between groups and a decimal comma, for the value
        // 1234567.25.
        ss.str("1.234.567,25");
        double x = 0;
        ss >> x;
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(state.iterations());
}
HALYX_SHARED_BENCH(BM_parse);

// Compares each word with its neighbour in the shuffled list. The indexes wrap separately, so the
// last word is paired with the first.
void BM_collate(benchmark::State& state, std::string backend)
{
    if (!available(state, backend))
        return;
    const fixture& f = shared(backend);
    // The facet is looked up once before the loop, so the time is that of compare() alone. The
    // reference stays valid as long as f.loc holds the facet.
    const auto& coll = std::use_facet<std::collate<char>>(f.loc);
    std::size_t i = static_cast<std::size_t>(state.thread_index()) * 31;
    for (auto _ : state) {
        const std::string& a = f.words[i % f.words.size()];
        const std::string& b = f.words[(i + 1) % f.words.size()];
        ++i;
        benchmark::DoNotOptimize(coll.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()));
    }
    state.SetItemsProcessed(state.iterations());
}
HALYX_SHARED_BENCH(BM_collate);

// The C library alone on the same pairs and threads: how far the machine
// lets a compare that shares nothing but read-only tables scale.
void BM_peer_strcoll_l(benchmark::State& state)
{
    const fixture& f = shared("posix");
    // Created by the first thread to get here, while the language makes the others wait; after
    // that all threads use the same handle.
    static locale_t l = newlocale(LC_ALL_MASK, locale_name, static_cast<locale_t>(0));
    std::size_t i = static_cast<std::size_t>(state.thread_index()) * 31;
    for (auto _ : state) {
        const std::string& a = f.words[i % f.words.size()];
        const std::string& b = f.words[(i + 1) % f.words.size()];
        ++i;
        // strcoll_l needs NUL-terminated strings, whereas compare() takes pointer ranges.
        // real_words() collects only letters and non-ASCII bytes, so no word has a NUL inside.
        benchmark::DoNotOptimize(strcoll_l(a.c_str(), b.c_str(), l));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_peer_strcoll_l)->ThreadRange(1, 8)->UseRealTime();

void BM_to_upper(benchmark::State& state, std::string backend)
{
    if (!available(state, backend))
        return;
    const fixture& f = shared(backend);
    std::size_t i = static_cast<std::size_t>(state.thread_index()) * 31;
    for (auto _ : state)
        benchmark::DoNotOptimize(hl::to_upper(f.words[i++ % f.words.size()], f.loc));
    state.SetItemsProcessed(state.iterations());
}
HALYX_SHARED_BENCH(BM_to_upper);

void BM_codecvt_out(benchmark::State& state, std::string backend)
{
    if (!available(state, backend))
        return;
    const fixture& f = shared(backend);
    using cvt_type = std::codecvt<wchar_t, char, std::mbstate_t>;
    const cvt_type& cvt = std::use_facet<cvt_type>(f.loc);
    // Four bytes for each wide character is the longest UTF-8 sequence, so the output always has
    // room for the whole text. Each thread writes to its own buffer.
    std::string out(f.wide_text.size() * 4, '\0');
    for (auto _ : state) {
        // A fresh state for every conversion, so that nothing carries over from the previous one.
        std::mbstate_t st{};
        const wchar_t* from_next;
        char* to_next;
        cvt.out(st, f.wide_text.data(), f.wide_text.data() + f.wide_text.size(), from_next, &out[0],
                &out[0] + out.size(), to_next);
        benchmark::DoNotOptimize(to_next);
        // A conversion that stops early would look faster than it is, so the row reports an error
        // unless the whole input was consumed.
        if (from_next != f.wide_text.data() + f.wide_text.size())
            state.SkipWithError("incomplete conversion");
    }
    // Items are characters here, not calls.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * f.wide_text.size()));
}
HALYX_SHARED_BENCH(BM_codecvt_out);

// Heap held by each generated locale (every category, both character types,
// one catalog), of 32 kept alive at once, without the generator's cache.
void BM_memory_per_locale(benchmark::State& state, std::string backend)
{
    if (!available(state, backend))
        return;
    const char* names[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "en_US.UTF-8"};
    double per = 0;
    for (auto _ : state) {
        std::vector<std::locale> kept;
        generate(backend, names[0], false); // first-use costs out of the figure
        const std::size_t before = mallinfo2().uordblks;
        // The four names take turns, eight locales each, so the result is an average over the
        // languages.
        for (int i = 0; i < 32; ++i)
            kept.push_back(generate(backend, names[i % 4], false));
        // Read while kept still holds all 32 locales. uordblks is the number of heap bytes in use,
        // so growth of 3,200,000 bytes, for example, would be reported as 100,000 per locale.
        per = double(mallinfo2().uordblks - before) / 32;
    }
    state.counters["bytes_per_locale"] = per;
}
// One pass is enough: the result of this row is the counter, and its time has no meaning of its
// own.
BENCHMARK_CAPTURE(BM_memory_per_locale, posix, std::string("posix"))->Iterations(1);
BENCHMARK_CAPTURE(BM_memory_per_locale, std, std::string("std"))->Iterations(1);
BENCHMARK_CAPTURE(BM_memory_per_locale, icu, std::string("icu"))->Iterations(1);

void BM_peer_memory_per_std_locale(benchmark::State& state)
{
    const char* names[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "en_US.UTF-8"};
    double per = 0;
    for (auto _ : state) {
        std::vector<std::locale> kept;
        // Plays the part of the extra generate() call in BM_memory_per_locale: what the first use
        // of a named locale allocates falls before the first reading.
        std::locale warm(names[0]);
        const std::size_t before = mallinfo2().uordblks;
        for (int i = 0; i < 32; ++i)
            kept.emplace_back(names[i % 4]);
        per = double(mallinfo2().uordblks - before) / 32;
    }
    state.counters["bytes_per_locale"] = per;
}
BENCHMARK(BM_peer_memory_per_std_locale)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
