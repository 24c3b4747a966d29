// Threads sharing one generator and the locales it made, all at once:
// translating, formatting numbers and dates, collating, converting case,
// building calendars, while the process-wide time zone changes. Under the
// thread sanitizer this finds data races; in every build each thread must get
// exactly the answers a single thread gets.
#include "test_locales.hpp"

#include <halyx/locale.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace hl = halyx::locale;
namespace as = halyx::locale::as;

namespace {

constexpr int thread_count = 8;
constexpr int rounds = 64;

const std::vector<std::string> names = {"de_DE.UTF-8", "ru_RU.UTF-8", "en_US.UTF-8", "de_DE.ISO-8859-1",
                                        "fr_FR.UTF-8", "C", "ru_RU.KOI8-R", "zh_CN.GBK"};
const char* const zones[] = {"GMT+1", "UTC-3:30"};

void configure(hl::generator& gen)
{
    gen.add_messages_domain("stress");
    gen.add_messages_path(halyx_test::binary_path("reliability/catalogs"));
}

// Runs `work(thread, round)` on thread_count threads, started together.
void run_together(const std::function<void(int, int)>& work)
{
    std::atomic<int> waiting{thread_count};
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t)
        threads.emplace_back([&, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            for (int r = 0; r < rounds; ++r)
                work(t, r);
        });
    for (auto& th : threads)
        th.join();
}

std::string or_null(const char* s)
{
    return s != nullptr ? s : "(null)";
}

// Everything one round does with a locale, as one string; `r` varies the input.
std::string use(const std::locale& l, int r)
{
    std::string out;
    const auto& inf = std::use_facet<hl::info>(l);
    out += inf.name() + "|" + inf.encoding() + "|";

    const auto& cat = std::use_facet<hl::message_format<char>>(l);
    const int domain = cat.domain("stress");
    out += or_null(cat.get(domain, nullptr, "hello")) + "|" + or_null(cat.get(domain, "menu", "Open")) + "|" +
           or_null(cat.get(domain, nullptr, "file", r)) + "|";
    out += hl::translate("menu", "Open").str(l, "stress") + "|" + hl::translate("file", "files", r).str(l, "stress") +
           "|" + (hl::format("{1,num} {2,w=6,<}!{3,date,tz=GMT+1}") % (r * 1000.5) % "x" %
                  static_cast<std::time_t>(1500000000 + 60 * r)).str(l) + "|";
    const auto& wcat = std::use_facet<hl::message_format<wchar_t>>(l);
    const wchar_t* wide = wcat.get(wcat.domain("stress"), nullptr, L"file", r + 1);
    out += std::to_string(wide != nullptr ? std::wcslen(wide) : 0) + "|";

    std::ostringstream ss;
    ss.imbue(l);
    ss << as::number << 12345.5 + r << '|' << as::percent << 0.25 << '|' << as::time_zone("GMT+2")
       << as::datetime << as::date_medium << as::time_short << static_cast<std::time_t>(1700000000 + 3600 * r) << '|'
       << as::ftime("%Y-%m-%d %H") << static_cast<std::time_t>(1000000000 + 86400 * r) << '|' << as::spellout << r
       << '|' << as::ordinal << r + 1 << '|' << as::time_zone("Europe/Berlin") << as::time << as::time_long
       << static_cast<std::time_t>(1700000000 + 7200 * r);
    out += ss.str() + "|";

    // What the locale wrote, read back as the same locale reads it.
    std::ostringstream num;
    num.imbue(l);
    num << as::number << 12345.5 + r << ' ' << as::time_zone("GMT") << as::date << static_cast<std::time_t>(86400 * r);
    std::istringstream in(num.str());
    in.imbue(l);
    double back = 0;
    std::time_t day = 0;
    in >> as::number >> back >> as::time_zone("GMT") >> as::date >> day;
    out += std::to_string(back) + " " + std::to_string(day) + (in.fail() ? " failed|" : "|");

    std::wostringstream ws;
    ws.imbue(l);
    ws << as::number << 9876.5 - r << L'|' << as::time_zone("UTC") << as::date_full
       << as::date << static_cast<std::time_t>(1600000000 + 86400 * r);
    out += hl::conv::from_utf(ws.str(), "UTF-8") + "|";

    // The character classes: the standard narrow ctype fills its widen and
    // narrow tables on first use, which must not happen here, on shared locales.
    const auto& ct = std::use_facet<std::ctype<char>>(l);
    std::string bytes = "Gr\xfc\xdf" "e \xe9" + std::to_string(r);
    std::string classes;
    for (char c : bytes)
        classes += ct.is(std::ctype_base::alpha, c) ? 'a' : '-';
    std::string narrowed(bytes.size(), '\0');
    ct.narrow(bytes.data(), bytes.data() + bytes.size(), '?', &narrowed[0]);
    ct.widen(narrowed.data(), narrowed.data() + narrowed.size(), &narrowed[0]);
    ct.toupper(&bytes[0], bytes.data() + bytes.size());
    std::wstring widened(bytes.size(), L'\0');
    std::use_facet<std::ctype<wchar_t>>(l).widen(bytes.data(), bytes.data() + bytes.size(), &widened[0]);
    out += classes + narrowed + bytes + std::to_string(std::count(widened.begin(), widened.end(), wchar_t(-1))) + "|";

    const auto& coll = std::use_facet<std::collate<char>>(l);
    const std::string a = "apple" + std::to_string(r), b = "Apfel";
    out += std::to_string(coll.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size())) + "|";
    if (hl::has_collation_levels<char>(l))
        out += std::to_string(hl::compare(a, b, hl::collator_base::primary, l)) + hl::sort_key(b, hl::collator_base::secondary, l) + "|";

    const auto& conv = std::use_facet<hl::converter<char>>(l);
    const std::string text = inf.utf8() ? "stra\xc3\x9f" "e \xc3\xa4rger" : "strasse";
    out += conv.convert(hl::converter_base::to_upper_case, text.data(), text.data() + text.size()) + "|";
    out += hl::to_title(text, l) + "|";

    // Boundaries: the facet opens its break iterators on first use, which
    // many threads reach at once here.
    if (std::has_facet<hl::boundary::boundary_indexing<char>>(l)) {
        namespace hb = hl::boundary;
        hb::segment_index<char> words(hb::boundary_type::word, text, l);
        words.rule(hb::word_any);
        for (const auto& w : words)
            out += w.str() + "/";
        const hb::segment_index<char> sentences(r % 2 ? hb::boundary_type::sentence : hb::boundary_type::line, text, l);
        out += std::to_string(sentences.breaks().size()) + "|";
    }

    const hl::calendar cal(l, "GMT+3");
    hl::date_time when(1700000000.0 + 86400.0 * r, cal);
    when += hl::period::month(1);
    out += std::to_string(when.get(hl::period::year())) + "-" + std::to_string(when.get(hl::period::month())) + "-" +
           std::to_string(when.get(hl::period::day())) + " w" + std::to_string(when.get(hl::period::week_of_year())) +
           " f" + std::to_string(cal.first_day_of_week());
    return out;
}

