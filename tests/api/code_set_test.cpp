// Which code set a generated locale works in when its name gives none, and
// how its catalogs degrade where that code set cannot hold a translation or
// iconv cannot write it at all. Both backends must agree.
#include "test_locales.hpp"

#include <halyx/locale/conversion.hpp>
#include <halyx/locale/encoding.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/message.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace hl = halyx::locale;

namespace {

std::locale generate(const std::string& backend, const std::string& name)
{
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select(backend);
    hl::generator gen(m);
    gen.add_messages_path(halyx_test::binary_path("api/catalogs"));
    gen.add_messages_domain("app");
    return gen(name);
}

std::string written(const std::locale& loc, const hl::message& m)
{
    std::ostringstream out;
    out.imbue(loc);
    out << m;
    return out.str();
}

struct code_set_case {
    const char* name;
    const char* encoding; // the info facet's
    bool utf8;
    const char* opened;   // the generated locale the C library must have
    const char* open;     // translate("menu", "Open")
    const char* goodbye;  // the untranslated "Tschüss"
};

void PrintTo(const code_set_case& c, std::ostream* os) { *os << c.name; }

class code_set : public ::testing::TestWithParam<std::tuple<const char*, code_set_case>> {};

TEST_P(code_set, follows_the_platform_when_the_name_gives_none)
{
    const std::string backend = std::get<0>(GetParam());
    const code_set_case& c = std::get<1>(GetParam());
    if (*c.opened) {
        HALYX_REQUIRE_LOCALE(c.opened);
    }
    std::locale l;
    ASSERT_NO_THROW(l = generate(backend, c.name));
    const auto& inf = std::use_facet<hl::info>(l);
    EXPECT_EQ(inf.name(), c.name);
    EXPECT_EQ(inf.encoding(), c.encoding);
    EXPECT_EQ(inf.utf8(), c.utf8);
    EXPECT_EQ(written(l, hl::translate("menu", "Open")), c.open);
    EXPECT_EQ(written(l, hl::translate("Tschüss")), c.goodbye);
}

INSTANTIATE_TEST_SUITE_P(names, code_set, ::testing::Combine(::testing::Values("posix", "std"), ::testing::Values(
    code_set_case{"de_DE", "iso-8859-1", false, "de_DE", "\xd6" "ffnen", "Tsch\xfc" "ss"},
    code_set_case{"de_DE@euro", "iso-8859-15", false, "de_DE@euro", "\xd6" "ffnen", "Tsch\xfc" "ss"},
    code_set_case{"en_US", "utf-8", true, "en_US", "Open", "Tschüss"},
    // A name with a code set keeps it, whatever the data says.
    code_set_case{"de_DE.ISO-8859-1", "iso-8859-1", false, "de_DE.ISO-8859-1", "\xd6" "ffnen", "Tsch\xfc" "ss"},
    code_set_case{"de_DE.UTF-8", "utf-8", true, "de_DE.UTF-8", "Öffnen", "Tschüss"},
    // Unknown to the C library: "C" and its ASCII; the catalog still follows
    // the language, its letters outside ASCII transliterated.
    code_set_case{"de_XX", "ansi_x3.4-1968", false, "", "?ffnen", "Tschss"},
    code_set_case{"C", "ansi_x3.4-1968", false, "", "Open", "Tschss"})));

TEST(code_set, the_std_backend_treats_a_utf8_locale_without_code_set_as_utf8)
{
    HALYX_REQUIRE_LOCALE("en_US");
    const std::locale l = generate("std", "en_US");
    const std::string e = "d\xc3\xa9j\xc3\xa0";
    EXPECT_EQ(hl::to_upper(e, l), "D\xc3\x89J\xc3\x80");
}

// A translation the locale's code set cannot hold is substituted as GNU
// gettext does: transliterated (EUR), or '?' where iconv has nothing.
TEST(code_set, a_translation_the_code_set_cannot_hold_is_substituted)
{
    HALYX_REQUIRE_LOCALE("de_DE.ISO-8859-1");
    for (const char* backend : {"posix", "std"}) {
        SCOPED_TRACE(backend);
        std::locale l;
        ASSERT_NO_THROW(l = generate(backend, "de_DE.ISO-8859-1"));
        EXPECT_EQ(written(l, hl::translate("Price in euro")), "Preis in EUR");
        EXPECT_EQ(written(l, hl::translate("Chinese")), "Chinesisch: ??");
        EXPECT_EQ(written(l, hl::translate("Grüße")), "Gr\xfc\xdf" "e!");
    }
}

// iconv cannot write these code sets: narrow text shows the application's
// own text as it is, and nothing throws, neither generation nor output.
TEST(code_set, a_code_set_iconv_cannot_open_shows_the_text_as_written)
{
    for (const char* backend : {"posix", "std"}) {
        for (const char* name : {"de_DE.FOO", "a.b", "en_US.UTF8x", "de_DE.ISO-8859-1:1987"}) {
            SCOPED_TRACE(std::string(backend) + " " + name);
            std::locale l;
            ASSERT_NO_THROW(l = generate(backend, name));
            std::string out;
            ASSERT_NO_THROW(out = written(l, hl::translate("Grüße")));
            EXPECT_EQ(out, "Grüße");
            ASSERT_NO_THROW(out = hl::gettext("café", l));
            EXPECT_EQ(out, "café");
        }
    }
    // Wide text does not depend on the narrow code set: still translated.
    for (const char* backend : {"posix", "std"})
        EXPECT_EQ(hl::translate(L"Hello").str(generate(backend, "de_DE.FOO")), L"Hallo");
}

} // namespace
