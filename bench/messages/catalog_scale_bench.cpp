// Catalogs by size, against the C library's gettext in the same process on
// the same files: synthetic catalogs of 10^2, 10^4 and 10^6 entries made by
// msgfmt when the benchmark starts (kept in the build tree, never
// committed). Opening and the first lookup (the same call for a domain with
// no file is measured too, to subtract), lookups that hit, miss and pick a
// plural form in the steady state and from a fresh catalog, on 1 to 8
// threads sharing one locale, the memory one opened catalog costs, and
// generate() of a locale with the 24 first domains installed under
// /usr/share/locale/de (those absent on the machine are skipped).
#include <halyx/locale/generator.hpp>
#include <halyx/locale/gnu_gettext.hpp>
#include <halyx/locale/message.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <libintl.h>
#include <locale>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace hl = halyx::locale;
namespace gg = halyx::locale::gnu_gettext;

namespace {

// Times catalog opening, lookups and locale generation, with glibc counterparts reading the same
// generated files. make_catalog() builds a .mo file on demand, info_for() points a facet at it,
// and fresh_glibc_domain() gives glibc a name it has not loaded yet. The steady-state benchmarks
// all run through steady(), which takes one warmed shared_catalog per size from shared(). That
// call has to come before sample() and plural_sample(), whose static lists are filled without a
// lock. The entry count selects a slot in these static tables, so the sizes registered below and
// the slot choices must change together.
const std::string scale_dir = std::string(HALYX_BENCH_DATA_DIR) + "/scale";
const std::string lc_dir = scale_dir + "/de/LC_MESSAGES";

// The number must start at offset 15, right after "Message number ", because plural_sample()
// parses it back out of the id.
std::string id_of(std::size_t i) { return "Message number " + std::to_string(i) + " of the catalog"; }
std::string plural_of(std::size_t i) { return "Messages number " + std::to_string(i) + " of the catalog"; }

std::string domain_of(std::size_t entries) { return "scale" + std::to_string(entries); }

// Makes the catalog of `entries` entries unless it is there; every tenth
// entry has two plural forms.
void make_catalog(std::size_t entries)
{
    // For 100 entries this ends in de/LC_MESSAGES/scale100.mo, the layout gettext expects below a
    // bound directory.
    const std::string mo = lc_dir + "/" + domain_of(entries) + ".mo";
    struct stat st;
    // An existing file is reused without looking inside, so after a change to the entry format the
    // old .mo files must be deleted by hand. The mkdir calls below go level by level, since mkdir
    // creates only the last component; a directory that already exists just makes its call fail,
    // which does no harm.
    if (::stat(mo.c_str(), &st) == 0)
        return;
    ::mkdir(HALYX_BENCH_DATA_DIR, 0755);
    ::mkdir(scale_dir.c_str(), 0755);
    ::mkdir((scale_dir + "/de").c_str(), 0755);
    ::mkdir(lc_dir.c_str(), 0755);
    const std::string po = scale_dir + "/" + domain_of(entries) + ".po";
    {
        // The enclosing block closes the stream, and so flushes it, before msgfmt reads the file.
        std::ofstream out(po, std::ios::binary);
        // The entry with the empty id is the catalog header. Its plural rule gives form 0 for n =
        // 1 and form 1 for every other count.
        out << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
               "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n";
        for (std::size_t i = 0; i < entries; ++i) {
            out << "msgid \"" << id_of(i) << "\"\n";
            // Entries 0, 10, 20 and so on get two forms; plural_sample() relies on this same step
            // of ten.
            if (i % 10 == 0)
                out << "msgid_plural \"" << plural_of(i) << "\"\nmsgstr[0] \"Nachricht Nummer " << i
                    << " des Katalogs\"\nmsgstr[1] \"Nachrichten Nummer " << i << " des Katalogs\"\n\n";
            else
                out << "msgstr \"Nachricht Nummer " << i << " des Katalogs, übersetzt\"\n\n";
        }
    }
    const std::string command = "msgfmt -o '" + mo + "' '" + po + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "msgfmt failed for %s\n", po.c_str());
    std::remove(po.c_str());
}

