// The part every backend shares: options, one opening per sequence of
// installs, the categories made for every backend, and what reaches a
// backend's own factories. A backend of a few lines stands in for a new one.
#include "skeleton/backend_base.hpp"
#include "calendar/gregorian_facet.hpp"
#include "test_locales.hpp"

#include <halyx/locale/date_time_facet.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/message.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hl = halyx::locale;

namespace {

// What the backend saw, shared by all its clones.
struct journal {
    // Goes up by one in each open(), so a test can tell a reused opening from a new one.
    int opens = 0;
    std::vector<std::string> opened_names;
    // One entry per call of the collation factory, in call order, holding the character type it
    // was asked for.
    std::vector<hl::char_type_mask> collation_types;
};

// A type of its own, so that a dynamic_cast can tell this calendar facet from the shared
// gregorian_facet, although both give a Gregorian calendar.
struct own_calendar : hl::calendar_facet {
    hl::abstract_calendar* create_calendar() const override { return hl::util::create_gregorian_calendar("US"); }
};

// Makes collation itself (the classic facet again, so nothing depends on
// installed locales) and, when asked to, its own calendar.
class minimal_backend final : public hl::impl::backend_base {
public:
    // The journal must not be null: open() writes to it without a check.
    minimal_backend(std::shared_ptr<journal> j, bool own_calendar, std::string encoding)
        : journal_(std::move(j)), own_calendar_(own_calendar), encoding_(std::move(encoding))
    {
    }

    // The copy shares the journal through its pointer, so what a clone opens is counted together
    // with what the original opens.
    hl::localization_backend* clone() const override { return new minimal_backend(*this); }

private:
    // Records the call first, then describes the locale: its encoding, its availability and a list
    // of factories, each tied to one category.
    hl::impl::backend_locale open(const hl::impl::opened_locale& locale) const override
    {
        ++journal_->opens;
        journal_->opened_names.push_back(locale.name);
        hl::impl::backend_locale made;
        // False for every name, so a test can see in the info facet that this value came from
        // here.
        made.available = false;
        made.encoding = encoding_;
        // The factory captures this pointer and not `this`, so it can outlive the backend object
        // that made it.
        const std::shared_ptr<journal> j = journal_;
        made.factories.push_back({hl::cat_collation, [j](const std::locale& base, hl::char_type_mask type) {
                                      j->collation_types.push_back(type);
                                      return base;
                                  }});
        // Without this entry the list has no calendar, and the one made for every backend has to
        // appear instead.
        if (own_calendar_)
            made.factories.push_back({hl::cat_calendar, [](const std::locale& base, hl::char_type_mask) {
                                          // The cast makes calendar_facet the facet type of the
                                          // std::locale constructor, the same type the tests look
                                          // up with use_facet.
                                          return std::locale(base, static_cast<hl::calendar_facet*>(new own_calendar));
                                      }});
        return made;
    }

