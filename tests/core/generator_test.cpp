/*
 * Drives hl::generator with a backend that localises nothing and writes each request to a log, so
 * tests can compare the exact install and option calls. The fixture owns the log and a manager
 * holding that backend; a test builds a generator from the manager, changes settings, calls
 * generate() and reads the log through installs() and options(). The cache is judged by two signs:
 * whether two std::locale objects compare equal, and whether the log has grown. The log runs on
 * across generators within a test, so a test that looks at one phase clears it or notes its size
 * first.
 */
#include "recording_backend.hpp"

#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <thread>
#include <vector>

namespace hl = halyx::locale;
using halyx_test::call_log;
using halyx_test::recording_backend;

namespace {

// GoogleTest builds a new fixture object for each test, so no logged call or registered backend
// carries over from one test to the next.
class generator_calls : public ::testing::Test {
protected:
    generator_calls()
    {
        // clone() copies the shared_ptr, not the log behind it, so calls made on a clone of this
        // backend still land in the list the test reads.
        manager.add_backend("rec", std::make_unique<recording_backend>("rec", log));
    }

    // Keeps the install calls in log order and cuts the 12 characters of "rec install ", so "rec
    // install 4 1" comes back as "4 1": category, then character type, both in decimal. It reads
    // the log without its mutex, so no other thread may be generating meanwhile.
    std::vector<std::string> installs() const
    {
        std::vector<std::string> out;
        // With a start position of 0, rfind can match only at the beginning, which makes this a
        // prefix test.
        for (const auto& c : log->calls)
            if (c.rfind("rec install", 0) == 0)
                out.push_back(c.substr(12));
        return out;
    }
    // Works like installs() with an 11-character prefix: "rec option locale=x" comes back as
    // "locale=x". Entries such as "rec clear" match neither prefix and never show up in a
    // comparison.
    std::vector<std::string> options() const
    {
        std::vector<std::string> out;
        for (const auto& c : log->calls)
            if (c.rfind("rec option", 0) == 0)
                out.push_back(c.substr(11));
        return out;
    }