// A fresh name of the same file for each glibc opening: glibc keeps every
// domain it loaded for the life of the process.
std::string fresh_glibc_domain(std::size_t entries)
{
    // Atomic, so two callers never get the same number. The names run scale100_0, scale100_1 and
    // so on, with one counter for all sizes.
    static std::atomic<int> serial{0};
    const std::string name = domain_of(entries) + "_" + std::to_string(serial++);
    // The counter restarts at 0 in each process, so a link left by an earlier run may hold this
    // name; it is removed first because symlink() fails on an existing path.
    const std::string link = lc_dir + "/" + name + ".mo";
    ::unlink(link.c_str());
    // The target is a bare file name, which resolves relative to the directory holding the link,
    // where the real catalog lies.
    if (::symlink((domain_of(entries) + ".mo").c_str(), link.c_str()) != 0)
        std::perror("symlink");
    return name;
}

void set_process_locale()
{
    // The initializer of a function-local static runs once even when several threads arrive
    // together, so later calls cost only a check. LANGUAGE is removed because glibc's gettext
    // prefers it over the locale when choosing the translation language.
    static const bool done = [] {
        ::unsetenv("LANGUAGE");
        // A failed setlocale() leaves the locale as it was. In the C locale gettext hands back the
        // ids untranslated, so the glibc figures mean nothing after this warning.
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
            std::fprintf(stderr, "de_DE.UTF-8 is not available: run with LOCPATH set\n");
        return true;
    }();
    (void)done;
}

gg::messages_info info_for(const std::string& domain)
{
    // Describes a de_DE.UTF-8 locale with a single domain, which is why the facet lookups below
    // pass domain index 0.
    gg::messages_info info;
    info.locale_language = "de";
    info.locale_country = "DE";
    info.locale_encoding = "UTF-8";
    info.domain_list.emplace_back(domain);
    info.search_paths.push_back(scale_dir);
    return info;
}

long rss_kib()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    // Only the second field is wanted, the resident pages, but the total size in front of it has
    // to be read first.
    statm >> size >> resident;
    // Converts pages to KiB: with 4096-byte pages the factor is 4, so 2500 pages give 10000 KiB.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Up to 10^4 ids of the catalog in a random order.
const std::vector<std::string>& sample(std::size_t entries)
{
    static std::vector<std::vector<std::string>> all(3);
    // Slot 0 is for 100 entries, slot 1 for 10000, and any other count lands in slot 2. A second
    // size falling into slot 2 would get the ids of whichever came first.
    std::vector<std::string>& s = all[entries == 100 ? 0 : entries == 10000 ? 1 : 2];
    if (s.empty()) {
        // The fixed seed gives the same ids in the same order on every run, so results can be
        // compared.
        std::mt19937 random(42);
        // Up to 10000 entries each id is taken once. For 1000000 entries, 10000 numbers are drawn
        // over the whole range, so an id may occur twice.
        for (std::size_t k = 0; k < std::min<std::size_t>(entries, 10000); ++k)
            s.push_back(id_of(entries <= 10000 ? k : random() % entries));
        // Without the shuffle the small catalogs would be asked in the order of their numbers.
        std::shuffle(s.begin(), s.end(), random);
    }
    return s;
}

const std::vector<std::string>& plural_sample(std::size_t entries)
{
    // Rounds each sampled number down to a multiple of ten, where make_catalog() wrote two plural
    // forms. The id "Message number 57 of the catalog" is cut after 15 characters, stoul() reads
    // 57 and stops at the space, and 57 / 10 * 10 gives 50. Ten sampled ids can thus become the
    // same plural id.
    static std::vector<std::vector<std::string>> all(3);
    std::vector<std::string>& s = all[entries == 100 ? 0 : entries == 10000 ? 1 : 2];
    if (s.empty())
        for (const std::string& id : sample(entries))
            s.push_back(id_of(std::stoul(id.substr(15)) / 10 * 10));
    return s;
}

// Open and first lookup: ours makes the narrow facet and asks once; glibc
// binds a domain it never saw and asks once.
void BM_open_first_lookup(benchmark::State& state)
{
    // The first argument is the entry count, the second says whether the domain has a file. The
    // run with 0 asks for "absent" and shows the cost to subtract.
    const std::size_t entries = static_cast<std::size_t>(state.range(0));
    make_catalog(entries);
    const gg::messages_info info = info_for(state.range(1) ? domain_of(entries) : "absent");
    const std::string id = id_of(entries / 2);
    for (auto _ : state) {
        // The facet dies at the end of each round, so the time includes freeing the catalog.
        std::unique_ptr<hl::message_format<char>> facet(gg::create_messages_facet<char>(info));
        benchmark::DoNotOptimize(facet->get(0, nullptr, id.c_str()));
    }
}

