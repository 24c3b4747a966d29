// segment and normalize, which always go through the icu backend.
#include "run_command.hpp"

#include <halyx/locale/boundary.hpp>
#include <halyx/locale/conversion.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using halyx_test::run_tool;

#if HALYX_TEST_WITH_ICU

struct tool_case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// tool_case; a failing case is then named by its command line.
void PrintTo(const tool_case& c, std::ostream* os)
{
    for (const auto& a : c.args)
        *os << a << ' ';
}

class icu_subcommand : public testing::TestWithParam<tool_case> {};

TEST_P(icu_subcommand, writes_what_icu_says)
{
    const auto r = run_tool(GetParam().args, GetParam().input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, GetParam().out);
}

// With --kind none only the pieces between words remain: "a, b" splits into "a", ",", " " and "b",
// and the comma and the blank are written, each with its newline. The -0 case gives its length, 8,
// because a string built from the bare literal would end at the first NUL, after "a ".
INSTANTIATE_TEST_SUITE_P(cases, icu_subcommand, testing::Values(
    tool_case{{"segment", "en_US.UTF-8", "--words", "--kind", "letter,number"}, "Don't stop at 3.14, Mr. X.\n",
              "Don't\nstop\nat\n3.14\nMr\nX\n"},
    tool_case{{"segment", "en_US.UTF-8", "--words", "--kind", "none"}, "a, b", ",\n \n"},
    tool_case{{"segment", "en_US.UTF-8", "--sentences"}, "Mr. Smith came. Did he?", "Mr. Smith came. \nDid he?\n"},
    tool_case{{"segment", "en_US.UTF-8", "--lines", "-0"}, "a b\nc", std::string("a \0b\n\0c\0", 8)},
    tool_case{{"segment", "en_US.UTF-8", "--chars"}, "e\xcc\x81\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa",
              "e\xcc\x81\n\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa\n"},
    tool_case{{"segment", "th_TH.UTF-8", "--words"}, "\xe0\xb8\xa0\xe0\xb8\xb2\xe0\xb8\xa9\xe0\xb8\xb2\xe0\xb9\x84"
                                                    "\xe0\xb8\x97\xe0\xb8\xa2",
              "\xe0\xb8\xa0\xe0\xb8\xb2\xe0\xb8\xa9\xe0\xb8\xb2\n\xe0\xb9\x84\xe0\xb8\x97\xe0\xb8\xa2\n"},
    tool_case{{"normalize", "en_US.UTF-8", "--nfd"}, "caf\xc3\xa9\n", "cafe\xcc\x81\n"},
    tool_case{{"normalize", "en_US.UTF-8", "--nfc"}, "cafe\xcc\x81\n", "caf\xc3\xa9\n"},
    tool_case{{"normalize", "en_US.UTF-8", "--nfkc"}, "\xef\xac\x81\xe2\x91\xa0", "fi1"}));

