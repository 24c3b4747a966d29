/*
 * Checks which parts of a locale the ICU backend builds when the backend manager routes categories
 * to it, and what happens to names the C library cannot open. Most tests start from a manager
 * initialised from the global one, change its routes and hand it to a generator, which builds a
 * locale for a name. The facets of that locale then tell which backend made them, by their dynamic
 * type or by behaviour that differs between backends, such as the upper case of sharp s. One test
 * leaves the manager out and drives a backend object directly through its options, clone and
 * install.
 */
#include "backend_icu/converter.hpp"
#include "backend_icu/icu_localization_backend.hpp"
#include "test_locales.hpp"

#include <halyx/locale/collator.hpp>
#include <halyx/locale/conversion.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/message.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hl = halyx::locale;

namespace {

// The selection is made on a local manager object and returned by value. Categories outside the
// mask keep the routes taken over from the global manager, which is how a test gets a locale
// served by two backends.
hl::localization_backend_manager routed_to_icu(hl::category_mask categories)
{
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select("icu", categories);
    return m;
}

// Calling the generator builds the locale with the settings made so far, so the catalog path and
// the domain have to be added before the last line. The domain added here is the one the tests
// address as number 0.
std::locale with_catalogs(const hl::localization_backend_manager& m, const std::string& name)
{
    hl::generator gen(m);
    gen.add_messages_path(halyx_test::binary_path("backend_icu/messages"));
    gen.add_messages_domain("icu_test");
    return gen(name);
}

TEST(icu_backend, is_registered_after_posix_and_std)
{
    // The vectors are compared element by element, so the order counts as well as the names, and
    // registering another backend means changing this list.
    EXPECT_EQ(hl::localization_backend_manager::global().get_all_backends(),
              (std::vector<std::string>{"posix", "std", "icu"}));
}

TEST(icu_backend, catalogs_of_a_name_without_encoding_use_the_platform_code_set)
{
    HALYX_REQUIRE_LOCALE("de_DE@euro");
    const std::locale l = with_catalogs(routed_to_icu(hl::cat_message), "de_DE@euro");
    // The bytes \xfc and \xdf are u umlaut and sharp s in a single-byte Latin code set. In UTF-8
    // each would take two bytes, as the rows of the next test show.
    EXPECT_STREQ(std::use_facet<hl::message_format<char>>(l).get(0, nullptr, "hello"), "Gr\xfc\xdf Gott");
}

TEST(icu_backend, a_locale_routed_wholly_to_icu_generates_info_and_catalogs)
{
    struct row {
        const char* locale;
        const char* narrow; // in the narrow encoding; null: no translation
    };
    const row rows[] = {
        {"de_DE.UTF-8", "Gr\xc3\xbc\xc3\x9f Gott"},
        {"de_DE.ISO-8859-1", "Gr\xfc\xdf Gott"},
        {"de_DE@euro", "Gr\xfc\xdf Gott"},
        // Names the C library lacks still work in the encoding they name.
        {"de_AT.UTF-8@calendar=buddhist", "Gr\xc3\xbc\xc3\x9f Gott"},
        {"fr_FR.UTF-8", nullptr},
    };
    const hl::localization_backend_manager m = routed_to_icu(hl::cat_all);
    for (const row& r : rows) {
        const std::locale l = with_catalogs(m, r.locale);
        // The name comes back exactly as it was asked for, with its encoding and any part after
        // the @ sign.
        EXPECT_EQ(std::use_facet<hl::info>(l).name(), r.locale);
        const auto& narrow = std::use_facet<hl::message_format<char>>(l);
        const auto& wide = std::use_facet<hl::message_format<wchar_t>>(l);
        // A message without a translation is reported as a null pointer, not as the key, so this
        // row ends before the string comparisons.
        if (r.narrow == nullptr) {
            EXPECT_EQ(narrow.get(0, nullptr, "hello"), nullptr) << r.locale;
            EXPECT_EQ(wide.get(0, nullptr, L"hello"), nullptr) << r.locale;
            continue;
        }
        ASSERT_NE(narrow.get(0, nullptr, "hello"), nullptr) << r.locale;
        EXPECT_STREQ(narrow.get(0, nullptr, "hello"), r.narrow) << r.locale;
        // The count of 2 asks for the plural form, so this also covers the catalog's plural
        // handling.
        EXPECT_STREQ(narrow.get(0, nullptr, "file", 2), "Dateien") << r.locale;
        // Building a std::wstring from a null pointer is undefined, so a missing translation has
        // to end the test here.
        ASSERT_NE(wide.get(0, nullptr, L"hello"), nullptr) << r.locale;
        // The wide text is the same for each translated row, since the encoding in the locale name
        // affects the narrow text only.
        EXPECT_EQ(std::wstring(wide.get(0, nullptr, L"hello")), L"Gr\u00fc\u00df Gott") << r.locale;
    }
}

// True only if both the char and the wchar_t converter come from ICU, so a false result means that
// at least one of them does not. A locale lacking either facet makes use_facet throw
// std::bad_cast.
bool icu_case(const std::locale& l)
{
    return dynamic_cast<const hl::impl_icu::converter<char>*>(&std::use_facet<hl::converter<char>>(l)) != nullptr &&
           dynamic_cast<const hl::impl_icu::converter<wchar_t>*>(&std::use_facet<hl::converter<wchar_t>>(l)) != nullptr;
}

TEST(icu_backend, routes_every_category_at_once_or_some_beside_posix)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    // The literal is split because a hex escape takes in all hex digits that follow, and the e
    // after \x9f is one.
    const std::string strasse = "stra\xc3\x9f" "e";
    const std::locale all = hl::generator(routed_to_icu(hl::cat_all))("de_DE.UTF-8");
    EXPECT_TRUE(icu_case(all));
    EXPECT_TRUE(hl::has_collation_levels<char>(all));
    EXPECT_TRUE(hl::has_collation_levels<wchar_t>(all));
    EXPECT_EQ(hl::to_upper(strasse, all), "STRASSE");

