// format --backend: what only the icu backend writes, and the refusals of
// the backends that cannot write it.
#include "run_command.hpp"
#include "test_locales.hpp"

#include <gtest/gtest.h>

namespace {

using halyx_test::run_tool;

// Each call must end with status 2, an empty standard output and some message on standard error.
TEST(tool_format_backend, refuses_what_the_backend_cannot_write)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    // Without --backend, words, ordinals, the full style and a time zone are refused, and std
    // refuses a percentage. The icu rows show that this backend has limits too: a number takes no
    // long style, and an unknown zone is an error instead of a silent fallback to another one. An
    // unknown backend name is refused as well.
    const std::vector<std::vector<std::string>> cases = {
        {"format", "de_DE.UTF-8", "--spellout", "1234"},
        {"format", "de_DE.UTF-8", "--ordinal", "1"},
        {"format", "de_DE.UTF-8", "--backend", "std", "--percent", "0.25"},
        {"format", "de_DE.UTF-8", "--date", "--style", "full", "0"},
        {"format", "de_DE.UTF-8", "--date", "--tz", "Europe/Berlin", "0"},
        {"format", "de_DE.UTF-8", "--backend", "icu", "--number", "--style", "long", "1"},
        {"format", "de_DE.UTF-8", "--backend", "nope", "--number", "1"},
        {"format", "de_DE.UTF-8", "--backend", "icu", "--date", "--tz", "No/Such_Zone", "0"},
    };
    for (const auto& args : cases) {
        const auto r = run_tool(args);
        EXPECT_EQ(r.status, 2) << args[3] << ' ' << args[4];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err, "");
    }
}

#ifdef HALYX_TOOL_HAVE_ICU
TEST(tool_format_backend, icu_writes_words_ordinals_percent_and_styles)
{
    // Both locales are required by name, although the icu backend brings its own data.
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    HALYX_REQUIRE_LOCALE("en_US.UTF-8");
    struct row {
        std::vector<std::string> args;
        std::string out;
    };
    // The German percentage has a no-break space before the sign. Several values give one line
    // each. The Berlin row falls in July, hence the summer time name MESZ, and the value 0 is the
    // start of 1970 in UTC, which is 02:00 at UTC+2.
    const row rows[] = {
        {{"format", "de_DE.UTF-8", "--backend", "icu", "--percent", "0.25"}, "25\u00a0%\n"},
        {{"format", "en_US.UTF-8", "--backend", "icu", "--spellout", "1234"}, "one thousand two hundred thirty-four\n"},
        {{"format", "en_US.UTF-8", "--backend", "icu", "--ordinal", "1", "2", "3"}, "1st\n2nd\n3rd\n"},
        {{"format", "en_US.UTF-8", "--backend", "icu", "--date", "--style", "full", "--tz", "America/New_York",
          "2026-07-04T12:00"},
         "Saturday, July 4, 2026\n"},
        {{"format", "de_DE.UTF-8", "--backend", "icu", "--datetime", "--style", "long", "--tz", "Europe/Berlin",
          "2026-07-04T12:00"},
         "4. Juli 2026 um 12:00:00 MESZ\n"},
        {{"format", "de_DE.UTF-8", "--backend", "icu", "--time", "--style", "short", "--tz", "UTC+2", "0"}, "02:00\n"},
        {{"format", "de_DE.UTF-8", "--backend", "icu", "--number", "1234567.25"}, "1.234.567,25\n"},
    };
    for (const row& r : rows) {
        const auto got = run_tool(r.args);
        EXPECT_EQ(got.status, 0) << got.err;
        EXPECT_EQ(got.out, r.out);
    }
}

// de_AT and sw_KE are absent from the test locales; ICU has data for both.
TEST(tool_format_backend, icu_and_auto_take_names_only_icu_has)
{
    // This one name must exist in the C library, because the auto row for it expects no switch to
    // icu.
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    struct row {
        std::vector<std::string> args;
        int status;
        std::string out;
        bool says_icu; // the one line on standard error
    };
    // The rows for auto show its order: de_DE is there without ICU, so nothing is said; de_AT and
    // sw_KE are not, so icu takes over with a notice; xx_YY is known to neither and is refused.
    // The same number also shows whose rules were used: no-break spaces group it for de_AT, commas
    // for sw_KE and full stops for de_DE.
    const row rows[] = {
        {{"format", "de_AT.UTF-8", "--backend", "icu", "--number", "1234567.5"}, 0, "1\u00a0234\u00a0567,5\n", false},
        {{"format", "de_AT.UTF-8", "--backend", "auto", "--number", "1234567.5"}, 0, "1\u00a0234\u00a0567,5\n", true},
        {{"format", "sw_KE.UTF-8", "--backend", "auto", "--number", "1234567.5"}, 0, "1,234,567.5\n", true},
        {{"format", "de_DE.UTF-8", "--backend", "auto", "--number", "1234567.5"}, 0, "1.234.567,5\n", false},
        {{"format", "de_AT.UTF-8", "--number", "1"}, 2, "", false},                    // posix: the C library's names
        {{"format", "xx_YY.UTF-8", "--backend", "icu", "--number", "1"}, 2, "", false}, // no data anywhere
        {{"format", "xx_YY.UTF-8", "--backend", "auto", "--number", "1"}, 2, "", false},
    };
    for (const row& r : rows) {
        const auto got = run_tool(r.args);
        EXPECT_EQ(got.status, r.status) << r.args[1] << ' ' << r.args[3] << ' ' << got.err;
        EXPECT_EQ(got.out, r.out) << r.args[1];
        // A refused call has an error message of its own, so the notice is looked for only after
        // success.
        if (r.status == 0) {
            // Comparing two truth values checks both directions: the notice must appear where
            // expected and be absent elsewhere.
            EXPECT_EQ(got.err.find("using the icu backend") != std::string::npos, r.says_icu) << got.err;
        }
    }
}

// The two tours differ in their rows: what icu alone can write is shown there and left out for the
// default backend.
TEST(tool_tour_backend, icu_shows_what_only_it_writes)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const auto r = run_tool({"tour", "--backend", "icu", "de_DE.UTF-8"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The cells are searched for anywhere in the output, so their order is free. The last two
    // belong together: 20 December 2026 is 10 Tevet 5787 in the Hebrew calendar.
    for (const char* cell : {"25\u00a0%", "2.", "20. Dezember 2026", "Sonntag, 20. Dezember 2026", "calendar=hebrew",
                             "10. Tevet 5787"})
        EXPECT_NE(r.out.find(cell), std::string::npos) << cell << "\n" << r.out;
    EXPECT_NE(r.out.find("spelled out"), std::string::npos);
    // The posix tour has none of these rows.
    EXPECT_EQ(run_tool({"tour", "de_DE.UTF-8"}).out.find("spelled out"), std::string::npos);
}
#endif

} // namespace