TEST(icu_subcommand_streaming, pieces_segment_and_normalize_as_the_whole_text)
{
    // Lines, and one line far longer than a block, where pieces are cut
    // inside the line: sentence ends, abbreviations, combining marks after
    // ASCII letters, quotes and brackets around blanks at every offset.
    std::string lines, line;
    for (int i = 0; i < 4000; ++i)
        lines += "Line " + std::to_string(i) + " says: Mr. Smith's 3.14 \xe2\x82\xac.\r\nand more e\xcc\x81 ";
    // The run of 0 to 10 x's changes the length of each repeat, so a cut at a fixed block size
    // falls on a different place in the phrase each time. No newline is ever added, which leaves a
    // reader no line end to cut at.
    for (int i = 0; line.size() < 400000; ++i)
        line += "Mr. Smith met Dr. Who. The U.S. A x. Y e\xcc\x81 a\xcc\x8a\xcc\xa3 (quoted \"x\") " +
                std::string(static_cast<std::size_t>(i % 11), 'x') + " \xce\x91\xce\xa3.\xce\x91 z. q 1 2 ";
    namespace hb = halyx::locale::boundary;
    namespace hl = halyx::locale;
    // A copy of the global manager is changed, not the global one, and icu is selected so that the
    // expected text comes from the same backend that the tool uses.
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select("icu");
    const std::locale loc = hl::generator(m)("en_US.UTF-8");
    const struct {
        const char* flag;
        hb::boundary_type type;
    } kinds[] = {{"--chars", hb::boundary_type::character}, {"--words", hb::boundary_type::word},
                 {"--sentences", hb::boundary_type::sentence}, {"--lines", hb::boundary_type::line}};
    for (const std::string& text : {lines, line}) {
        for (const auto& k : kinds) {
            std::string want;
            // NUL ends each piece, as -0 does in the tool; the pieces themselves may hold
            // newlines, so a newline would not show where one stops.
            for (const auto& s : hb::segment_index<char>(k.type, text, loc))
                want.append(s.text()).push_back('\0');
            const auto r = run_tool({"segment", "en_US.UTF-8", k.flag, "-0"}, text);
            EXPECT_EQ(r.status, 0) << r.err;
            // EXPECT_TRUE keeps hundreds of kilobytes of text out of the failure message, which
            // names the flag and the input instead.
            EXPECT_TRUE(r.out == want) << k.flag << (text == line ? " (one long line)" : "");
        }
        const struct {
            const char* flag;
            hl::converter_base::normalization_form form;
        } forms[] = {{"--nfc", hl::converter_base::norm_nfc}, {"--nfd", hl::converter_base::norm_nfd},
                     {"--nfkc", hl::converter_base::norm_nfkc}, {"--nfkd", hl::converter_base::norm_nfkd}};
        // The library normalizes the whole text in one call, while the tool may do it in pieces. A
        // combining mark parted from its letter by a cut, as in e + U+0301 under --nfc, would show
        // up here as a difference.
        for (const auto& f : forms) {
            const auto r = run_tool({"normalize", "en_US.UTF-8", f.flag}, text);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(r.out == hl::normalize(text, f.form, loc)) << f.flag;
        }
    }
}

TEST(icu_subcommand_errors, usage_errors_and_full_disks_exit_2)
{
    // One mistake per row: no unit, two units, --kind without --words, an unknown kind, no form,
    // two forms, and an input file that cannot be opened.
    const std::vector<std::vector<std::string>> bad = {
        {"segment", "en_US.UTF-8"},
        {"segment", "en_US.UTF-8", "--words", "--lines"},
        {"segment", "en_US.UTF-8", "--lines", "--kind", "letter"},
        {"segment", "en_US.UTF-8", "--words", "--kind", "verbs"},
        {"normalize", "en_US.UTF-8"},
        {"normalize", "en_US.UTF-8", "--nfc", "--nfd"},
        {"segment", "en_US.UTF-8", "--words", "no/such/file"},
    };
    for (const auto& args : bad) {
        const auto r = run_tool(args, "text");
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_FALSE(r.err.empty());
    }
    // The shell sees the tool's path as $0, so the path needs no quoting inside the script. Every
    // write to /dev/full fails with "no space left", and the shell's status is that of the tool,
    // its last command.
    const auto full = halyx_test::run_command({"sh", "-c", std::string("\"$0\" segment en_US.UTF-8 --chars > /dev/full"),
                                              HALYX_TOOL_BINARY}, std::string(100000, 'x'));
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("cannot write standard output"), std::string::npos) << full.err;
}

#else

TEST(icu_subcommand_errors, without_icu_they_say_so)
{
    for (const char* command : {"segment", "normalize"}) {
        // Each command gets an option that is valid for it, so that the refusal is about the
        // backend and not about usage. The std::string makes this a comparison of text, not of
        // pointers.
        const auto r = run_tool({command, "en_US.UTF-8", command == std::string("segment") ? "--words" : "--nfc"}, "x");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("icu backend"), std::string::npos) << r.err;
    }
}

#endif

} // namespace
