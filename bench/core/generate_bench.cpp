// generate() through a trivial backend, cached and uncached, against the
// price of copying a std::locale: the generator's own overhead.
#include "common/warm_locale.hpp"

#include <halyx/locale/generator.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <locale.h>
#include <string>

namespace hl = halyx::locale;

namespace {

// Does as little as a backend can, so that the time left in a row is mostly the generator's own.
// It remembers one option, the locale name, and produces a facet for one category.
struct trivial_backend : hl::localization_backend {
    // Returns a new object that the caller owns, carrying over the locale name set so far.
    localization_backend* clone() const override { return new trivial_backend(*this); }
    void set_option(const std::string& name, const std::string& value) override
    {
        if (name == "locale")
            locale = value;
    }
    void clear_options() override { locale.clear(); }
    // For each category other than cat_information the base comes back as it is, which costs only
    // the copy of a std::locale.
    std::locale install(const std::locale& base, hl::category_mask cat, hl::char_type_mask) override
    {
        return cat == hl::cat_information ? hl::util::create_info(base, locale) : base;
    }
    std::string locale;
};

/// The timed loop of every generate() row.
void generate_each_iteration(benchmark::State& state, const hl::generator& gen, const char* name)
{
    for (auto _ : state) {
        std::locale l = gen.generate(name);
        benchmark::DoNotOptimize(l);
    }
}

// The manager takes ownership of the backend through the unique_ptr. It has no other backend, so
// the library's real ones play no part in these rows.
hl::localization_backend_manager trivial_manager()
{
    hl::localization_backend_manager m;
    m.add_backend("trivial", std::make_unique<trivial_backend>());
    return m;
}

void BM_peer_locale_copy(benchmark::State& state)
{
    // The locale is built once outside the loop. Copying it only raises a reference count, which
    // makes this row the lower bound for generate(), since that also has to return a std::locale.
    const std::locale l = hl::util::create_info(std::locale::classic(), "de_DE.UTF-8");
    for (auto _ : state) {
        std::locale copy(l);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_peer_locale_copy);

void BM_generate_cached(benchmark::State& state)
{
    hl::generator gen(trivial_manager());
    gen.locale_cache_enabled(true);
    // Fills the cache before the timing starts, so the loop asks only for a name that has been
    // generated already.
    gen.generate("de_DE.UTF-8");
    generate_each_iteration(state, gen, "de_DE.UTF-8");
}
BENCHMARK(BM_generate_cached);

void BM_generate_uncached(benchmark::State& state)
{
    hl::generator gen(trivial_manager());
    generate_each_iteration(state, gen, "de_DE.UTF-8");
}
BENCHMARK(BM_generate_uncached);

// A whole locale from the default backends, uncached, against the standard
// library opening the same named locale.
const char* const generated_names[] = {"C", "de_DE.UTF-8", "zh_CN.GBK"};

// The argument is an index into generated_names, and the label shows the name in the report.
// Changing the array means changing the ranges given to the rows that use it.
void BM_generate_default_backends(benchmark::State& state)
{
    const char* name = generated_names[state.range(0)];
    state.SetLabel(name);
    // Made outside the loop, so the cost of constructing a generator is not counted.
    hl::generator gen;
    generate_each_iteration(state, gen, name);
}
BENCHMARK(BM_generate_default_backends)->DenseRange(0, 2);

void BM_peer_std_named_locale(benchmark::State& state)
{
    const char* name = generated_names[state.range(0)];
    state.SetLabel(name);
    for (auto _ : state) {
        // The constructor throws std::runtime_error for a name the system does not have, so the
        // names in the list must be installed.
        std::locale l(name);
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK(BM_peer_std_named_locale)->DenseRange(0, 2);

// A cache hit of the default backends against copying the locale it answers with.
void BM_generate_cache_hit(benchmark::State& state)
{
    hl::generator gen;
    gen.locale_cache_enabled(true);
    gen.generate("de_DE.UTF-8");
    generate_each_iteration(state, gen, "de_DE.UTF-8");
}
BENCHMARK(BM_generate_cache_hit);

// The source is the same kind of locale that the cache-hit row returns, so the difference between
// the two rows is the price of the lookup.
void BM_peer_generated_locale_copy(benchmark::State& state)
{
    hl::generator gen;
    const std::locale l = gen.generate("de_DE.UTF-8");
    for (auto _ : state) {
        std::locale copy(l);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_peer_generated_locale_copy);


const char* const backend_names[] = {"posix", "std", "icu"};

// A whole uncached locale from one backend, the locale files already mapped.
void BM_generate_cold(benchmark::State& state)
{
    const std::string backend = backend_names[state.range(0)];
    const char* name = generated_names[state.range(1)];
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    const std::vector<std::string> all = m.get_all_backends();
    // Which backends exist depends on how the library was built. A missing one is reported as
    // skipped, and the return keeps the row from selecting it.
    if (std::find(all.begin(), all.end(), backend) == all.end()) {
        state.SkipWithError("backend not built");
        return;
    }
    m.select(backend);
    state.SetLabel(backend + " " + name);
    // Has to live until the loop ends, because its destructor frees the handle that keeps the
    // locale data loaded.
    const halyx_bench::warm_locale warm(name);
    hl::generator gen(m);
    generate_each_iteration(state, gen, name);
}
// Six rows: three backends times the names at 1 and 2. The "C" locale at 0 is left out.
BENCHMARK(BM_generate_cold)->ArgsProduct({{0, 1, 2}, {1, 2}});

// The same preparation as in BM_generate_cold, so that both sides open a locale whose data is
// already in memory.
void BM_peer_std_named_locale_warm(benchmark::State& state)
{
    const char* name = generated_names[state.range(0)];
    state.SetLabel(name);
    const halyx_bench::warm_locale warm(name);
    for (auto _ : state) {
        std::locale l(name);
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK(BM_peer_std_named_locale_warm)->DenseRange(1, 2);

} // namespace

BENCHMARK_MAIN();