    // Set by its initialiser before the constructor body runs, which needs it to build the
    // backend.
    std::shared_ptr<call_log> log = std::make_shared<call_log>();
    hl::localization_backend_manager manager;
};

TEST_F(generator_calls, defaults_install_every_category_and_type_in_order)
{
    hl::generator gen(manager);
    EXPECT_EQ(gen.categories(), hl::cat_all);
    EXPECT_EQ(gen.characters(), hl::chars_all);
    EXPECT_FALSE(gen.locale_cache_enabled());
    gen.generate("de_DE.UTF-8");
    std::vector<std::string> expected;
    // The category is the outer loop, so "1 1", "1 2", "1 4" and "1 8" come before "2 1". Seven
    // categories times four types give 28 calls, and the two below make 30; comparing vectors
    // checks the order too.
    for (unsigned cat = 1; cat <= 0x40; cat <<= 1)
        for (unsigned type = 1; type <= 8; type <<= 1)
            expected.push_back(std::to_string(cat) + " " + std::to_string(type));
    // 65536 is cat_calendar and 131072 is cat_information. Neither depends on a character type, so
    // each is installed once with type 0.
    expected.push_back("65536 0");
    expected.push_back("131072 0");
    EXPECT_EQ(installs(), expected);
    EXPECT_EQ(options(), std::vector<std::string>{"locale=de_DE.UTF-8"});
}

TEST_F(generator_calls, masks_select_the_calls)
{
    struct mask_case {
        hl::category_mask cats;
        hl::char_type_mask chars;
        std::vector<std::string> expected;
    };
    // The mask of character types applies to the low categories only: with no types at all, the
    // calendar and information calls remain, and with all types the calendar is still installed
    // once. Bits that stand for no category or type, here 0x80, 0x40000 and 0x10, lead to no call.
    const mask_case cases[] = {
        {hl::cat_formatting, hl::chars_narrow, {"4 1"}},
        {hl::cat_all, 0, {"65536 0", "131072 0"}},
        {hl::cat_collation | hl::cat_information | 0x80 | 0x40000, hl::chars_wide | 0x10, {"2 2", "131072 0"}},
        {hl::cat_calendar, hl::chars_all, {"65536 0"}},
    };
    for (const auto& c : cases) {
        log->calls.clear();
        hl::generator gen(manager);
        gen.categories(c.cats);
        gen.characters(c.chars);
        gen.generate("C");
        EXPECT_EQ(installs(), c.expected) << std::hex << c.cats << " " << c.chars;
    }
}

TEST_F(generator_calls, options_are_sent_in_order)
{
    hl::generator gen(manager);
    // An empty mask asks for no facets, yet the options still have to reach the backend.
    gen.categories(0);
    gen.add_messages_domain("a");
    gen.add_messages_domain("b");
    // A domain added again keeps its first place and is sent once, while a path added twice below
    // is sent twice.
    gen.add_messages_domain("a");
    gen.add_messages_path("/p");
    gen.add_messages_path("/p");
    gen.generate("x");
    EXPECT_EQ(options(), (std::vector<std::string>{"locale=x", "message_application=a", "message_application=b",
                                                    "message_path=/p", "message_path=/p"}));

    log->calls.clear();
    // A default domain goes to the front of the list, whether it is known or new: from a, b the
    // first call makes b, a and the second makes c, b, a.
    gen.set_default_messages_domain("b");
    gen.set_default_messages_domain("c");
    gen.use_ansi_encoding(true);
    EXPECT_TRUE(gen.use_ansi_encoding());
    gen.generate("");
    EXPECT_EQ(options(), (std::vector<std::string>{"locale=", "use_ansi_encoding=true", "message_application=c",
                                                    "message_application=b", "message_application=a",
                                                    "message_path=/p", "message_path=/p"}));

    log->calls.clear();
    gen.clear_domains();
    gen.clear_paths();
    // When the setting is off its option is left out, not sent with the value false.
    gen.use_ansi_encoding(false);
    gen.generate("y");
    EXPECT_EQ(options(), std::vector<std::string>{"locale=y"});
}

// Every setting that changes what generate() makes is part of the cache's
// key; the base is not.
TEST_F(generator_calls, cache_is_keyed_by_name_and_settings)
{
    // The rows that clear domains and paths start from lists that are already empty, and still the
    // next generate() must build anew. The categories row keeps cat_information because this
    // backend returns the base itself for other categories; two copies of one base are equal with
    // or without a cache, so the last check in the loop would prove nothing.
    const std::pair<const char*, std::function<void(hl::generator&)>> settings[] = {
        {"domain", [](hl::generator& g) { g.add_messages_domain("d"); }},
        {"default domain", [](hl::generator& g) { g.set_default_messages_domain("d"); }},
        {"no domains", [](hl::generator& g) { g.clear_domains(); }},
        {"path", [](hl::generator& g) { g.add_messages_path("/p"); }},
        {"no paths", [](hl::generator& g) { g.clear_paths(); }},
        {"categories", [](hl::generator& g) { g.categories(hl::cat_collation | hl::cat_information); }},
        {"characters", [](hl::generator& g) { g.characters(hl::chars_narrow); }},
        {"ansi encoding", [](hl::generator& g) { g.use_ansi_encoding(true); }},
    };
    for (const auto& [what, change] : settings) {
        SCOPED_TRACE(what);
        hl::generator gen(manager);
        gen.locale_cache_enabled(true);
        const std::locale first = gen.generate("de_DE");
        const std::size_t calls = log->calls.size();
        const std::locale other_base = hl::util::create_info(std::locale::classic(), "base");
        // The name is already cached, so the locale built on the first base comes back and the new
        // base is not used.
        EXPECT_TRUE(gen.generate(other_base, "de_DE") == first);
        EXPECT_EQ(log->calls.size(), calls);
        change(gen);
        const std::locale changed = gen.generate("de_DE");
        EXPECT_FALSE(changed == first);
        EXPECT_GT(log->calls.size(), calls);
        EXPECT_TRUE(gen.generate("de_DE") == changed);
    }

    hl::generator gen(manager);
    gen.locale_cache_enabled(true);
    const std::locale first = gen.generate("de_DE");
    const std::size_t calls = log->calls.size();
    // Switching the cache off bypasses it without emptying it: the next call goes to the backend,
    // and once the cache is on again the locale from before is still found.
    gen.locale_cache_enabled(false);
    gen.generate("de_DE");
    EXPECT_GT(log->calls.size(), calls);
    const std::size_t after_off = log->calls.size();
    gen.locale_cache_enabled(true);
    EXPECT_TRUE(gen.generate("de_DE") == first);
    EXPECT_EQ(log->calls.size(), after_off);

    gen.clear_cache();
    // The hit just before added nothing to the log, so after_off is still the right mark to
    // measure from.
    EXPECT_FALSE(gen.generate("de_DE") == first);
    EXPECT_GT(log->calls.size(), after_off);
}

TEST_F(generator_calls, cache_keeps_the_most_recently_used)
{
    hl::generator gen(manager);
    gen.locale_cache_enabled(true);
    // One category keeps a miss down to one install, and the info facet it adds makes each newly
    // built locale differ from the others.
    gen.categories(hl::cat_information);
    const std::size_t capacity = hl::generator::locale_cache_capacity;
    const std::locale oldest = gen.generate("n0");
    const std::locale used = gen.generate("n1");
    // n0 and n1 are in already, so counting from 2 fills the cache to exactly its capacity and
    // evicts nothing yet.
    for (std::size_t i = 2; i < capacity; ++i)
        gen.generate("n" + std::to_string(i));
    EXPECT_TRUE(gen.generate("n0") == oldest); // now the most recently used
    gen.generate("n" + std::to_string(capacity)); // one too many: n1 goes
    log->calls.clear();
    EXPECT_TRUE(gen.generate("n0") == oldest);
    EXPECT_TRUE(log->calls.empty());
    EXPECT_FALSE(gen.generate("n1") == used);
    EXPECT_FALSE(log->calls.empty());
}

// A thread repeating its last request must not be answered from an entry
// that another thread's requests evicted, nor from another generator's.
TEST_F(generator_calls, repeated_hits_follow_evictions_and_generators)
{
    hl::generator gen(manager);
    gen.locale_cache_enabled(true);
    gen.categories(hl::cat_information);
    const std::locale first = gen.generate("n0");
    // Asking twice makes n0 the last request of this thread, the state in which a stale answer
    // could be given later.
    EXPECT_TRUE(gen.generate("n0") == first);
    // The other thread asks for as many new names as the cache holds, just enough to push out n0.
    // Joining at once fixes the order of events and lets the log be used without its mutex.
    std::thread([&] {
        for (std::size_t i = 1; i <= hl::generator::locale_cache_capacity; ++i)
            gen.generate("n" + std::to_string(i));
    }).join();
    log->calls.clear();
    EXPECT_FALSE(gen.generate("n0") == first);
    EXPECT_FALSE(log->calls.empty());

    hl::generator other(manager);
    other.locale_cache_enabled(true);
    other.categories(hl::cat_information);
    // This is a hit on the entry rebuilt above. The other generator has the same settings and is
    // asked for the same name, so the two can be told apart only by which generator was asked.
    const std::locale mine = gen.generate("n0");
    EXPECT_FALSE(other.generate("n0") == mine);
    EXPECT_TRUE(gen.generate("n0") == mine);
}

// A repeat is recognised by its name alone: a name of the same length that
// differs in any one byte, at either end or inside, is not a repeat.
TEST_F(generator_calls, repeated_hits_tell_names_of_one_length_apart)
{
    hl::generator gen(manager);
    gen.locale_cache_enabled(true);
    gen.categories(hl::cat_information);
    // The lengths include 7, 8 and 9 as well as 16 and 17, either side of the sizes at which a
    // comparison by machine words changes course. The last name holds a NUL byte, so a comparison
    // that stops at a terminator would miss a change behind it.
    const std::vector<std::string> names = {"d", "de", "de_DE.U", "de_DE.UT", "de_DE.UTF", "de_DE.UTF-8@euro",
                                            "de_DE.UTF-8@euro1", std::string(40, 'n'), std::string("de\0DE", 5)};
    for (const std::string& name : names) {
        // A name of 16 characters is changed at 0, 8 and 15; for "d" all three positions are 0. No
        // name in the list is empty, so size() - 1 cannot wrap round.
        for (std::size_t at : {std::size_t(0), name.size() / 2, name.size() - 1}) {
            SCOPED_TRACE(testing::Message() << '"' << name << "\" changed at " << at);
            std::string other = name;
            // Flipping the lowest bit always gives a different byte and keeps the length: 'd'
            // (0x64) becomes 'e' (0x65).
            other[at] = static_cast<char>(other[at] ^ 1);
            const std::locale first = gen.generate(name);
            EXPECT_TRUE(gen.generate(name) == first);
            EXPECT_FALSE(gen.generate(other) == first);
            EXPECT_TRUE(gen.generate(name) == first);
        }
    }
    const std::locale empty = gen.generate("");
    EXPECT_TRUE(gen.generate("") == empty);
    EXPECT_FALSE(gen.generate(std::string(1, '\0')) == empty);
}

TEST_F(generator_calls, uncached_calls_generate_anew)
{
    hl::generator gen(manager);
    gen.categories(hl::cat_information);
    const std::locale a = gen.generate("n");
    const std::locale b = gen.generate("n");
    // Both hold an info facet named "rec" and are still unequal: a std::locale made by adding a
    // facet has no name of its own, and such locales compare equal only when one is a copy of the
    // other.
    EXPECT_FALSE(a == b);
    EXPECT_EQ(installs().size(), 2u);
}

TEST_F(generator_calls, a_failing_install_leaves_the_generator_usable)
{
    hl::localization_backend_manager failing;
    auto b = std::make_unique<recording_backend>("rec", log);
    // This must be set before the backend is moved into the manager: afterwards b is null, and
    // clones take the value over when they are copied.
    b->throw_on_category = hl::cat_message;
    failing.add_backend("rec", std::move(b));
    hl::generator gen(failing);
    gen.locale_cache_enabled(true);
    EXPECT_THROW(gen.generate("x"), std::runtime_error);
    // The same generator goes on with a mask that leaves out the category that throws, and its
    // cache must work from here on.
    gen.categories(hl::cat_information);
    log->calls.clear();
    const std::locale l = gen.generate("x");
    EXPECT_EQ(installs(), std::vector<std::string>{"131072 0"}); // nothing was cached
    EXPECT_TRUE(gen.generate("x") == l);
}

TEST_F(generator_calls, registry_is_copied_at_construction)
{
    hl::generator gen(manager);
    // Emptying the manager after the generator exists must not reach the generator; the name "rec"
    // below can come only from the backend's own install().
    manager.remove_all_backends();
    gen.categories(hl::cat_information);
    const std::locale l = gen.generate("x");
    EXPECT_EQ(std::use_facet<hl::info>(l).name(), "rec");
}

TEST(generator_empty_registry, yields_copies_of_the_base)
{
    hl::localization_backend_manager empty;
    hl::generator gen(empty);
    const std::locale base = hl::util::create_info(std::locale::classic(), "base");
    const std::locale l = gen.generate(base, "de_DE.UTF-8");
    // The base has no name of its own, so equality here means that a copy came back and nothing
    // was added for "de_DE.UTF-8".
    EXPECT_TRUE(l == base);
}

TEST_F(generator_calls, concurrent_generation_with_the_cache_on)
{
    hl::generator gen(manager);
    gen.locale_cache_enabled(true);
    gen.characters(hl::chars_narrow);
    std::vector<std::thread> threads;
    // Sized in advance so that no thread makes the vector reallocate. Thread t writes only slots t
    // * 50 to t * 50 + 49, thread 2 for instance 100 to 149, so the writes need no lock.
    std::vector<std::locale> results(8 * 50);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            // Five names shared by eight threads make them compete for the same entries: each name
            // is requested 80 times in all.
            for (int i = 0; i < 50; ++i)
                results[t * 50 + i] = gen.generate("name" + std::to_string(i % 5));
        });
    }
    for (auto& th : threads)
        th.join();
    for (const std::locale& l : results)
        EXPECT_TRUE(std::has_facet<hl::info>(l));
    // Once filled, every name answers from the cache.
    const std::size_t calls = log->calls.size();
    for (int i = 0; i < 5; ++i)
        gen.generate("name" + std::to_string(i));
    EXPECT_EQ(log->calls.size(), calls);
}

} // namespace
