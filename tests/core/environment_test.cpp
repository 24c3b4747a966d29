// The environment's locale, category by category, against what
// setlocale(LC_ALL, "") and the C library's functions make of the same
// environment in this process.
#include "test_locales.hpp"

#include <halyx/locale/category_names.hpp>
#include <halyx/locale/collator.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/manipulators.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <locale.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <optional>
#include <ctime>
#include <langinfo.h>
#include <monetary.h>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace hl = halyx::locale;
using hl::posix_category;

namespace {

// The rows may set only variables from this list. One that is missing here would be neither
// cleared before a test nor restored after it.
const char* const variables[] = {"LC_ALL",  "LC_CTYPE",    "LC_COLLATE", "LC_MONETARY",
                                 "LC_NUMERIC", "LC_TIME", "LC_MESSAGES", "LANG"};

// Sets exactly `vars` (the others unset) for one test; restores the
// process's locale and environment after it.
class environment {
public:
    explicit environment(const std::vector<std::pair<const char*, const char*>>& vars)
    {
        for (const char* v : variables) {
            const char* old = std::getenv(v);
            // The value is copied before unsetenv, since the pointer from getenv may not outlive a
            // change to the environment. An empty optional records a variable that was unset,
            // which differs from one set to "".
            saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(v);
        }
        for (const auto& v : vars)
            setenv(v.first, v.second, 1);
    }
    ~environment()
    {
        // A test may stop early at a fatal check while the process still has the test's locale, so
        // the destructor resets it too.
        std::setlocale(LC_ALL, "C");
        for (const auto& v : saved_) {
            if (v.second)
                setenv(v.first, v.second->c_str(), 1);
            else
                unsetenv(v.first);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

struct env_row {
    const char* label;
    std::vector<std::pair<const char*, const char*>> vars;
};

// Lets GoogleTest print the label of a row and not its raw bytes.
std::ostream& operator<<(std::ostream& os, const env_row& r) { return os << r.label; }

// For each category LC_ALL comes first, then the category's own variable, then LANG, and an empty
// value counts as unset. So in empty_lc_all_is_unset numbers follow de_DE and the rest en_US,
// while in lc_all_wins everything is sv_SE.
const env_row rows[] = {
    {"nothing_set", {}},
    {"lang_only", {{"LANG", "de_DE.UTF-8"}}},
    {"lc_all_wins", {{"LC_ALL", "sv_SE.UTF-8"}, {"LC_NUMERIC", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}}},
    {"empty_lc_all_is_unset", {{"LC_ALL", ""}, {"LC_NUMERIC", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}}},
    {"collate_apart", {{"LANG", "en_US.UTF-8"}, {"LC_COLLATE", "sv_SE.UTF-8"}}},
    {"numeric_under_c", {{"LANG", "C"}, {"LC_NUMERIC", "de_DE.UTF-8"}}},
    {"time_apart", {{"LANG", "en_US.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}}},
    {"monetary_apart", {{"LANG", "en_US.UTF-8"}, {"LC_MONETARY", "de_DE.UTF-8"}}},
    {"messages_c", {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "C"}}},
    {"empty_category_is_unset", {{"LANG", "de_DE.UTF-8"}, {"LC_TIME", ""}}},
    {"ctype_apart", {{"LANG", "en_US.UTF-8"}, {"LC_CTYPE", "de_DE.ISO-8859-1"}, {"LC_TIME", "de_DE.ISO-8859-1"}}},
};

class environment_locale : public ::testing::TestWithParam<env_row> {};

// Builds the locale named by the environment, because the empty name is resolved when gen is
// called. The environment object must therefore still be alive. The backend is selected on a copy,
// so the global manager keeps its choice.
std::locale generate_with(const std::string& backend)
{
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select(backend);
    hl::generator gen(m);
    return gen("");
}

std::string ours_number(const std::locale& loc)
{
    std::ostringstream ss;
    ss.imbue(loc);
    ss << hl::as::number << std::fixed << std::setprecision(1) << 1234.5;
    return ss.str();
}

// The epoch is Thursday, 1 January 1970 in UTC. Without as::gmt, a zone west of Greenwich would
// give Wednesday and December.
std::string ours_day(const std::locale& loc)
{
    std::ostringstream ss;
    ss.imbue(loc);
    ss << hl::as::gmt << hl::as::ftime("%A %B") << std::time_t(0);
    return ss.str();
}

std::string ours_money(const std::locale& loc)
{
    std::ostringstream ss;
    ss.imbue(loc);
    ss << hl::as::currency << 1234.5;
    return ss.str();
}

TEST_P(environment_locale, each_category_follows_its_variable_as_setlocale_does)
{
    for (const auto& v : GetParam().vars) {
        // An empty value means unset and names no locale that the system could be asked for.
        if (*v.second) {
            HALYX_REQUIRE_LOCALE(v.second);
        }
    }
    const environment env(GetParam().vars);
    const hl::category_names names = hl::category_names::from_environment();
    // Puts the process in the environment's locale so that the C library can answer for it. On
    // failure the old locale would stay, and the comparisons below would mean nothing, so the
    // check is fatal.
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
    const std::pair<posix_category, int> categories[] = {
        {posix_category::ctype, LC_CTYPE},       {posix_category::collate, LC_COLLATE},
        {posix_category::monetary, LC_MONETARY}, {posix_category::numeric, LC_NUMERIC},
        {posix_category::time, LC_TIME},         {posix_category::messages, LC_MESSAGES}};
    for (const auto& c : categories)
        EXPECT_EQ(names.get(c.first), std::setlocale(c.second, nullptr)) << static_cast<int>(c.first);

    // The C library's own answers in the same environment.
    const lconv* const conv = std::localeconv();
    // A first group size of 0 or CHAR_MAX means no grouping, as in the C locale, where the number
    // reads 1234.5. With 3, as in de_DE, it becomes 1.234,5.
    const bool grouped = conv->grouping[0] > 0 && conv->grouping[0] != CHAR_MAX && conv->grouping[0] <= 3;
    // The separators are copied now, since the lconv belongs to the C library and a later
    // setlocale may overwrite it.
    const std::string number = std::string("1") + (grouped ? conv->thousands_sep : "") + "234" + conv->decimal_point + "5";
    char day[128];
    const std::time_t epoch = 0;
    std::tm tm{};
    gmtime_r(&epoch, &tm);
    std::strftime(day, sizeof day, "%A %B", &tm);
    char money[64];
    ASSERT_GT(strfmon(money, sizeof money, "%n", 1234.5), 0);
    // Swedish sorts this word after "zebra", as the letter follows z there, while German and
    // English sort it before. The C locale also puts it after, because it compares bytes and 0xC3
    // is greater than 'z'.
    const bool swedish_order = std::strcoll("\xC3\xB6l", "zebra") > 0;
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    // The expected values are complete, so the process returns to "C" before the library runs. Its
    // output must then come from the generated locale and can't be borrowed from the process's.
    // The environment variables are still set.
    std::setlocale(LC_ALL, "C");

    for (const std::string backend : {"posix", "std"}) {
        SCOPED_TRACE(backend);
        const std::locale loc = generate_with(backend);
        EXPECT_EQ(ours_number(loc), number);
        EXPECT_EQ(ours_day(loc), day);
        if (backend == "posix") {
            EXPECT_EQ(ours_money(loc), money);
        }
        // Only the sign is compared, since the size of a collation result has no meaning.
        EXPECT_EQ(hl::compare(std::string("\xC3\xB6l"), std::string("zebra"), loc) > 0, swedish_order);
        const auto& inf = std::use_facet<hl::info>(loc);
        EXPECT_EQ(inf.utf8(), utf8);
        // The locale as a whole goes by its ctype name, which also decides the encoding. The other
        // categories report their own names through category_name.
        EXPECT_EQ(inf.name(), names.get(posix_category::ctype));
        EXPECT_EQ(inf.category_name(hl::cat_collation), names.get(posix_category::collate));
        EXPECT_EQ(inf.category_name(hl::cat_message), names.get(posix_category::messages));
        EXPECT_EQ(inf.category_name(hl::cat_calendar), names.get(posix_category::time));
        EXPECT_EQ(inf.category_name(hl::cat_formatting), names.get(posix_category::numeric));
    }
}

// The label becomes part of the test's name, so labels must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(rows, environment_locale, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<env_row>& i) { return std::string(i.param.label); });

// setlocale(LC_ALL, "") fails as a whole when one name is missing. Here only the calendar category
// falls back, to the C locale's English names, while numbers stay German. category_name still
// returns the name that was asked for, and available tells that it couldn't be met.
TEST(environment_locale_names, a_name_the_system_lacks_falls_back_for_its_category_only)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const environment env({{"LANG", "de_DE.UTF-8"}, {"LC_TIME", "xx_YY.UTF-8"}});
    const std::locale loc = generate_with("posix");
    const auto& inf = std::use_facet<hl::info>(loc);
    EXPECT_TRUE(inf.available());
    EXPECT_TRUE(inf.available(hl::cat_formatting));
    EXPECT_FALSE(inf.available(hl::cat_calendar));
    EXPECT_EQ(inf.category_name(hl::cat_calendar), "xx_YY.UTF-8");
    EXPECT_EQ(ours_day(loc), "Thursday January");
    EXPECT_EQ(ours_number(loc), "1.234,5");
}

// Narrow text in one locale has one encoding: the ctype name's.
TEST(environment_locale_names, a_category_in_another_code_set_writes_in_the_ctype_one)
{
    HALYX_REQUIRE_LOCALE("ru_RU.UTF-8");
    HALYX_REQUIRE_LOCALE("ru_RU.KOI8-R");
    HALYX_REQUIRE_LOCALE("en_US.UTF-8");
    struct row {
        const char* ctype;
        const char* time;
        const char* same_code_set;  // the time locale in the ctype code set
    } cases[] = {
        {"en_US.UTF-8", "ru_RU.KOI8-R", "ru_RU.UTF-8"},
        {"ru_RU.KOI8-R", "ru_RU.UTF-8", "ru_RU.KOI8-R"},
    };
    // In the first row the ctype name is UTF-8 and the time name KOI8-R, so the Russian names must
    // come out in UTF-8, as ru_RU.UTF-8 writes them. The second row is the reverse.
    for (const row& r : cases) {
        SCOPED_TRACE(r.ctype);
        // The constructor gives every category the ctype name; set then changes the time category
        // alone.
        hl::category_names names(r.ctype);
        names.set(posix_category::time, r.time);
        const locale_t oracle = newlocale(LC_ALL_MASK, r.same_code_set, static_cast<locale_t>(0));
        ASSERT_NE(oracle, static_cast<locale_t>(0));
        char day[128];
        const std::time_t epoch = 0;
        std::tm tm{};
        gmtime_r(&epoch, &tm);
        strftime_l(day, sizeof day, "%A %B", &tm, oracle);
        // The oracle's text is already in day, so the locale object can go before the backends are
        // tried.
        freelocale(oracle);
        for (const std::string backend : {"posix", "std"}) {
            hl::localization_backend_manager m = hl::localization_backend_manager::global();
            m.select(backend);
            hl::generator gen(m);
            EXPECT_EQ(ours_day(gen.generate(names)), day) << backend;
        }
    }
}

TEST(environment_locale_names, a_mixed_name_reads_back_and_a_keyword_is_no_mixed_name)
{
    hl::category_names names("en_US.UTF-8");
    EXPECT_TRUE(names.uniform());
    EXPECT_EQ(names.str(), "en_US.UTF-8");
    names.set(posix_category::collate, "sv_SE.UTF-8");
    EXPECT_FALSE(names.uniform());
    // A mixed set of names must survive the way through str() and back without loss.
    EXPECT_EQ(hl::category_names(names.str()), names);
    // The '=' in the keyword must not make the parser take this for a list of categories; the
    // whole text remains the name of each category.
    const hl::category_names keyword("he_IL@calendar=hebrew");
    EXPECT_EQ(keyword.get(posix_category::time), "he_IL@calendar=hebrew");
    EXPECT_EQ(hl::category_names::source_of(hl::cat_boundary), posix_category::ctype);
}

} // namespace