void BM_peer_glibc_open_first_lookup(benchmark::State& state)
{
    const std::size_t entries = static_cast<std::size_t>(state.range(0));
    make_catalog(entries);
    set_process_locale();
    const std::string id = id_of(entries / 2);
    for (auto _ : state) {
        // Making the link is file system work that is not part of opening a catalog, so the clock
        // stands still for it.
        state.PauseTiming();
        const std::string domain = state.range(1) ? fresh_glibc_domain(entries)
                                                  : "absent" + std::to_string(rand());
        state.ResumeTiming();
        bindtextdomain(domain.c_str(), scale_dir.c_str());
        // bindtextdomain() only records the directory; glibc looks for and loads the file at this
        // first lookup.
        benchmark::DoNotOptimize(dcgettext(domain.c_str(), id.c_str(), LC_MESSAGES));
    }
}

// Resident memory one opened catalog adds after 10^4 lookups (or all entries).
void BM_memory(benchmark::State& state)
{
    const std::size_t entries = static_cast<std::size_t>(state.range(0));
    make_catalog(entries);
    set_process_locale();
    long ours = 0, theirs = 0;
    for (auto _ : state) {
        // Both facets stay alive until the end of the round, so their memory is not given back
        // while the glibc share is being measured.
        const long before = rss_kib();
        std::unique_ptr<hl::message_format<char>> facet(gg::create_messages_facet<char>(info_for(domain_of(entries))));
        std::unique_ptr<hl::message_format<wchar_t>> wide(gg::create_messages_facet<wchar_t>(info_for(domain_of(entries))));
        for (const std::string& id : sample(entries))
            benchmark::DoNotOptimize(facet->get(0, nullptr, id.c_str()));
        // Covers the narrow and the wide facet together, though only the narrow one has been asked
        // for entries.
        ours = rss_kib() - before;
        const std::string domain = fresh_glibc_domain(entries);
        // Read anew after the link is made, so that the glibc figure starts from its own baseline.
        const long glibc_before = rss_kib();
        bindtextdomain(domain.c_str(), scale_dir.c_str());
        for (const std::string& id : sample(entries))
            benchmark::DoNotOptimize(dcgettext(domain.c_str(), id.c_str(), LC_MESSAGES));
        theirs = rss_kib() - glibc_before;
    }
    state.counters["ours_KiB"] = static_cast<double>(ours);
    state.counters["glibc_KiB"] = static_cast<double>(theirs);
}

// One locale shared by every thread, made once per size.
struct shared_catalog {
    // These two facets are called directly, without going through a std::locale.
    std::unique_ptr<hl::message_format<char>> narrow;
    std::unique_ptr<hl::message_format<wchar_t>> wide;
    std::locale with_catalog; // for the calls returning std::string
    // The plain domain name, without a serial, since this catalog is loaded once and then kept.
    std::string glibc_domain;
};

shared_catalog& shared(std::size_t entries)
{
    static std::unique_ptr<shared_catalog> all[3];
    // One flag per size, so preparing one catalog does not build the others.
    static std::once_flag once[3];
    const int k = entries == 100 ? 0 : entries == 10000 ? 1 : 2;
    std::unique_ptr<shared_catalog>& c = all[k];
    // All threads of a run get here at about the same time: one does the work while the others
    // wait, and then all read the same finished object.
    std::call_once(once[k], [&] {
        make_catalog(entries);
        set_process_locale();
        c.reset(new shared_catalog);
        c->narrow.reset(gg::create_messages_facet<char>(info_for(domain_of(entries))));
        c->wide.reset(gg::create_messages_facet<wchar_t>(info_for(domain_of(entries))));
        c->glibc_domain = domain_of(entries);
        // The locale gets a facet of its own, because std::locale manages its facets by reference
        // count while the unique_ptr members delete theirs themselves.
        c->with_catalog = std::locale(std::locale::classic(), gg::create_messages_facet<char>(info_for(domain_of(entries))));
        bindtextdomain(c->glibc_domain.c_str(), scale_dir.c_str());
        // The steady state: every sampled entry looked up once.
        for (const std::string& id : sample(entries)) {
            c->narrow->get(0, nullptr, id.c_str());
            hl::dgettext(c->glibc_domain, id.c_str(), c->with_catalog);
            dcgettext(c->glibc_domain.c_str(), id.c_str(), LC_MESSAGES);
        }
        // Called for its side effect: the static list is filled here, under the flag, so the
        // threads later only read it.
        plural_sample(entries);
    });
    return *c;
}

// hit and plural use ids that exist, plural only those with two forms; miss uses ids changed so
// that no entry matches.
enum kind { hit, miss, plural };

