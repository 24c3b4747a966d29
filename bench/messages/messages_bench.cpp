// Catalog lookups on a 10,000-entry catalog in random order: the facet in
// place and converted, against the C library's gettext on the same catalog
// files and ids.
#include "bench_catalog.hpp"

#include <halyx/locale/gnu_gettext.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <libintl.h>
#include <locale>
#include <random>
#include <string>
#include <vector>

namespace hl = halyx::locale;

namespace {

const char* const catalogs_dir = HALYX_BENCH_CATALOGS;

struct lookup_data {
    std::vector<std::string> hits;
    std::vector<std::string> misses;
    std::vector<std::string> plural_ids;
    std::vector<std::string> plural_plural_ids;
    std::vector<int> counts;
};

const lookup_data& data()
{
    static const lookup_data d = [] {
        lookup_data r;
        std::mt19937 rng(42);
        std::vector<halyx_bench::catalog_entry> entries = halyx_bench::catalog_entries();
        std::shuffle(entries.begin(), entries.end(), rng);
        for (const auto& e : entries) {
            r.hits.push_back(e.id);
            if (!e.plural_id.empty()) {
                r.plural_ids.push_back(e.id);
                r.plural_plural_ids.push_back(e.plural_id);
                r.counts.push_back(static_cast<int>(rng() % 20));
            }
        }
        r.misses = halyx_bench::absent_ids(halyx_bench::catalog_size);
        return r;
    }();
    return d;
}

hl::gnu_gettext::messages_info info_for(const char* domain)
{
    hl::gnu_gettext::messages_info info;
    info.locale_language = "de";
    info.locale_country = "DE";
    info.locale_encoding = "UTF-8";
    info.domain_list.emplace_back(domain);
    info.search_paths.push_back(catalogs_dir);
    return info;
}

const hl::message_format<char>& facet(const char* domain)
{
    static const std::locale in_place(std::locale::classic(),
                                      hl::gnu_gettext::create_messages_facet<char>(info_for("bench")));
    static const std::locale converted(std::locale::classic(),
                                       hl::gnu_gettext::create_messages_facet<char>(info_for("bench_nohash")));
    return std::use_facet<hl::message_format<char>>(std::string(domain) == "bench" ? in_place : converted);
}

bool glibc_ready()
{
    static const bool ready = [] {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
            return false;
        ::unsetenv("LANGUAGE");
        bindtextdomain("bench", catalogs_dir);
        bindtextdomain("bench_nohash", catalogs_dir);
        // Both sides must find every id: otherwise the race is not fair.
        for (const char* domain : {"bench", "bench_nohash"}) {
            const auto& f = facet(domain);
            for (const std::string& id : data().hits)
                if (f.get(0, nullptr, id.c_str()) == nullptr || dcgettext(domain, id.c_str(), LC_MESSAGES) == id.c_str())
                    return false;
        }
        return true;
    }();
    return ready;
}

template<typename Lookup>
void run(benchmark::State& state, const std::vector<std::string>& ids, Lookup lookup)
{
    if (!glibc_ready()) {
        state.SkipWithError("de_DE.UTF-8 or the catalogs are missing (run through scripts/bench.sh)");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(ids[i].c_str()));
        if (++i == ids.size())
            i = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_hit_in_place(benchmark::State& state)
{
    const auto& f = facet("bench");
    run(state, data().hits, [&](const char* id) { return f.get(0, nullptr, id); });
}
BENCHMARK(BM_hit_in_place);

void BM_hit_converted(benchmark::State& state)
{
    const auto& f = facet("bench_nohash");
    run(state, data().hits, [&](const char* id) { return f.get(0, nullptr, id); });
}
BENCHMARK(BM_hit_converted);

void BM_peer_glibc_hit(benchmark::State& state)
{
    run(state, data().hits, [](const char* id) { return dcgettext("bench", id, LC_MESSAGES); });
}
BENCHMARK(BM_peer_glibc_hit);

void BM_peer_glibc_hit_no_hash_table(benchmark::State& state)
{
    run(state, data().hits, [](const char* id) { return dcgettext("bench_nohash", id, LC_MESSAGES); });
}
BENCHMARK(BM_peer_glibc_hit_no_hash_table);

void BM_miss_in_place(benchmark::State& state)
{
    const auto& f = facet("bench");
    run(state, data().misses, [&](const char* id) { return f.get(0, nullptr, id); });
}
BENCHMARK(BM_miss_in_place);

void BM_miss_converted(benchmark::State& state)
{
    const auto& f = facet("bench_nohash");
    run(state, data().misses, [&](const char* id) { return f.get(0, nullptr, id); });
}
BENCHMARK(BM_miss_converted);

void BM_peer_glibc_miss(benchmark::State& state)
{
    run(state, data().misses, [](const char* id) { return dcgettext("bench", id, LC_MESSAGES); });
}
BENCHMARK(BM_peer_glibc_miss);

void BM_peer_glibc_miss_no_hash_table(benchmark::State& state)
{
    run(state, data().misses, [](const char* id) { return dcgettext("bench_nohash", id, LC_MESSAGES); });
}
BENCHMARK(BM_peer_glibc_miss_no_hash_table);

template<typename Lookup>
void run_plural(benchmark::State& state, Lookup lookup)
{
    if (!glibc_ready()) {
        state.SkipWithError("de_DE.UTF-8 or the catalogs are missing (run through scripts/bench.sh)");
        return;
    }
    const lookup_data& d = data();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(d.plural_ids[i].c_str(), d.plural_plural_ids[i].c_str(), d.counts[i]));
        if (++i == d.plural_ids.size())
            i = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_plural_in_place(benchmark::State& state)
{
    const auto& f = facet("bench");
    run_plural(state, [&](const char* id, const char*, int n) { return f.get(0, nullptr, id, n); });
}
BENCHMARK(BM_plural_in_place);

void BM_plural_converted(benchmark::State& state)
{
    const auto& f = facet("bench_nohash");
    run_plural(state, [&](const char* id, const char*, int n) { return f.get(0, nullptr, id, n); });
}
BENCHMARK(BM_plural_converted);

void BM_peer_glibc_plural(benchmark::State& state)
{
    run_plural(state, [](const char* id, const char* plural, int n) {
        return dcngettext("bench", id, plural, static_cast<unsigned long>(n), LC_MESSAGES);
    });
}
BENCHMARK(BM_peer_glibc_plural);

void BM_peer_glibc_plural_no_hash_table(benchmark::State& state)
{
    run_plural(state, [](const char* id, const char* plural, int n) {
        return dcngettext("bench_nohash", id, plural, static_cast<unsigned long>(n), LC_MESSAGES);
    });
}
BENCHMARK(BM_peer_glibc_plural_no_hash_table);

template<typename CharType>
void construct(benchmark::State& state, const char* domain)
{
    const hl::gnu_gettext::messages_info info = info_for(domain);
    for (auto _ : state) {
        std::locale l(std::locale::classic(), hl::gnu_gettext::create_messages_facet<CharType>(info));
        benchmark::DoNotOptimize(l);
    }
}

void BM_construct_in_place(benchmark::State& state) { construct<char>(state, "bench"); }
BENCHMARK(BM_construct_in_place)->Unit(benchmark::kMillisecond);

void BM_construct_converted(benchmark::State& state) { construct<char>(state, "bench_nohash"); }
BENCHMARK(BM_construct_converted)->Unit(benchmark::kMillisecond);

void BM_construct_wide(benchmark::State& state) { construct<wchar_t>(state, "bench"); }
BENCHMARK(BM_construct_wide)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
