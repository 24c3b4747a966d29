// case streams in blocks; its output must be what one call of the library
// gives on the whole text, and bytes that are not text stay as they were.
#include "run_command.hpp"
#include "test_locales.hpp"

#include <halyx/locale/conversion.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <gtest/gtest.h>

namespace {

using halyx_test::run_tool;
namespace hl = halyx::locale;

// A line far longer than a block, with an apostrophe, a full stop and
// Greek sigmas falling at every offset from the blocks' ends.
std::string long_line()
{
    // The run of x changes with i % 13, and every fifth round adds a space, so the pieces do not
    // line up with blocks of a fixed size. Sigma matters because its lower case depends on its
    // neighbours: it has a special form at the end of a word, and a cut in the wrong place would
    // hide that.
    std::string line;
    for (int i = 0; line.size() < 300000; ++i)
        line += "don't l'amour o'neill \xce\x91\xce\xa3.\xce\x91\xce\xa3,\xce\x9f\xce\x94\xce\x9f\xce\xa3-\xce\xa3\xce\x91 " +
                std::string(static_cast<std::size_t>(i % 13), 'x') + (i % 5 == 0 ? " " : "");
    return line + "\n";
}

std::locale backend_locale(const std::string& backend, const std::string& name)
{
    // The selection is made on this local manager, which then goes to the generator.
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select(backend);
    return hl::generator(m)(name);
}

// The expected text comes from a single call of the library's converter, made with the same
// backend and locale name as the tool's run.
TEST(tool_case, a_long_line_gives_what_the_whole_string_gives)
{
    HALYX_REQUIRE_LOCALE("el_GR.UTF-8");
    const std::string text = long_line();
    struct row {
        const char* mode;
        const char* backend;
        hl::converter_base::conversion_type how;
    };
    // Title case is added for icu only, since the tool refuses it with posix.
    std::vector<row> rows = {{"upper", "posix", hl::converter_base::to_upper_case},
                             {"lower", "posix", hl::converter_base::to_lower_case}};
#ifdef HALYX_TOOL_HAVE_ICU
    rows.push_back({"title", "icu", hl::converter_base::to_title_case});
    rows.push_back({"lower", "icu", hl::converter_base::to_lower_case});
    rows.push_back({"upper", "icu", hl::converter_base::to_upper_case});
#endif
    for (const row& r : rows) {
        const std::locale loc = backend_locale(r.backend, "el_GR.UTF-8");
        const std::string expected =
            std::use_facet<hl::converter<char>>(loc).convert(r.how, text.data(), text.data() + text.size());
        const auto got = run_tool({"case", "el_GR.UTF-8", r.mode, "--backend", r.backend}, text);
        EXPECT_EQ(got.status, 0) << got.err;
        // Compares inside EXPECT_TRUE so that a failure prints the mode and backend, not two texts
        // of some 300,000 bytes.
        EXPECT_TRUE(got.out == expected) << r.mode << " --backend " << r.backend;
    }
}

TEST(tool_case, invalid_bytes_pass_through_with_a_warning_or_are_refused_when_strict)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    std::vector<std::string> backends = {"posix", "std"};
#ifdef HALYX_TOOL_HAVE_ICU
    backends.push_back("icu");
#endif
    // The bytes e9, ff and fe are not valid UTF-8 where they stand, but valid text surrounds them,
    // so the test can see that conversion goes on after each.
    const std::string input = "ok\ncaf\xe9 ok \xff\xfe\n";
    for (const std::string& backend : backends) {
        // Status 1 means finished with a complaint: all the output is there. The exact comparison
        // of standard error also shows that the later bad bytes add no second warning.
        const auto kept = run_tool({"case", "de_DE.UTF-8", "upper", "--backend", backend}, input);
        EXPECT_EQ(kept.status, 1) << backend;
        EXPECT_EQ(kept.out, "OK\nCAF\xe9 OK \xff\xfe\n") << backend;
        EXPECT_EQ(kept.err, "halyx-locale: warning: standard input: line 2, byte 6: not valid UTF-8 text; such "
                            "bytes are written unchanged\n");
        // With --strict even the valid first line is withheld, and the status rises to 2.
        const auto strict = run_tool({"case", "de_DE.UTF-8", "upper", "--strict", "--backend", backend}, input);
        EXPECT_EQ(strict.status, 2) << backend;
        EXPECT_EQ(strict.out, "") << backend;
        EXPECT_EQ(strict.err, "halyx-locale: standard input: line 2, byte 6: not valid UTF-8 text\n");
    }
}

TEST(tool_case, a_missing_file_is_reported_and_the_others_converted)
{
    const std::string ok = halyx_test::scratch_file("case_ok.txt", "ok\n");
    const std::string missing = ok + ".missing";
    // The missing file comes first, so the converted text proves that the run went on after the
    // failure.
    const auto r = run_tool({"case", "C.UTF-8", "upper", missing, ok});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "OK\n");
    EXPECT_EQ(r.err, "halyx-locale: " + missing + ": No such file or directory\n");
}

} // namespace