template<typename Lookup>
void steady(benchmark::State& state, kind k, Lookup lookup)
{
    const std::size_t entries = static_cast<std::size_t>(state.range(0));
    // Must stay ahead of the sample calls, which are free of races only once this has filled their
    // lists.
    shared_catalog* c = &shared(entries);
    const std::vector<std::string>& ids = k == plural ? plural_sample(entries) : sample(entries);
    // Each thread builds its own list of absent keys before the timed loop, so the string work is
    // not measured.
    std::vector<std::string> absent;
    if (k == miss)
        for (const std::string& id : ids)
            absent.push_back(id + " (absent)");
    const std::vector<std::string>& keys = k == miss ? absent : ids;
    // Starts the threads at different keys so that they do not walk the list in step. With 100
    // keys, thread 1 starts at 997 % 100 = 97 and thread 2 at 1994 % 100 = 94.
    std::size_t i = static_cast<std::size_t>(state.thread_index()) * 997 % keys.size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(*c, keys[i]));
        if (++i == keys.size())
            i = 0;
    }
    // Each thread reports its own iterations; the library adds them up for the rate.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_hit(benchmark::State& s)
{
    steady(s, hit, [](shared_catalog& c, const std::string& id) { return c.narrow->get(0, nullptr, id.c_str()); });
}
// The gettext-style calls returning std::string, against the facet's
// lookup (BM_hit, BM_plural).
void BM_dgettext_string(benchmark::State& s)
{
    // The domain is given by name here, while BM_hit passes its index.
    steady(s, hit, [](shared_catalog& c, const std::string& id) {
        return hl::dgettext(c.glibc_domain, id.c_str(), c.with_catalog);
    });
}
void BM_gettext_string(benchmark::State& s)
{
    steady(s, hit, [](shared_catalog& c, const std::string& id) { return hl::gettext(id.c_str(), c.with_catalog); });
}
void BM_ngettext_string(benchmark::State& s)
{
    // A count of 5 satisfies n != 1 and so selects form 1, "Nachrichten Nummer 50 des Katalogs"
    // for entry 50.
    steady(s, plural, [](shared_catalog& c, const std::string& id) {
        return hl::ngettext(id.c_str(), "plural", 5, c.with_catalog);
    });
}
void BM_peer_glibc_hit(benchmark::State& s)
{
    steady(s, hit, [](shared_catalog& c, const std::string& id) {
        return dcgettext(c.glibc_domain.c_str(), id.c_str(), LC_MESSAGES);
    });
}
void BM_miss(benchmark::State& s)
{
    steady(s, miss, [](shared_catalog& c, const std::string& id) { return c.narrow->get(0, nullptr, id.c_str()); });
}
void BM_peer_glibc_miss(benchmark::State& s)
{
    steady(s, miss, [](shared_catalog& c, const std::string& id) {
        return dcgettext(c.glibc_domain.c_str(), id.c_str(), LC_MESSAGES);
    });
}
void BM_plural(benchmark::State& s)
{
    steady(s, plural, [](shared_catalog& c, const std::string& id) { return c.narrow->get(0, nullptr, id.c_str(), 5); });
}
void BM_peer_glibc_plural(benchmark::State& s)
{
    // The literal "plural" is what gettext returns for this count when it finds no entry, so it
    // does not show up on a hit.
    steady(s, plural, [](shared_catalog& c, const std::string& id) {
        return dcngettext(c.glibc_domain.c_str(), id.c_str(), "plural", 5, LC_MESSAGES);
    });
}
void BM_hit_wide(benchmark::State& s)
{
    // One buffer per thread: assign() reuses its memory, and the lambda can name it without a
    // capture because it is not an automatic variable.
    thread_local std::wstring wide;
    steady(s, hit, [](shared_catalog& c, const std::string& id) {
        // Widening byte by byte is correct only because the ids are plain ASCII. This copy is part
        // of the measured time.
        wide.assign(id.begin(), id.end());
        return c.wide->get(0, nullptr, wide.c_str());
    });
}

// From a fresh catalog: open, then every sampled id once.
void BM_first_lookups(benchmark::State& state)
{
    const std::size_t entries = static_cast<std::size_t>(state.range(0));
    make_catalog(entries);
    const gg::messages_info info = info_for(domain_of(entries));
    const std::vector<std::string>& ids = sample(entries);
    for (auto _ : state) {
        std::unique_ptr<hl::message_format<char>> facet(gg::create_messages_facet<char>(info));
        for (const std::string& id : ids)
            benchmark::DoNotOptimize(facet->get(0, nullptr, id.c_str()));
    }
    // Counts lookups, not rounds: 20 rounds of 10000 ids report 200000 items, with the opening
    // spread over them.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ids.size()));
}