struct setup {
    bool cache;
    const char* backend; ///< serves every category
};

void PrintTo(const setup& s, std::ostream* os)
{
    *os << s.backend << (s.cache ? " cache on" : " cache off");
}

hl::localization_backend_manager registry(const setup& s)
{
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select(s.backend, hl::cat_all);
    return m;
}

class Stress : public ::testing::TestWithParam<setup> {
protected:
    void SetUp() override
    {
        for (const auto& n : names)
            HALYX_REQUIRE_LOCALE(n);
        configure(gen);
        gen.locale_cache_enabled(GetParam().cache);
    }
    void TearDown() override { hl::time_zone::global(""); }

    hl::generator gen{registry(GetParam())};
};

TEST_P(Stress, shared_generator_and_locales_answer_as_on_one_thread)
{
    std::vector<std::vector<std::string>> expected(names.size());
    {
        hl::generator single(registry(GetParam()));
        configure(single);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::locale l = single.generate(names[i]);
            for (int r = 0; r < rounds; ++r)
                expected[i].push_back(use(l, r));
        }
    }
    // The answers must depend on the locale, or this test would prove little.
    ASSERT_NE(expected[0][1], expected[1][1]);
    ASSERT_NE(expected[0][1], expected[3][1]);

    // Locales shared by all threads, beside the ones each generates itself.
    std::vector<std::locale> shared;
    for (const auto& n : names)
        shared.push_back(gen.generate(n));

    std::atomic<int> wrong{0};
    run_together([&](int t, int r) {
        const std::size_t i = static_cast<std::size_t>(t + r) % names.size();
        const std::locale l = (r % 2 == 0) ? gen.generate(names[i]) : shared[i];
        if (use(l, r) != expected[i][r])
            ++wrong;

        // Streams and calendars made now copy whichever zone is current.
        if (t == 0)
            hl::time_zone::global(zones[r % 2]);
        const std::string now = hl::calendar(l).get_time_zone();
        std::ostringstream ss;
        ss << as::local_time;
        const std::string stream_zone = hl::ios_info::get(ss).time_zone();
        for (const std::string& z : {now, stream_zone})
            if (z != "" && z != zones[0] && z != zones[1])
                ++wrong;
        // The process-wide registry is replaced while other threads copy it
        // into generators of their own.
        if (t == 1)
            hl::localization_backend_manager::global(hl::localization_backend_manager::global());
        hl::generator own;
        own.categories(hl::cat_information);
        if (std::use_facet<hl::info>(own.generate(names[i])).name() != names[i])
            ++wrong;
    });
    EXPECT_EQ(wrong.load(), 0);
}