    std::shared_ptr<journal> journal_;
    bool own_calendar_;
    std::string encoding_;
};

// The manager takes over the backend, so the tests keep the journal as their only view of what
// happens inside.
hl::localization_backend_manager registry_of(std::shared_ptr<journal> j, bool own_calendar = false,
                                             std::string encoding = "")
{
    hl::localization_backend_manager m;
    m.add_backend("minimal", std::make_unique<minimal_backend>(std::move(j), own_calendar, std::move(encoding)));
    return m;
}

// Generating one locale takes several installs, yet adds one opening: the count goes from 0 to 1
// with the first name, and the list of names holds two after the second.
TEST(backend_skeleton, opens_once_per_generation_and_never_in_the_registry)
{
    auto j = std::make_shared<journal>();
    hl::generator gen(registry_of(j));
    EXPECT_EQ(j->opens, 0) << "the registry's own backend never prepares";
    gen("de_DE.UTF-8");
    EXPECT_EQ(j->opens, 1);
    gen("fr_FR.UTF-8");
    EXPECT_EQ(j->opened_names, (std::vector<std::string>{"de_DE.UTF-8", "fr_FR.UTF-8"}));
}

// The openings count 1 after two installs, 2 after the clone's first install and 3 after a changed
// option.
TEST(backend_skeleton, an_option_change_reopens_and_a_clone_opens_its_own)
{
    auto j = std::make_shared<journal>();
    minimal_backend b(j, false, "");
    b.set_option("locale", "de_DE.UTF-8");
    b.install(std::locale::classic(), hl::cat_collation, hl::chars_narrow);
    // A different category with no character type, and still the same opening: nothing has changed
    // since the install before.
    b.install(std::locale::classic(), hl::cat_information, 0);
    EXPECT_EQ(j->opens, 1);
    std::unique_ptr<hl::localization_backend> copy(b.clone());
    const std::locale l = copy->install(std::locale::classic(), hl::cat_information, 0);
    EXPECT_EQ(j->opens, 2);
    EXPECT_EQ(std::use_facet<hl::info>(l).name(), "de_DE.UTF-8") << "a clone keeps the options";
    // open() above reads nothing but the name, but a new message path still has to cause a new
    // opening.
    b.set_option("message_path", "/nowhere");
    b.install(std::locale::classic(), hl::cat_collation, hl::chars_narrow);
    EXPECT_EQ(j->opens, 3);
    // This drops the locale name too, so the next install has to find one in LC_ALL, which is set
    // for that single call.
    b.clear_options();
    ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
    const std::locale cleared = b.install(std::locale::classic(), hl::cat_information, 0);
    ::unsetenv("LC_ALL");
    EXPECT_EQ(std::use_facet<hl::info>(cleared).name(), "fr_FR.UTF-8") << "no name: the environment's";
}

TEST(backend_skeleton, factories_see_only_narrow_and_wide)
{
    auto j = std::make_shared<journal>();
    hl::generator gen(registry_of(j));
    gen("de_DE.UTF-8");
    // Two calls and no more for a whole generated locale, narrow before wide.
    EXPECT_EQ(j->collation_types, (std::vector<hl::char_type_mask>{hl::chars_narrow, hl::chars_wide}));
    minimal_backend b(j, false, "");
    const std::locale base = std::locale::classic();
    // Two categories in one mask match no factory. A locale with an added facet has no name and
    // would not equal the classic one, so equality shows that nothing was installed.
    EXPECT_TRUE(b.install(base, hl::cat_collation | hl::cat_message, hl::chars_narrow) == base);
    EXPECT_TRUE(b.install(base, hl::cat_boundary, hl::chars_narrow) == base) << "a category no one makes";
}

// The backend here makes collation alone, so the info, message and calendar facets found below
// come from the shared base.
TEST(backend_skeleton, makes_info_catalogs_and_calendar_for_every_backend)
{
    auto j = std::make_shared<journal>();
    hl::generator gen(registry_of(j));
    gen.add_messages_path(halyx_test::binary_path("skeleton/messages"));
    gen.add_messages_domain("skeleton_test");
    const std::locale l = gen("de_DE.UTF-8");
    const auto& inf = std::use_facet<hl::info>(l);
    EXPECT_EQ(inf.name(), "de_DE.UTF-8");
    EXPECT_EQ(inf.country(), "DE");
    EXPECT_FALSE(inf.available()) << "what the backend reported";
    // The narrow text is UTF-8, two bytes for the capital A umlaut; the wide one holds the single
    // character U+00C4.
    EXPECT_EQ(hl::translate("apples").str(l), "\xC3\x84pfel");
    EXPECT_EQ(hl::translate(L"apples").str(l), L"\u00C4pfel");
    const auto* calendar = dynamic_cast<const hl::util::gregorian_facet*>(&std::use_facet<hl::calendar_facet>(l));
    ASSERT_NE(calendar, nullptr);
}

// The name says UTF-8 but the backend reports ISO-8859-1, where the same umlaut is the one byte
// 0xC4. Messages follow the backend, while info keeps to the name.
TEST(backend_skeleton, catalogs_follow_the_backends_encoding)
{
    auto j = std::make_shared<journal>();
    hl::generator gen(registry_of(j, false, "ISO-8859-1"));
    gen.add_messages_path(halyx_test::binary_path("skeleton/messages"));
    gen.add_messages_domain("skeleton_test");
    const std::locale l = gen("de_DE.UTF-8");
    EXPECT_EQ(hl::translate("apples").str(l), "\xC4pfel");
    EXPECT_EQ(std::use_facet<hl::info>(l).encoding(), "utf-8") << "the info facet describes the name";
}

// With the flag set, the backend's list has a calendar factory, and its facet must be the one left
// in the finished locale.
TEST(backend_skeleton, a_backend_calendar_replaces_the_gregorian_one)
{
    auto j = std::make_shared<journal>();
    const std::locale l = hl::generator(registry_of(j, true))("de_DE.UTF-8");
    EXPECT_NE(dynamic_cast<const own_calendar*>(&std::use_facet<hl::calendar_facet>(l)), nullptr);
}

} // namespace