void BM_peer_glibc_first_lookups(benchmark::State& state)
{
    const std::size_t entries = static_cast<std::size_t>(state.range(0));
    make_catalog(entries);
    set_process_locale();
    const std::vector<std::string>& ids = sample(entries);
    for (auto _ : state) {
        state.PauseTiming();
        // A new name every round, or glibc would answer from the catalog it loaded in the first
        // one.
        const std::string domain = fresh_glibc_domain(entries);
        state.ResumeTiming();
        bindtextdomain(domain.c_str(), scale_dir.c_str());
        for (const std::string& id : ids)
            benchmark::DoNotOptimize(dcgettext(domain.c_str(), id.c_str(), LC_MESSAGES));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ids.size()));
}

// The first 24 domains installed in German, in name order.
std::vector<std::string> real_domains()
{
    std::vector<std::string> names;
    const std::string dir = "/usr/share/locale/de/LC_MESSAGES";
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            // The length test leaves out a file named just ".mo", whose domain would be empty;
            // "git.mo" yields "git".
            if (n.size() > 3 && n.compare(n.size() - 3, 3, ".mo") == 0)
                names.push_back(n.substr(0, n.size() - 3));
        }
        ::closedir(d);
    }
    // readdir() returns names in no fixed order, so sorting before the cut keeps the choice of 24
    // stable on one machine.
    std::sort(names.begin(), names.end());
    if (names.size() > 24)
        names.resize(24);
    return names;
}

// generate() with the cache off, the files opened once before (a locale
// that uses them stays alive), against the same generate() without domains.
void BM_generate(benchmark::State& state)
{
    // Argument 0 is the baseline without domains; the difference between the two runs is what the
    // catalogs add.
    const std::vector<std::string> domains = state.range(0) ? real_domains() : std::vector<std::string>();
    if (state.range(0) && domains.empty()) {
        state.SkipWithError("no catalogs installed under /usr/share/locale/de");
        return;
    }
    hl::generator gen;
    gen.add_messages_path("/usr/share/locale");
    for (const std::string& d : domains)
        gen.add_messages_domain(d);
    // Built outside the loop and kept until the end, so the timed calls do not include the first
    // opening of the files.
    const std::locale opened = gen("de_DE.UTF-8");
    for (auto _ : state)
        benchmark::DoNotOptimize(gen("de_DE.UTF-8"));
    state.counters["domains"] = static_cast<double>(domains.size());
}

void sizes(benchmark::internal::Benchmark* b)
{
    // sample(), plural_sample() and shared() have one slot for each of these three sizes; a fourth
    // needs a slot in all of them.
    for (long n : {100L, 10000L, 1000000L})
        b->Arg(n);
}

void sizes_and_presence(benchmark::internal::Benchmark* b)
{
    for (long n : {100L, 10000L, 1000000L})
        for (long present : {0L, 1L})
            b->Args({n, present});
    // Labels the arguments in the report, as in entries:100/file:1.
    b->ArgNames({"entries", "file"});
}

void threads(benchmark::internal::Benchmark* b)
{
    sizes(b);
    // Doubles the count each time: 1, 2, 4 and 8 threads for every size.
    b->ThreadRange(1, 8);
}

} // namespace

BENCHMARK(BM_open_first_lookup)->Apply(sizes_and_presence)->Iterations(100)->Unit(benchmark::kMicrosecond);
// The fixed count also limits how many domains pile up in glibc, which keeps one more for every
// round with a file.
BENCHMARK(BM_peer_glibc_open_first_lookup)->Apply(sizes_and_presence)->Iterations(100)->Unit(benchmark::kMicrosecond);
// The counters hold the figures of the last round only, so a single round is enough.
BENCHMARK(BM_memory)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_hit)->Apply(threads);
BENCHMARK(BM_peer_glibc_hit)->Apply(threads);
BENCHMARK(BM_dgettext_string)->Apply(threads);
BENCHMARK(BM_gettext_string)->Apply(threads);
BENCHMARK(BM_ngettext_string)->Apply(threads);
BENCHMARK(BM_miss)->Apply(threads);
BENCHMARK(BM_peer_glibc_miss)->Apply(threads);
BENCHMARK(BM_plural)->Apply(threads);
BENCHMARK(BM_peer_glibc_plural)->Apply(threads);
BENCHMARK(BM_hit_wide)->Apply(threads);
BENCHMARK(BM_first_lookups)->Apply(sizes)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peer_glibc_first_lookups)->Apply(sizes)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_generate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