// What the catalogs and the info facet answer, for the cases below: the
// standard facets' own caches, which libstdc++ fills where the sanitizer
// cannot see it, stay out of them.
std::string translations(const std::locale& l, int r)
{
    std::string out = std::use_facet<hl::info>(l).name() + "|";
    const auto& cat = std::use_facet<hl::message_format<char>>(l);
    const int domain = cat.domain("stress");
    out += or_null(cat.get(domain, nullptr, "hello")) + "|" + or_null(cat.get(domain, "menu", "Open")) + "|" +
           or_null(cat.get(domain, nullptr, "file", r)) + "|";
    const auto& wcat = std::use_facet<hl::message_format<wchar_t>>(l);
    const wchar_t* wide = wcat.get(wcat.domain("stress"), nullptr, L"file", r + 1);
    return out + std::to_string(wide != nullptr ? std::wcslen(wide) : 0);
}

// clear_cache() while other threads generate and use cached locales: no
// reader may meet an entry that was freed under it, and every answer stays
// right.
TEST_P(Stress, clear_cache_beside_generate)
{
    if (!GetParam().cache)
        GTEST_SKIP() << "the cache is off";
    std::vector<std::string> expected;
    for (const auto& n : names)
        expected.push_back(translations(gen.generate(n), 1));
    // Each thread keeps what it got until all are done: libstdc++ counts a
    // locale's references where the sanitizer cannot see it, so the last
    // reference is dropped here, after the threads joined.
    std::vector<std::vector<std::locale>> kept(thread_count);
    std::atomic<int> wrong{0};
    run_together([&](int t, int r) {
        if (t == 0) {
            gen.clear_cache();
            return;
        }
        const std::size_t i = static_cast<std::size_t>(t * 7 + r) % names.size();
        kept[t].push_back(gen.generate(names[i]));
        if (translations(kept[t].back(), 1) != expected[i])
            ++wrong;
    });
    EXPECT_EQ(wrong.load(), 0);
}

// Catalogs are shared by every locale that names the same file and filled
// lazily on first lookup: threads looking up the same entries for the first
// time in locales made at once get one answer each.
TEST_P(Stress, lazily_filled_catalogs_shared_by_new_locales)
{
    std::vector<std::string> expected;
    for (const auto& n : names) {
        hl::generator single(registry(GetParam()));
        configure(single);
        expected.push_back(translations(single.generate(n), 2));
    }
    for (int round = 0; round < 4; ++round) {
        std::vector<std::locale> fresh;
        for (const auto& n : names)
            fresh.push_back(gen.generate(n));
        std::atomic<int> wrong{0};
        run_together([&](int t, int r) {
            const std::size_t i = static_cast<std::size_t>(t + r) % names.size();
            if (translations(fresh[i], 2) != expected[i])
                ++wrong;
        });
        EXPECT_EQ(wrong.load(), 0);
        gen.clear_cache();
    }
}

// A locale's catalogs remember the answers they gave, in a table that grows
// while other threads read it: threads asking ids nobody asked before
// (missing ones, so the table keeps growing) between the ones the catalog
// has get every answer right.
TEST_P(Stress, remembered_answers_grow_beside_readers)
{
    hl::generator single(registry(GetParam()));
    configure(single);
    const std::string expected = translations(single.generate(names[0]), 1);
    const std::locale l = gen.generate(names[0]);
    const auto& cat = std::use_facet<hl::message_format<char>>(l);
    const int domain = cat.domain("stress");
    std::atomic<int> wrong{0};
    run_together([&](int t, int r) {
        for (int k = 0; k < 32; ++k) {
            const std::string id = "absent " + std::to_string((t + k) % 4) + "/" + std::to_string(r) + "/" +
                                   std::to_string(k);
            if (cat.get(domain, nullptr, id.c_str()) != nullptr)
                ++wrong;
        }
        if (translations(l, 1) != expected)
            ++wrong;
    });
    EXPECT_EQ(wrong.load(), 0);
}

std::vector<setup> setups()
{
    std::vector<setup> all{{false, "posix"}, {true, "posix"}, {false, "std"}, {true, "std"}};
    if (HALYX_TEST_WITH_ICU) {
        all.push_back({false, "icu"});
        all.push_back({true, "icu"});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(backends, Stress, ::testing::ValuesIn(setups()),
                         [](const ::testing::TestParamInfo<setup>& p) {
                             return std::string(p.param.backend) + (p.param.cache ? "_cache_on" : "_cache_off");
                         });

} // namespace