    // Only collation is routed to ICU here, so collation levels and a one-to-one case mapping must
    // show up in the same locale.
    const std::locale mixed = hl::generator(routed_to_icu(hl::cat_collation))("de_DE.UTF-8");
    EXPECT_FALSE(icu_case(mixed));
    EXPECT_TRUE(hl::has_collation_levels<char>(mixed));
    EXPECT_EQ(hl::to_upper(strasse, mixed), "STRA\xc3\x9f" "E") << "posix maps one character to one";

    const std::locale none = hl::generator()("de_DE.UTF-8");
    EXPECT_FALSE(icu_case(none));
    EXPECT_FALSE(hl::has_collation_levels<char>(none));
}

TEST(icu_backend, info_says_whether_icu_has_the_locale)
{
    struct row {
        const char* name;
        bool available;
        const char* encoding;
    };
    // Availability and encoding are reported separately: an unknown charset makes a known locale
    // unavailable, yet its name is still returned. Encodings are expected in lower case however
    // the locale name spells them.
    const row rows[] = {
        {"de_AT.UTF-8", true, "utf-8"},    // the C library lacks it; ICU has it
        {"xx_YY.UTF-8", false, "utf-8"},   // ICU has no such language
        {"de_US.UTF-8", false, "utf-8"},   // the language but not the country: ICU falls back to de
        {"en_XK.UTF-8", false, "utf-8"},
        {"sw_KE.UTF-8", true, "utf-8"},
        {"sr_RS.UTF-8", true, "utf-8"},    // the script ICU's likely subtags add
        {"sr_RS.UTF-8@latin", true, "utf-8"},
        {"uz_UZ.UTF-8@cyrillic", true, "utf-8"},
        {"en_GB.UTF-8@devanagari", false, "utf-8"}, // no such script for the language
        {"de_DE.no-such-charset", false, "no-such-charset"},
        {"de_DE@euro", true, "iso-8859-15"}, // the platform's code set
        {"C", true, "ansi_x3.4-1968"},
    };
    const hl::localization_backend_manager m = routed_to_icu(hl::cat_all);
    for (const row& r : rows) {
        const std::locale l = hl::generator(m)(r.name);
        const auto& inf = std::use_facet<hl::info>(l);
        EXPECT_EQ(inf.available(), r.available) << r.name;
        EXPECT_EQ(inf.encoding(), r.encoding) << r.name;
    }
}

TEST(icu_backend, options_are_cloned_and_an_empty_name_is_the_environments)
{
    std::unique_ptr<hl::localization_backend> b(hl::impl_icu::create_localization_backend());
    b->set_option("locale", "de_DE.UTF-8");
    b->set_option("use_ansi_encoding", "true");
    std::unique_ptr<hl::localization_backend> copy(b->clone());
    // The classic locale has no info facet, so the one read below must come from this install, and
    // its name from options the clone took over.
    const std::locale l = copy->install(std::locale::classic(), hl::cat_information, 0);
    EXPECT_EQ(std::use_facet<hl::info>(l).name(), "de_DE.UTF-8");
    // Clearing removes the locale option, and with no name set the next install takes the name
    // from the environment.
    copy->clear_options();
    const std::locale d = copy->install(std::locale::classic(), hl::cat_information, 0);
    EXPECT_EQ(std::use_facet<hl::info>(d).name(), hl::util::get_system_locale(false));
    // Combinations it does not serve leave the base as it was.
    const std::locale same = b->install(std::locale::classic(), hl::cat_message, hl::chars_utf16);
    EXPECT_FALSE(std::has_facet<hl::message_format<char>>(same));
    EXPECT_FALSE(std::has_facet<hl::info>(b->install(std::locale::classic(), hl::cat_boundary, hl::chars_narrow)));
}

} // namespace

namespace {

// Names the test locales lack go to icu when the registry opts in; names
// the C library opens keep their routes.
TEST(icu_backend, fallback_serves_names_the_c_library_cannot_open)
{
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select("posix");
    EXPECT_EQ(m.fallback(), "");
    m.fallback("icu");
    EXPECT_EQ(m.fallback(), "icu");
    const std::string strasse = "stra\xc3\x9f" "e";
    struct row {
        const char* name;
        const char* upper;
    };
    // The upper case reveals who served the name: two letters SS mean ICU, an unchanged sharp s
    // means posix.
    const row rows[] = {
        {"de_AT.UTF-8", "STRASSE"},                 // absent: ICU's full mapping
        {"sw_KE.UTF-8", "STRASSE"},
        {"de_DE.UTF-8", "STRA\xc3\x9f" "E"},         // present: posix maps one to one
    };
    for (const row& r : rows) {
        const std::locale l = hl::generator(m)(r.name);
        EXPECT_EQ(hl::to_upper(strasse, l), r.upper) << r.name;
        EXPECT_TRUE(std::use_facet<hl::info>(l).available()) << r.name;
    }
    m.fallback("");
    EXPECT_FALSE(std::use_facet<hl::info>(hl::generator(m)("de_AT.UTF-8")).available()) << "without the fallback: C";
    // Backend names are matched with case, so "icu" is accepted above and "ICU" is an error.
    EXPECT_THROW(m.fallback("ICU"), std::invalid_argument);
}

} // namespace
