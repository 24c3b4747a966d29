/*
 * Checks how a backend manager registers, selects, copies and hands out localization backends.
 * Backends are registered under names, and get() builds a composite that passes each install call
 * to the backend chosen for its category. Most tests look at that routing through served_by, which
 * installs into the classic locale and reads back the tag that a tagging_backend left in the info
 * facet. Ownership and option calls are followed with a live-instance counter and a shared call
 * log instead. The test of the global manager puts the previous one back, because that state is
 * shared by the whole process.
 */
#include "recording_backend.hpp"

#include <halyx/locale/localization_backend.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace hl = halyx::locale;
using halyx_test::call_log;
using halyx_test::recording_backend;

namespace {

/// Counts live instances, to prove that copies clone and nothing leaks.
struct counted_backend : recording_backend {
    // Shared by all instances in the process, so a test that uses it must destroy its backends
    // before it ends, or the next count starts too high.
    static int alive;
    counted_backend(std::string tag, std::shared_ptr<call_log> log) : recording_backend(std::move(tag), std::move(log)) { ++alive; }
    // Copies have to be counted too: the destructor lowers the count for every instance, and
    // without this constructor it would fall below zero.
    counted_backend(const counted_backend& o) : recording_backend(o) { ++alive; }
    ~counted_backend() override { --alive; }
    // Copies are made through the base interface. An inherited clone couldn't create this type,
    // and its copies would escape the count.
    localization_backend* clone() const override { return new counted_backend(*this); }
};
int counted_backend::alive = 0;

// Returns the tag of the backend to which a fresh composite routes cat, or "" if none was called.
// The classic locale has no info facet, so finding one proves that a backend ran. This works with
// tagging_backend, which ignores the masks and adds the facet each time.
std::string served_by(const hl::localization_backend_manager& m, hl::category_mask cat)
{
    std::unique_ptr<hl::localization_backend> b = m.get();
    const std::locale l = b->install(std::locale::classic(), cat, 0);
    if (!std::has_facet<hl::info>(l))
        return "";
    return std::use_facet<hl::info>(l).name();
}

/// A backend that answers every category with an info facet naming itself.
struct tagging_backend : hl::localization_backend {
    explicit tagging_backend(std::string t) : tag(std::move(t)) {}
    localization_backend* clone() const override { return new tagging_backend(*this); }
    void set_option(const std::string&, const std::string&) override {}
    void clear_options() override {}
    std::locale install(const std::locale& base, hl::category_mask, hl::char_type_mask) override
    {
        return hl::util::create_info(base, tag);
    }
    std::string tag;
};

// The second "a" is dropped without an error: the list keeps one entry in its first place, and
// "a1" goes on serving.
TEST(backend_manager, first_registration_wins_and_serves_everything)
{
    hl::localization_backend_manager m;
    EXPECT_TRUE(m.get_all_backends().empty());
    EXPECT_EQ(served_by(m, hl::cat_collation), "");

    m.add_backend("a", std::make_unique<tagging_backend>("a1"));
    m.add_backend("b", std::unique_ptr<hl::localization_backend>(new tagging_backend("b")));
    m.add_backend("a", std::make_unique<tagging_backend>("a2"));
    EXPECT_EQ(m.get_all_backends(), (std::vector<std::string>{"a", "b"}));
    for (hl::category_mask cat : {hl::cat_convert, hl::cat_collation, hl::cat_message, hl::cat_calendar, hl::cat_information})
        EXPECT_EQ(served_by(m, cat), "a1") << cat;
}

// A null pointer is refused both on an empty manager and on one in use. The copy at the end clones
// each entry, so a null entry left behind by the failed call would show up there.
TEST(backend_manager, an_empty_backend_is_refused_and_changes_nothing)
{
    hl::localization_backend_manager m;
    EXPECT_THROW(m.add_backend("none", nullptr), std::invalid_argument);
    m.add_backend("a", std::make_unique<tagging_backend>("a"));
    EXPECT_THROW(m.add_backend("b", nullptr), std::invalid_argument);
    EXPECT_EQ(m.get_all_backends(), (std::vector<std::string>{"a"}));
    const hl::localization_backend_manager copy(m);
    EXPECT_EQ(served_by(copy, hl::cat_collation), "a");
}

// The first backend registered serves each category until select changes it. Here only the two
// bits in the mask move to "std", and the categories around them stay with "posix".
TEST(backend_manager, select_routes_only_the_masked_categories)
{
    hl::localization_backend_manager m;
    m.add_backend("posix", std::make_unique<tagging_backend>("posix"));
    m.add_backend("std", std::make_unique<tagging_backend>("std"));
    m.select("std", hl::cat_collation | hl::cat_formatting);
    EXPECT_EQ(served_by(m, hl::cat_convert), "posix");
    EXPECT_EQ(served_by(m, hl::cat_collation), "std");
    EXPECT_EQ(served_by(m, hl::cat_formatting), "std");
    EXPECT_EQ(served_by(m, hl::cat_parsing), "posix");
    EXPECT_EQ(served_by(m, hl::cat_information), "posix");
}

// Names are matched exactly, case included, and the empty name is no wildcard. The message must
// quote the rejected name and list the registered ones in order of registration, or say "none".
TEST(backend_manager, select_of_a_name_not_registered_throws_and_changes_nothing)
{
    struct row {
        std::vector<std::string> registered;
        std::string selected;
        std::string names;  // as the message lists them
    };
    const row rows[] = {
        {{"posix", "std"}, "nonexistent", "registered: \"posix\", \"std\""},
        {{"posix", "std", "icu"}, "ICU", "registered: \"posix\", \"std\", \"icu\""},
        {{"posix", "std"}, "icu", "registered: \"posix\", \"std\""},  // a build without ICU
        {{"posix", "std"}, "Posix", "registered: \"posix\", \"std\""},
        {{"posix"}, "", "registered: \"posix\""},
        {{}, "posix", "registered: none"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE("select(\"" + r.selected + "\")");
        hl::localization_backend_manager m;
        for (const std::string& name : r.registered)
            m.add_backend(name, std::make_unique<tagging_backend>(name));
        try {
            m.select(r.selected, hl::cat_collation);
            // Reached only if select returns normally; without it, a missing exception would go
            // unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("\"" + r.selected + "\""), std::string::npos) << what;
            EXPECT_NE(what.find(r.names), std::string::npos) << what;
        }
        // The failed select must leave the routing as it was: the first registered backend still
        // serves, or nothing does in the row with no backends.
        EXPECT_EQ(served_by(m, hl::cat_collation), r.registered.empty() ? "" : r.registered.front());
    }
}

TEST(backend_manager, the_built_in_names_are_lower_case)
{
    // A copy of the global manager, so nothing done to m reaches the tests that run later.
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    for (const char* name : {"ICU", "Posix", "STD"})
        EXPECT_THROW(m.select(name), std::invalid_argument) << name;
}

// select accepts several categories in one mask, but a composite's install handles one category
// per call. With zero bits or two it returns the base without calling a backend. A lone bit 31
// still counts as one category and goes to the first backend.
TEST(backend_manager, composite_ignores_masks_without_exactly_one_bit)
{
    hl::localization_backend_manager m;
    m.add_backend("a", std::make_unique<tagging_backend>("a"));
    EXPECT_EQ(served_by(m, 0), "");
    EXPECT_EQ(served_by(m, hl::cat_collation | hl::cat_formatting), "");
    EXPECT_EQ(served_by(m, 0x80000000u), "a");
}

// Removal must reset the routing along with the list. "b" was second and served nothing before;
// added again, it is the first backend and has to serve.
TEST(backend_manager, after_remove_all_the_next_backend_serves_everything)
{
    hl::localization_backend_manager m;
    m.add_backend("a", std::make_unique<tagging_backend>("a"));
    m.add_backend("b", std::make_unique<tagging_backend>("b"));
    m.remove_all_backends();
    EXPECT_TRUE(m.get_all_backends().empty());
    EXPECT_EQ(served_by(m, hl::cat_collation), "");
    m.add_backend("b", std::make_unique<tagging_backend>("b"));
    EXPECT_EQ(served_by(m, hl::cat_collation), "b");
}

TEST(backend_manager, copies_and_composites_clone_every_backend)
{
    auto log = std::make_shared<call_log>();
    {
        hl::localization_backend_manager m;
        m.add_backend("a", std::make_unique<counted_backend>("a", log));
        m.add_backend("a", std::make_unique<counted_backend>("dup", log)); // destroyed at once
        EXPECT_EQ(counted_backend::alive, 1);
        // Copying a manager clones its one backend, so the count goes from 1 to 2 and each manager
        // owns its own instance.
        hl::localization_backend_manager copy(m);
        EXPECT_EQ(counted_backend::alive, 2);
        hl::localization_backend_manager& self = copy;
        // Self-assignment must leave a working manager with exactly one instance; releasing the
        // old backends before cloning the source would lose it.
        copy = self;
        EXPECT_EQ(counted_backend::alive, 2);
        // The old clone is destroyed and a new one made, so the count stays at 2.
        copy = m;
        EXPECT_EQ(counted_backend::alive, 2);
        {
            // The composite owns clones and doesn't borrow from the manager, hence 3; cloning the
            // composite clones its backends again, hence 4. Both are gone at the end of the block.
            std::unique_ptr<hl::localization_backend> composite = m.get();
            EXPECT_EQ(counted_backend::alive, 3);
            std::unique_ptr<hl::localization_backend> again(composite->clone());
            EXPECT_EQ(counted_backend::alive, 4);
        }
        EXPECT_EQ(counted_backend::alive, 2);
    }
    EXPECT_EQ(counted_backend::alive, 0);
}

// Options set on a composite go to each of its backends in order of registration, whatever the
// routing. The clones write to the same log as the registered originals, which makes their calls
// visible here.
TEST(backend_manager, options_on_a_composite_stay_there)
{
    auto log = std::make_shared<call_log>();
    hl::localization_backend_manager m;
    m.add_backend("a", std::make_unique<recording_backend>("a", log));
    m.add_backend("b", std::make_unique<recording_backend>("b", log));
    {
        std::unique_ptr<hl::localization_backend> first = m.get();
        first->set_option("locale", "de_DE");
        first->clear_options();
    }
    EXPECT_EQ(log->calls, (std::vector<std::string>{"a option locale=de_DE", "b option locale=de_DE", "a clear", "b clear"}));
    log->calls.clear();
    std::unique_ptr<hl::localization_backend> second = m.get();
    second->install(std::locale::classic(), hl::cat_convert, hl::chars_narrow);
    // The second composite comes from the manager's untouched originals, so no option call appears
    // in the log. Only "a" is called, because install goes to the one backend that serves the
    // category.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"a install 1 1"}));
}

TEST(backend_manager, global_swaps_in_a_copy)
{
    hl::localization_backend_manager mine;
    mine.add_backend("mine", std::make_unique<tagging_backend>("mine"));
    // global(mine) installs a copy of mine and returns the manager it replaced, which is kept in
    // order to restore it.
    const hl::localization_backend_manager before = hl::localization_backend_manager::global(mine);
    hl::localization_backend_manager now = hl::localization_backend_manager::global();
    EXPECT_EQ(now.get_all_backends(), std::vector<std::string>{"mine"});
    // now is a copy as well: adding to it must not change the global manager.
    now.add_backend("other", std::make_unique<tagging_backend>("other"));
    EXPECT_EQ(hl::localization_backend_manager::global().get_all_backends(), std::vector<std::string>{"mine"});
    // Puts the original back for later tests. The checks above are non-fatal, so this line runs
    // even when one of them fails.
    const hl::localization_backend_manager swapped_out = hl::localization_backend_manager::global(before);
    EXPECT_EQ(swapped_out.get_all_backends(), std::vector<std::string>{"mine"});
    EXPECT_EQ(hl::localization_backend_manager::global().get_all_backends(), before.get_all_backends());
}

} // namespace
