// Catalogs as an application meets them through a generator: LANGUAGE for
// the environment's locale, and a catalog that cannot be used costing only
// its own domain, with the reason kept on the generator.
#include "catalog_paths.hpp"
#include "messages/recent_catalogs.hpp"
#include "test_locales.hpp"

#include <halyx/locale/generator.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/message.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace hl = halyx::locale;
namespace fs = std::filesystem;

namespace {

// Sets the environment variables for one test and puts them back after.
class environment {
public:
    void set(const char* name, const char* value)
    {
        if (saved_.count(name) == 0) {
            const char* old = std::getenv(name);
            saved_.emplace(name, old ? std::optional<std::string>(old) : std::nullopt);
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~environment()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

struct language_case {
    const char* lang;     // LANG, with LC_ALL and LC_CTYPE unset
    const char* language; // LANGUAGE; null: unset
    const char* name;     // given to generate
    const char* goodbye;  // fr and de have it
    const char* yes;      // only de has it
};

void PrintTo(const language_case& c, std::ostream* os)
{
    *os << "LANG=" << c.lang << " LANGUAGE=" << (c.language ? c.language : "(unset)") << " generate(\"" << c.name
        << "\")";
}

class language_list : public ::testing::TestWithParam<language_case> {};

TEST_P(language_list, replaces_the_environment_locale_name)
{
    const language_case& c = GetParam();
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    environment env;
    env.set("LC_ALL", nullptr);
    env.set("LC_CTYPE", nullptr);
    env.set("LC_MESSAGES", nullptr);
    env.set("LANG", c.lang);
    env.set("LANGUAGE", c.language);
    hl::generator gen;
    gen.add_messages_path(halyx_test::catalogs_dir() + "/fallback");
    gen.add_messages_domain("fb");
    const std::locale loc = gen(c.name);
    EXPECT_EQ(hl::dgettext("fb", "Goodbye", loc), c.goodbye);
    EXPECT_EQ(hl::dgettext("fb", "Yes", loc), c.yes);
    std::wstring wide = hl::dgettext("fb", L"Goodbye", loc);
    EXPECT_EQ(std::string(wide.begin(), wide.end()), c.goodbye);
}

INSTANTIATE_TEST_SUITE_P(cases, language_list, ::testing::Values(
    language_case{"de_DE.UTF-8", nullptr, "", "Auf Wiedersehen", "Ja"},
    language_case{"de_DE.UTF-8", "fr:de", "", "Au revoir", "Ja"},
    language_case{"de_DE.UTF-8", ":fr::de:", "", "Au revoir", "Ja"},
    // No fallback to the locale's own name: a message no listed language has stays as it is.
    language_case{"de_DE.UTF-8", "fr", "", "Au revoir", "Yes"},
    language_case{"de_DE.UTF-8", "de_AT:fr", "", "Auf Wiedersehen", "Ja"},
    language_case{"de_DE.UTF-8", "", "", "Auf Wiedersehen", "Ja"},
    // A name of its own is not the environment's: LANGUAGE plays no part.
    language_case{"de_DE.UTF-8", "fr", "de_DE.UTF-8", "Auf Wiedersehen", "Ja"},
    // Ignored for "C" and "POSIX", honoured for C.UTF-8.
    language_case{"C", "fr", "", "Goodbye", "Yes"},
    language_case{"POSIX", "fr", "", "Goodbye", "Yes"},
    language_case{"C.UTF-8", "fr", "", "Au revoir", "Yes"}));

void write_file(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

TEST(generator_catalogs, an_unusable_catalog_costs_only_its_domain)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const fs::path root = fs::temp_directory_path() / ("halyx-catalogs-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::vector<char> good = halyx_test::read_bytes(halyx_test::catalog_path("fallback", "de", "fb"));
    write_file(root / "de/LC_MESSAGES/fb.mo", std::string(good.begin(), good.end()));
    write_file(root / "de/LC_MESSAGES/text.mo", "not a catalog\n");
    // A real catalog whose header names a charset iconv does not know.
    std::string unknown(good.begin(), good.end());
    unknown.replace(unknown.find("charset=UTF-8"), 13, "charset=XX-99");
    write_file(root / "de_DE/LC_MESSAGES/fb.mo", unknown);

    hl::generator gen;
    gen.add_messages_path(root.string());
    gen.add_messages_domain("fb");
    gen.add_messages_domain("text");
    std::locale loc;
    ASSERT_NO_THROW(loc = gen("de_DE.UTF-8"));
    EXPECT_EQ(hl::dgettext("fb", "Goodbye", loc), "Auf Wiedersehen");
    EXPECT_EQ(hl::dgettext("text", "Goodbye", loc), "Goodbye");
    EXPECT_EQ(std::use_facet<hl::info>(loc).language(), "de");

    const auto problems = gen.catalog_problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].file_name, (root / "de_DE/LC_MESSAGES/fb.mo").string());
    EXPECT_EQ(problems[0].problem, "charset XX-99 is not supported");
    EXPECT_EQ(problems[1].file_name, (root / "de/LC_MESSAGES/text.mo").string());
    EXPECT_EQ(problems[1].problem, "Invalid file format (not an MO catalog (no magic number))");
    // The same verdict for the same file in every locale, each file once.
    HALYX_REQUIRE_LOCALE("de_DE.ISO-8859-1");
    gen("de_DE.ISO-8859-1");
    EXPECT_EQ(gen.catalog_problems().size(), 2u);
    fs::remove_all(root);
}

// A generate() within the recheck interval answers from what it saw last
// time; past it, a changed file is opened afresh, while a locale
// made before keeps the catalog it opened.
TEST(generator_catalogs, a_changed_file_is_opened_afresh_past_the_recheck_interval)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    namespace gg = hl::gnu_gettext;
    const auto interval = gg::recheck_interval();
    const fs::path root = fs::temp_directory_path() / ("halyx-recheck-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path file = root / "de/LC_MESSAGES/fb.mo";
    auto write_catalog = [&](const char* language) {
        const std::vector<char> bytes = halyx_test::read_bytes(halyx_test::catalog_path("fallback", language, "fb"));
        // A new file renamed over the old, as a catalog in use must be replaced.
        write_file(root / "next.mo", std::string(bytes.begin(), bytes.end()));
        fs::rename(root / "next.mo", file);
    };
    fs::create_directories(file.parent_path());
    write_catalog("de");

    hl::generator gen;
    gen.locale_cache_enabled(false);
    gen.add_messages_path(root.string());
    gen.add_messages_domain("fb");
    gg::set_recheck_interval(std::chrono::hours(1));
    const std::locale before = gen("de_DE.UTF-8");
    write_catalog("fr");
    EXPECT_EQ(hl::dgettext("fb", "Goodbye", gen("de_DE.UTF-8")), "Auf Wiedersehen");

    gg::set_recheck_interval(std::chrono::seconds(0));
    EXPECT_EQ(hl::dgettext("fb", "Goodbye", gen("de_DE.UTF-8")), "Au revoir");
    EXPECT_EQ(hl::dgettext("fb", "Goodbye", before), "Auf Wiedersehen");
    // A file gone, and one come back, are seen too.
    fs::remove(file);
    EXPECT_EQ(hl::dgettext("fb", "Goodbye", gen("de_DE.UTF-8")), "Goodbye");
    write_catalog("de");
    EXPECT_EQ(hl::dgettext("fb", "Goodbye", gen("de_DE.UTF-8")), "Auf Wiedersehen");
    gg::set_recheck_interval(interval);
    fs::remove_all(root);
}

} // namespace
