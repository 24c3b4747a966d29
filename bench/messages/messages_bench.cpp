// Catalog lookups on the real catalogs of installed programs (coreutils,
// git, ... in German, Russian, Japanese; make_catalogs.sh lays them out and
// says which were found), each catalog's own ids in a random order, every id
// once per round: the facet against the C library's gettext on the same
// files and ids. Also opening catalogs: without a hash table, and ones that
// must be converted, opened and then asked once for every entry.
#include "common/real_input.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/gnu_gettext.hpp>
#include <halyx/locale/message.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <iostream>
#include <libintl.h>
#include <locale>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace hl = halyx::locale;

namespace {

// Compares facet lookups with glibc's on the catalogs listed in catalogs.txt. register_all() reads
// that list and registers benchmarks according to each catalog's kind. Every benchmark calls
// prepare(), which on first use reads the keys, opens the facet, binds glibc and checks that both
// sides agree, then keeps the result for later calls. The lookup benchmarks share the loop in
// run(), while the load benchmarks open the catalog anew each round. The C library's locale and
// bindings belong to the whole process, so they are set again before they are relied on.
const std::string catalogs_dir = HALYX_BENCH_CATALOGS;
const std::string data_dir = HALYX_BENCH_DATA_DIR;

// The first five values come from one line of catalogs.txt, with the domain adjusted for the kind;
// the charset is read from the .mo file itself.
struct catalog {
    std::string locale;  // de_DE.UTF-8
    std::string lang;    // de
    std::string domain;  // coreutils_nohash: the file's domain
    std::string kind;    // hashed, nohash, latin1, eucjp
    std::string origin;  // the installed file, or "generated"
    std::string charset; // of the file

