// case and sort --backend: title case, full case mappings and collation
// levels through the icu backend, and the refusals of the other backends.
#include "run_command.hpp"
#include "test_locales.hpp"

#include <gtest/gtest.h>

namespace {

using halyx_test::run_tool;

TEST(tool_strings_backend, refuses_what_the_backend_cannot_do)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    // Title case and collation levels are refused by the default backend and by std. The last row
    // names a level that does not exist, which icu refuses too.
    const std::vector<std::vector<std::string>> cases = {
        {"case", "de_DE.UTF-8", "title"},
        {"case", "de_DE.UTF-8", "title", "--backend", "std"},
        {"sort", "de_DE.UTF-8", "--level", "primary"},
        {"sort", "de_DE.UTF-8", "--level", "primary", "--backend", "std"},
        {"sort", "de_DE.UTF-8", "--level", "strongest", "--backend", "icu"},
    };
    for (const auto& args : cases) {
        // There is text to read in every case, so an empty output means that the refusal came
        // before any of it was written.
        const auto r = run_tool(args, "text\n");
        EXPECT_EQ(r.status, 2) << args[0] << ' ' << args[2];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
}

#ifdef HALYX_TOOL_HAVE_ICU
TEST(tool_strings_backend, icu_cases_and_sorts_at_a_level)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    HALYX_REQUIRE_LOCALE("tr_TR.UTF-8");
    struct row {
        std::vector<std::string> args;
        std::string in;
        std::string out;
    };
    // Full mappings can change the length, as sharp s becomes SS, while folding without icu keeps
    // that letter. Turkish title case puts a dot on the capital I. At the primary level accents
    // and case do not count, so the three spellings of role tie and keep their input order, even
    // under -r. The secondary level sees the accent but not the case, so -u drops the last role as
    // a repeat of the first. The quaternary level lets the hyphen decide between ab and a-b.
    const row rows[] = {
        {{"case", "de_DE.UTF-8", "upper", "--backend", "icu"}, "stra\u00dfe\n", "STRASSE\n"},
        {{"case", "tr_TR.UTF-8", "title", "--backend", "icu"}, "istanbul iyi\n", "\u0130stanbul \u0130yi\n"},
        {{"case", "de_DE.UTF-8", "fold", "--backend", "icu"}, "Stra\u00dfe\n", "strasse\n"},
        {{"case", "de_DE.UTF-8", "fold"}, "Stra\u00dfe\n", "stra\u00dfe\n"},
        // Equal at the level: input order, also reversed and unique.
        {{"sort", "de_DE.UTF-8", "--backend", "icu", "--level", "primary"}, "role\nR\u00f4le\nrule\nRole\n",
         "role\nR\u00f4le\nRole\nrule\n"},
        {{"sort", "de_DE.UTF-8", "--backend", "icu", "--level", "primary", "-r"}, "role\nR\u00f4le\nrule\nRole\n",
         "rule\nrole\nR\u00f4le\nRole\n"},
        {{"sort", "de_DE.UTF-8", "--backend", "icu", "--level", "secondary", "-u"}, "Role\nr\u00f4le\nrole\n",
         "Role\nr\u00f4le\n"},
        {{"sort", "de_DE.UTF-8", "--backend", "icu", "--level", "quaternary"}, "ab\na-b\nac\n", "a-b\nab\nac\n"},
        // Without a level: the standard order, ties by bytes.
        {{"sort", "de_DE.UTF-8", "--backend", "icu"}, "b\nA\na\n", "a\nA\nb\n"},
    };
    for (const row& r : rows) {
        const auto got = run_tool(r.args, r.in);
        EXPECT_EQ(got.status, 0) << got.err;
        EXPECT_EQ(got.out, r.out) << r.args[0] << ' ' << r.args.back();
    }
}
#endif

} // namespace
