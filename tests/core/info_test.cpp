/*
 * Checks the info facet and what feeds it: how a locale name becomes properties, which environment
 * variable supplies the system locale, and whether a backend reports the requested locale as
 * present on the platform. The first tests build the facet directly with create_info, and the last
 * suite goes through a generator with one selected backend. Tests that depend on the environment
 * change it through scoped_env, which puts the old value back at the end of its scope. The
 * environment belongs to the whole process, so no other thread may use it meanwhile.
 */
#include "test_locales.hpp"

#include <halyx/locale/generator.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace hl = halyx::locale;

namespace {

TEST(info_facet, reports_the_parsed_name)
{
    // The case of each part is settled while parsing: variant and encoding come back in lower
    // case, whereas info_name keeps the name exactly as given.
    const std::locale l = hl::util::create_info(std::locale::classic(), "sr_RS.UTF-8@Latin");
    ASSERT_TRUE(std::has_facet<hl::info>(l));
    const auto& f = std::use_facet<hl::info>(l);
    EXPECT_EQ(f.get_string_property(hl::info::info_language), "sr");
    EXPECT_EQ(f.get_string_property(hl::info::info_country), "RS");
    EXPECT_EQ(f.get_string_property(hl::info::info_variant), "latin");
    EXPECT_EQ(f.get_string_property(hl::info::info_encoding), "utf-8");
    EXPECT_EQ(f.get_string_property(hl::info::info_name), "sr_RS.UTF-8@Latin");
    EXPECT_EQ(f.get_integer_property(hl::info::info_utf8), 1);
    // Values outside the enumeration, below and above it, give an empty string or 0 and do not
    // throw.
    EXPECT_EQ(f.get_string_property(static_cast<hl::info::string_property>(5)), "");
    EXPECT_EQ(f.get_string_property(static_cast<hl::info::string_property>(-1)), "");
    EXPECT_EQ(f.get_string_property(static_cast<hl::info::string_property>(1000)), "");
    EXPECT_EQ(f.get_integer_property(hl::info::info_available), 1);
    EXPECT_EQ(f.get_integer_property(static_cast<hl::info::integer_property>(2)), 0);
    EXPECT_EQ(f.get_integer_property(static_cast<hl::info::integer_property>(-1)), 0);
}

TEST(info_facet, replaces_an_existing_info_and_keeps_other_facets)
{
    std::locale l = hl::util::create_info(std::locale::classic(), "de_DE.UTF-8");
    // A std::locale holds one facet for each facet id, so the second info takes the place of the
    // first, while the other facets come over from the base.
    l = hl::util::create_info(l, "fr_FR.ISO-8859-1");
    const auto& f = std::use_facet<hl::info>(l);
    EXPECT_EQ(f.language(), "fr");
    EXPECT_FALSE(f.utf8());
    EXPECT_TRUE(std::has_facet<std::ctype<char>>(l));
}

/// Sets or unsets one environment variable for the life of the object.
class scoped_env {
public:
    // An absent value unsets the variable, which is not the same as setting it to an empty string.
    // The name is kept as a pointer and used again in the destructor, so it must outlive the
    // object, as a string literal does.
    scoped_env(const char* name, std::optional<std::string> value) : name_(name)
    {
        // The old value is copied before the change, because getenv returns a pointer into the
        // environment that setenv may invalidate.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~scoped_env()
    {
        // An empty old_ means that the variable did not exist, so it is removed again.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(system_locale, lc_all_then_lc_ctype_then_lang)
{
    struct env_case {
        std::optional<std::string> lc_all, lc_ctype, lang;
        std::string expected;
    };
    // The first variable that is set and not empty wins. In the third row LC_ALL is empty, so
    // LC_CTYPE decides and gives "de_DE"; with nothing left the result is "C". The last row shows
    // that the value is passed on without a check of its form.
    const env_case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, "C"},
        {std::string("fr_FR.UTF-8"), std::string("de_DE.UTF-8"), std::string("en_US"), "fr_FR.UTF-8"},
        {std::string(""), std::string("de_DE"), std::string("en_US"), "de_DE"},
        {std::nullopt, std::string("de_DE"), std::string("en_US"), "de_DE"},
        {std::string(""), std::string(""), std::string("en_US.UTF-8"), "en_US.UTF-8"},
        {std::string(""), std::string(""), std::string(""), "C"},
        {std::string("not a locale!"), std::nullopt, std::nullopt, "not a locale!"},
    };
    for (const auto& c : cases) {
        // These live for one turn of the loop, so each row starts from the environment the program
        // was given.
        scoped_env a("LC_ALL", c.lc_all), b("LC_CTYPE", c.lc_ctype), d("LANG", c.lang);
        EXPECT_EQ(hl::util::get_system_locale(), c.expected);
        EXPECT_EQ(hl::util::get_system_locale(true), c.expected);
    }
}

struct availability_case {
    const char* backend;
    const char* name;
    const char* lc_ctype;  // the environment for an empty name, else null
    bool available;
};

void PrintTo(const availability_case& c, std::ostream* os)
{
    *os << c.backend << " '" << c.name << "' LC_CTYPE=" << (c.lc_ctype ? c.lc_ctype : "(unset)");
}

class info_available : public ::testing::TestWithParam<availability_case> {};

TEST_P(info_available, says_whether_the_platform_had_the_locale)
{
    const availability_case& c = GetParam();
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const scoped_env lc_ctype("LC_CTYPE", c.lc_ctype ? std::optional<std::string>(c.lc_ctype) : std::nullopt);
    // Selecting a backend on this copy leaves the global registry as it was for other tests.
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select(c.backend);
    const std::locale l = hl::generator(m)(c.name);
    const auto& f = std::use_facet<hl::info>(l);
    EXPECT_EQ(f.available(), c.available);
    // A missing locale still keeps its name for catalogs and the calendar.
    EXPECT_EQ(f.name(), *c.name != '\0' ? c.name : c.lc_ctype);
}

// The rows expect de_DE.UTF-8 to be installed on the machine and de_AT.UTF-8 to be missing,
// although both are well-formed names.
INSTANTIATE_TEST_SUITE_P(cases, info_available, ::testing::ValuesIn(std::vector<availability_case>{
    {"posix", "de_DE.UTF-8", nullptr, true},
    {"posix", "de_DE.utf8", nullptr, true},
    {"posix", "C", nullptr, true},
    {"posix", "POSIX", nullptr, true},
    {"posix", "xx_YY.UTF-8", nullptr, false},
    {"posix", "de_AT.UTF-8", nullptr, false},
    {"posix", "", "de_DE.UTF-8", true},
    {"posix", "", "xx_YY.UTF-8", false},
    {"std", "de_DE.UTF-8", nullptr, true},
    {"std", "C", nullptr, true},
    {"std", "xx_YY.UTF-8", nullptr, false},
    {"std", "", "xx_YY.UTF-8", false},
}));

} // namespace