    std::string name() const { return lang + "/" + domain; }
};

// One entry in the shapes both sides need: the facet takes context and id apart, gettext takes
// them joined. All text is UTF-8, whatever the file uses.
struct lookup {
    std::string context; // empty: none
    std::string id;
    std::string glibc_key; // context "\4" id, as pgettext passes it
    std::string plural;
    int count = 0;
};

// The entries' keys in UTF-8 (what a program in a UTF-8 locale passes).
std::string to_utf8(const std::string& s, const std::string& charset)
{
    if (charset == "UTF-8")
        return s;
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    // Four output bytes for every input byte leave room for the growth to UTF-8; a 5-byte key gets
    // a buffer of 24.
    std::string out(s.size() * 4 + 4, '\0');
    // iconv() takes a non-const pointer but does not write to the input.
    char* in = const_cast<char*>(s.data());
    std::size_t in_left = s.size();
    char* o = &out[0];
    std::size_t out_left = out.size();
    iconv(cd, &in, &in_left, &o, &out_left);
    iconv_close(cd);
    // iconv() lowers out_left by what it wrote: with 18 of 24 bytes left, the string is cut to 6.
    out.resize(out.size() - out_left);
    return out;
}

std::string charset_of(const std::string& path)
{
    // Searches the raw bytes of the .mo file, since the header entry is stored there as plain
    // text. A file without the word, or one that cannot be read, counts as UTF-8.
    std::ifstream f(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::size_t at = b.find("charset=");
    if (at == std::string::npos)
        return "UTF-8";
    // Skips the 8 characters of "charset=" and stops at a space, line end or semicolon, so
    // "charset=EUC-JP\n" gives EUC-JP.
    const std::size_t end = b.find_first_of(" \n;", at + 8);
    return b.substr(at + 8, end - at - 8);
}

std::vector<lookup> lookups_of(const catalog& c)
{
    const std::string path = halyx_bench::mo_path(catalogs_dir, c.lang, c.domain);
    const std::vector<halyx_bench::mo_entry> entries = halyx_bench::read_mo(path);
    std::vector<lookup> out;
    // A fixed seed keeps the counts and the order the same from run to run.
    std::mt19937 rng(42);
    for (const halyx_bench::mo_entry& e : entries) {
        lookup l;
        const std::string key = to_utf8(e.key, c.charset);
        // Byte 4 separates context and id in a .mo key: "menu\4Open" becomes context "menu" and id
        // "Open", while glibc_key keeps the whole.
        const std::size_t eot = key.find('\4');
        if (eot != std::string::npos) {
            l.context = key.substr(0, eot);
            l.id = key.substr(eot + 1);
        } else {
            l.id = key;
        }
        l.glibc_key = key;
        l.plural = to_utf8(e.plural, c.charset);
        // Counts from 0 to 19, so that the plural rules of the various languages get to choose
        // different forms.
        l.count = static_cast<int>(rng() % 20);
        out.push_back(std::move(l));
    }
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

std::vector<catalog> read_catalogs()
{
    std::vector<catalog> out;
    std::ifstream list(catalogs_dir + "/catalogs.txt");
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream in(line);
        catalog c;
        std::string domain;
        in >> c.locale >> c.lang >> domain >> c.kind >> c.origin;
        // Variants lie beside the original under a suffixed name: "git" of kind nohash is the
        // domain git_nohash. This must be set before the next line builds the path from it.
        c.domain = c.kind == "hashed" ? domain : domain + "_" + c.kind;
        c.charset = charset_of(halyx_bench::mo_path(catalogs_dir, c.lang, c.domain));
        out.push_back(c);
    }
    return out;
}

hl::gnu_gettext::messages_info info_for(const catalog& c, const std::string& dir)
{
    hl::gnu_gettext::messages_info info;
    info.locale_language = c.lang;
    // In "de_DE.UTF-8" the underscore is at 2 and the dot at 5, so the country is the 2 characters
    // from 3, "DE". The list has to give locales in this full form.
    const std::size_t us = c.locale.find('_'), dot = c.locale.find('.');
    info.locale_country = c.locale.substr(us + 1, dot - us - 1);
    // The facet is asked for UTF-8 whatever charset the file has; that is what makes the latin1
    // and eucjp catalogs need conversion.
    info.locale_encoding = "UTF-8";
    info.domain_list.emplace_back(c.domain);
    info.search_paths.push_back(dir);
    return info;
}

// The process's C library locale and catalog binding for `c`.
bool glibc_for(const catalog& c, const std::string& dir)
{
    // Returns false when the system does not have the locale, before any binding is touched.
    if (std::setlocale(LC_ALL, c.locale.c_str()) == nullptr)
        return false;
    ::unsetenv("LANGUAGE");
    bindtextdomain(c.domain.c_str(), dir.c_str());
    // Makes gettext return UTF-8 too, so that check() can compare the two results byte for byte.
    bind_textdomain_codeset(c.domain.c_str(), "UTF-8");
    return true;
}

const char* facet_get(const hl::message_format<char>& f, const lookup& l)
{
    // An empty context stands for none and is passed as null, here and in the plural and load
    // benchmarks.
    return f.get(0, l.context.empty() ? nullptr : l.context.c_str(), l.id.c_str());
}

// Everything a benchmark needs for one catalog. The facet pointer refers into loc and lives only
// as long as it does. A non-empty error means the setup stopped early, and the facet may then be
// null.
struct prepared {
    catalog cat;
    std::vector<lookup> lookups;
    std::vector<lookup> plurals;
    std::vector<std::string> misses;
    std::locale loc;
    const hl::message_format<char>* facet = nullptr;
    std::string error;
};

// Both sides must give the same text for every id, or the race is not fair.
std::string check(const prepared& p)
{
    for (const lookup& l : p.lookups) {
        const char* ours = facet_get(*p.facet, l);
        const char* theirs = dcgettext(p.cat.domain.c_str(), l.glibc_key.c_str(), LC_MESSAGES);
        // gettext returns the very pointer it was given when it has no translation, so comparing
        // addresses detects a miss even where a translation equals its id.
        if (ours == nullptr || theirs == l.glibc_key.c_str() || std::strcmp(ours, theirs) != 0)
            return "the facet and gettext differ on \"" + l.glibc_key + "\"";
    }
    return std::string();
}

prepared& prepare(const catalog& c)
{
    // Held through unique_ptr so that references handed out earlier stay valid when the vector
    // grows.
    static std::vector<std::unique_ptr<prepared>> all;
    for (auto& p : all)
        if (p->cat.domain == c.domain && p->cat.lang == c.lang)
            return *p;
    auto p = std::make_unique<prepared>();
    p->cat = c;
    p->lookups = lookups_of(c);
    for (const lookup& l : p->lookups) {
        if (!l.plural.empty())
            p->plurals.push_back(l);
        // Turns each key into one that should not exist but has nearly the same length and the
        // same bytes: "Open" becomes "nepO~". The added character changes even keys that read the
        // same backwards.
        std::string m(l.glibc_key.rbegin(), l.glibc_key.rend());
        p->misses.push_back(m + "~");
    }
    try {
        p->loc = std::locale(std::locale::classic(),
                             hl::gnu_gettext::create_messages_facet<char>(info_for(c, catalogs_dir)));
        // Taken from the locale once, so the loops using this pointer do not pay for use_facet on
        // every lookup.
        p->facet = &std::use_facet<hl::message_format<char>>(p->loc);
        if (!glibc_for(c, catalogs_dir))
            p->error = c.locale + " is missing (run through scripts/bench.sh)";
        else
            p->error = check(*p);
    } catch (const std::exception& e) {
        // A catalog that cannot be opened is still stored, with its message, so each of its
        // benchmarks that tests error is skipped without trying again.
        p->error = e.what();
    }
    all.push_back(std::move(p));
    return *all.back();
}

// The items function returns a reference to one of the lists in prepared, so the loop works on the
// stored keys without copying them.
template<typename Items, typename Lookup>
void run(benchmark::State& state, const catalog& c, const Items& (*items)(const prepared&), Lookup lookup)
{
    prepared& p = prepare(c);
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    // Needed even when prepare() found a stored result: another catalog may have changed the
    // process locale since, and the load benchmarks bind the domain to other directories.
    glibc_for(c, catalogs_dir);
    const Items& v = items(p);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(p, v[i]));
        if (++i == v.size())
            i = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

const std::vector<lookup>& hits(const prepared& p) { return p.lookups; }
const std::vector<lookup>& plurals(const prepared& p) { return p.plurals; }
const std::vector<std::string>& misses(const prepared& p) { return p.misses; }

void hit(benchmark::State& s, catalog c)
{
    run(s, c, hits, [](const prepared& p, const lookup& l) { return facet_get(*p.facet, l); });
}
void peer_hit(benchmark::State& s, catalog c)
{
    run(s, c, hits,
        [](const prepared& p, const lookup& l) { return dcgettext(p.cat.domain.c_str(), l.glibc_key.c_str(), LC_MESSAGES); });
}
void miss(benchmark::State& s, catalog c)
{
    run(s, c, misses, [](const prepared& p, const std::string& id) { return p.facet->get(0, nullptr, id.c_str()); });
}
void peer_miss(benchmark::State& s, catalog c)
{
    run(s, c, misses,
        [](const prepared& p, const std::string& id) { return dcgettext(p.cat.domain.c_str(), id.c_str(), LC_MESSAGES); });
}
void plural(benchmark::State& s, catalog c)
{
    run(s, c, plurals, [](const prepared& p, const lookup& l) {
        return p.facet->get(0, l.context.empty() ? nullptr : l.context.c_str(), l.id.c_str(), l.count);
    });
}
void plural_ngettext(benchmark::State& s, catalog c)
{
    // Goes through the locale rather than the stored facet pointer, so finding the facet and
    // building the returned std::string are part of the time.
    run(s, c, plurals, [](const prepared& p, const lookup& l) {
        return hl::ngettext(l.id.c_str(), l.plural.c_str(), l.count, p.loc);
    });
}
void plural_translate_str(benchmark::State& s, catalog c)
{
    // Also pays for building the message object that str() then translates.
    run(s, c, plurals, [](const prepared& p, const lookup& l) {
        return hl::translate(l.id.c_str(), l.plural.c_str(), l.count).str(p.loc);
    });
}
void peer_plural(benchmark::State& s, catalog c)
{
    run(s, c, plurals, [](const prepared& p, const lookup& l) {
        // The joined key carries the context here, since dcngettext() has no parameter for it.
        return dcngettext(p.cat.domain.c_str(), l.glibc_key.c_str(), l.plural.c_str(),
                          static_cast<unsigned long>(l.count), LC_MESSAGES);
    });
}

// Opening the catalog; reported per entry.
template<typename CharType>
void open(benchmark::State& state, catalog c)
{
    const prepared& p = prepare(c);
    const hl::gnu_gettext::messages_info info = info_for(c, catalogs_dir);
    for (auto _ : state) {
        // The locale owns the facet and frees it at the end of the round, so closing the catalog
        // is timed as well.
        std::locale l(std::locale::classic(), hl::gnu_gettext::create_messages_facet<CharType>(info));
        benchmark::DoNotOptimize(l);
    }
    // Multiplying by the number of entries makes the rate comparable between catalogs of different
    // sizes.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * p.lookups.size()));
}

// A directory that names the catalogs afresh: the C library loads a catalog
// once per path, so every round of a load benchmark needs a path of its own.
std::string fresh_dir()
{
    static int n = 0;
    // The process id keeps two runs apart and the counter keeps rounds apart, as in load4242_0 and
    // load4242_1.
    const std::string dir = data_dir + "/load" + std::to_string(getpid()) + "_" + std::to_string(n++);
    ::unlink(dir.c_str());
    if (::symlink(catalogs_dir.c_str(), dir.c_str()) != 0)
        return catalogs_dir;
    return dir;
}

// A fixed number, because each glibc round leaves another catalog in memory until the process
// ends.
constexpr int load_rounds = 20;

// Opening the catalog, then one lookup of every entry: what a program that
// shows each of its messages once pays.
template<typename CharType>
void load_and_lookup(benchmark::State& state, catalog c)
{
    prepared& p = prepare(c);
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    // Keys are converted to the facet's character type before the clock starts, so only the
    // opening and the lookups are measured.
    std::vector<std::basic_string<CharType>> contexts, ids;
    for (const lookup& l : p.lookups) {
        contexts.push_back(hl::conv::to_utf<CharType>(l.context, "UTF-8"));
        ids.push_back(hl::conv::to_utf<CharType>(l.id, "UTF-8"));
    }
    const hl::gnu_gettext::messages_info info = info_for(c, catalogs_dir);
    for (auto _ : state) {
        std::locale l(std::locale::classic(), hl::gnu_gettext::create_messages_facet<CharType>(info));
        const auto& f = std::use_facet<hl::message_format<CharType>>(l);
        for (std::size_t i = 0; i < ids.size(); ++i)
            benchmark::DoNotOptimize(f.get(0, contexts[i].empty() ? nullptr : contexts[i].c_str(), ids[i].c_str()));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ids.size()));
}

void peer_load_and_lookup(benchmark::State& state, catalog c)
{
    prepared& p = prepare(c);
    if (!p.error.empty()) {
        state.SkipWithError(p.error.c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = fresh_dir();
        // Points the domain at the new path, which still leads to the same files. Nothing is
        // loaded yet; the first dcgettext() below does that within the timed part.
        glibc_for(c, dir);
        state.ResumeTiming();
        for (const lookup& l : p.lookups)
            benchmark::DoNotOptimize(dcgettext(c.domain.c_str(), l.glibc_key.c_str(), LC_MESSAGES));
        // The link can go once the lookups are done, since the catalog is loaded by then; removing
        // it is not timed.
        state.PauseTiming();
        ::unlink(dir.c_str());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * p.lookups.size()));
}

void register_all()
{
    const std::vector<catalog> cats = read_catalogs();
    if (cats.empty())
        std::cerr << "no benchmark catalogs in " << catalogs_dir << '\n';
    for (const catalog& c : cats) {
        std::cerr << "catalog " << c.name() << " (" << c.kind << ", " << c.charset << ", " << c.locale
                  << "): " << (c.origin == "generated" ? "a generated catalog, none is installed" : c.origin) << '\n';
        const std::string n = "/" + c.name();
        // Hits are compared with and without a hash table in the file; misses and plurals are
        // measured on the hashed catalogs only.
        if (c.kind == "hashed" || c.kind == "nohash") {
            // The names read like BM_hit/de/coreutils, so a filter can pick a benchmark, a
            // language or a program.
            benchmark::RegisterBenchmark(("BM_hit" + n).c_str(), hit, c);
            benchmark::RegisterBenchmark(("BM_peer_glibc_hit" + n).c_str(), peer_hit, c);
        }
        if (c.kind == "hashed") {
            benchmark::RegisterBenchmark(("BM_miss" + n).c_str(), miss, c);
            benchmark::RegisterBenchmark(("BM_peer_glibc_miss" + n).c_str(), peer_miss, c);
            benchmark::RegisterBenchmark(("BM_plural" + n).c_str(), plural, c);
            benchmark::RegisterBenchmark(("BM_plural_ngettext" + n).c_str(), plural_ngettext, c);
            benchmark::RegisterBenchmark(("BM_plural_translate_str" + n).c_str(), plural_translate_str, c);
            benchmark::RegisterBenchmark(("BM_peer_glibc_plural" + n).c_str(), peer_plural, c);
            benchmark::RegisterBenchmark(("BM_open" + n).c_str(), open<char>, c);
        }
        if (c.kind == "nohash")
            benchmark::RegisterBenchmark(("BM_open_no_hash" + n).c_str(), open<char>, c);
    }
    // Last: every round leaves a catalog loaded in the C library, which
    // slows its later lookups.
    for (const catalog& c : cats) {
        const std::string n = "/" + c.name();
        if (c.kind == "hashed") {
            benchmark::RegisterBenchmark(("BM_load_and_lookup_wide" + n).c_str(), load_and_lookup<wchar_t>, c)
                ->Iterations(load_rounds)
                ->Unit(benchmark::kMicrosecond);
        }
        // The glibc load run is registered for all three kinds: for hashed catalogs it stands
        // against the wide facet, for the other two against the narrow facet that has to convert.
        if (c.kind == "hashed" || c.kind == "latin1" || c.kind == "eucjp") {
            if (c.kind != "hashed")
                benchmark::RegisterBenchmark(("BM_load_and_lookup_converted" + n).c_str(), load_and_lookup<char>, c)
                    ->Iterations(load_rounds)
                    ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("BM_peer_glibc_load_and_lookup" + n).c_str(), peer_load_and_lookup, c)
                ->Iterations(load_rounds)
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

} // namespace

// Registration happens at run time because the set of benchmarks depends on the catalogs found. It
// must come after Initialize(), which takes the library's own flags, and before the run.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    register_all();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
