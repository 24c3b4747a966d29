/*
 * Checks the tool's convert command mostly by running iconv(1) on the same input and comparing
 * bytes, status and messages. Generated texts of about 6 MiB go through several charset pairs, and
 * a table of short faulty inputs covers invalid, unconvertible and cut-off characters. The
 * remaining tests fix what the tool does in its own way: how it names files and charsets in
 * messages, what it reports after dropping characters, and where input and output come from. The
 * comparisons rely on the iconv of the machine, so the expected output follows the installed C
 * library.
 */
#include "run_command.hpp"

#include "test_locales.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using halyx_test::run_command;
using halyx_test::run_tool;

// Several megabytes of text, every line different, with characters from
// Latin-1, Cyrillic and CJK, so that buffer boundaries fall inside
// multi-byte characters.
enum class repertoire { latin1, japanese, any };

std::string multi_megabyte_text(repertoire chars)
{
    // Each text must fit the charsets it is used with. The first keeps to ISO-8859-1, hence its
    // plain hyphen; the second fits SHIFT_JIS, which has Cyrillic letters too; the last has an
    // emoji that needs a surrogate pair in UTF-16.
    const char* words = chars == repertoire::latin1 ? "Grüße aus Köln - façade ±°§ "
                        : chars == repertoire::japanese ? "日本語のテキスト、Привет "
                                                         : "Grüße – Привет, 世界, façade 😀 ";
    std::string text;
    for (int i = 0; text.size() < (6u << 20); ++i)
        text += words + std::to_string(i) + ' ' + std::string(static_cast<std::size_t>(i % 7), 'x') + '\n';
    return text;
}

struct charset_pair {
    const char* from;
    const char* to;
    // Has to name a text that both charsets can represent, or iconv fails and the test stops
    // before the tool is run.
    repertoire chars;
};

void PrintTo(const charset_pair& c, std::ostream* os)
{
    *os << c.from << " -> " << c.to;
}

class convert_against_iconv : public ::testing::TestWithParam<charset_pair> {};

TEST_P(convert_against_iconv, gives_the_same_bytes)
{
    const charset_pair& p = GetParam();
    std::string input = multi_megabyte_text(p.chars);
    // The text is generated in UTF-8, so for any other source charset iconv first makes the real
    // input.
    if (std::string(p.from) != "UTF-8") {
        const auto source = run_command({"iconv", "-f", "UTF-8", "-t", p.from}, input);
        ASSERT_EQ(source.status, 0) << source.err;
        input = source.out;
    }
    const auto expected = run_command({"iconv", "-f", p.from, "-t", p.to}, input);
    ASSERT_EQ(expected.status, 0) << expected.err;
    // Everything in the input can be converted, so -c has nothing to drop and must not change a
    // byte. Both rounds therefore share one expected output.
    for (bool drop : {false, true}) {
        std::vector<std::string> args{"convert", "--from", p.from, "--to", p.to};
        if (drop)
            args.push_back("-c");
        const auto r = run_tool(args, input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // On failure only the two sizes are printed, not megabytes of text.
        EXPECT_TRUE(r.out == expected.out) << "output of " << r.out.size() << " bytes differs from iconv's "
                                           << expected.out.size() << (drop ? " (-c)" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(cases, convert_against_iconv, ::testing::Values(
    charset_pair{"UTF-8", "ISO-8859-1", repertoire::latin1},
    charset_pair{"UTF-8", "UTF-16", repertoire::any},
    charset_pair{"UTF-8", "UTF-32BE", repertoire::any},
    charset_pair{"UTF-16", "UTF-8", repertoire::any},
    charset_pair{"UTF-8", "GB18030", repertoire::any},
    charset_pair{"SHIFT_JIS", "UTF-8", repertoire::japanese},
    charset_pair{"ISO-8859-1", "UTF-8", repertoire::latin1}));

// What iconv(1) writes, says and exits with for input it cannot convert,
// after our "halyx-locale: standard input: " in place of its "iconv: ".
struct iconv_case {
    // A C string, so an input ends at its first zero byte. The UTF-16BE cases get by with this:
    // "ab" is one character there, and the \xd8 after it is half of a code unit.
    const char* input;
    std::vector<std::string> args;
    const char* ours_only = nullptr;  // an option iconv(1) lacks
};

// PrintToString escapes unprintable bytes, so the raw input does not garble the test log.
void PrintTo(const iconv_case& c, std::ostream* os)
{
    for (const auto& a : c.args)
        *os << a << ' ';
    *os << "on " << ::testing::PrintToString(std::string(c.input));
}

class convert_like_iconv : public ::testing::TestWithParam<iconv_case> {};

TEST_P(convert_like_iconv, writes_says_and_exits_as_iconv_does)
{
    const iconv_case& c = GetParam();
    std::vector<std::string> peer{"iconv"}, ours{"convert"};
    peer.insert(peer.end(), c.args.begin(), c.args.end());
    ours.insert(ours.end(), c.args.begin(), c.args.end());
    // Goes to the tool alone. The expected result still comes from iconv without the option, so
    // the option must lead to iconv's plain behaviour.
    if (c.ours_only)
        ours.push_back(c.ours_only);
    const auto expected = run_command(peer, c.input);
    const auto r = run_tool(ours, c.input);
    EXPECT_EQ(r.status, expected.status);
    EXPECT_EQ(r.out, expected.out);
    std::string message = expected.err;
    // "iconv: " is 7 characters long. "iconv: X" becomes "halyx-locale: standard input: X", and an
    // empty message stays empty, so the tool must then be silent too.
    if (message.rfind("iconv: ", 0) == 0)
        message = "halyx-locale: standard input: " + message.substr(7);
    EXPECT_EQ(r.err, message);
}

// \xe2\x82\xac is the euro sign, which ISO-8859-1 lacks; \xff cannot occur in UTF-8; \xe2\x82 is a
// three-byte character without its last byte. A literal is split before "b" because b is a hex
// digit and would join the escape.
INSTANTIATE_TEST_SUITE_P(cases, convert_like_iconv, ::testing::Values(
    // a character the target lacks, an invalid byte, a character cut off
    iconv_case{"a\xe2\x82\xac" "b\n", {"-f", "UTF-8", "-t", "ISO-8859-1"}},
    iconv_case{"a\xe2\x82\xac" "b\n", {"-c", "-f", "UTF-8", "-t", "ISO-8859-1"}},
    iconv_case{"a\xe2\x82\xac" "b\n", {"-f", "UTF-8", "-t", "ISO-8859-1//IGNORE"}},
    iconv_case{"a\xe2\x82\xac" "b\n", {"-f", "UTF-8", "-t", "ISO-8859-1"}, "--strict"},
    iconv_case{"a\xe4\xb8\x96" "b\n", {"-f", "UTF-8", "-t", "ISO-8859-1//TRANSLIT"}},
    iconv_case{"a\xff" "b\n", {"-f", "UTF-8", "-t", "UTF-16LE"}},
    iconv_case{"a\xff" "b\n", {"-f", "UTF-8", "-t", "ASCII//TRANSLIT"}},
    iconv_case{"a\xff" "b\n", {"-c", "-f", "UTF-8", "-t", "UTF-16LE"}},
    iconv_case{"a\xff" "b\n", {"-f", "UTF-8", "-t", "UTF-16LE//IGNORE"}},
    iconv_case{"ab\xe2\x82", {"-f", "UTF-8", "-t", "UTF-16LE"}},
    iconv_case{"ab\xe2\x82", {"-c", "-f", "UTF-8", "-t", "UTF-16LE"}},
    iconv_case{"a\xff\xe2\x82", {"-f", "UTF-8", "-t", "ISO-8859-1//IGNORE"}},
    iconv_case{"ab\xd8", {"-c", "-f", "UTF-16BE", "-t", "UTF-8"}},
    iconv_case{"ab\xd8", {"-f", "UTF-16BE", "-t", "UTF-8"}}));

TEST(convert_invalid_input, stops_at_the_first_in_a_long_input_and_names_its_position)
{
    // The euro sign follows the invalid bytes, so the plain run stops before it. The run with -c
    // has to drop both kinds.
    const std::string input = multi_megabyte_text(repertoire::latin1) + "bad \xff\xfe bytes, \xe2\x82\xac euro\n";
    const auto expected = run_command({"iconv", "-f", "UTF-8", "-t", "ISO-8859-1"}, input);
    const auto r = run_tool({"convert", "--from", "UTF-8", "--to", "ISO-8859-1"}, input);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(expected.status, 1);
    // The position counts bytes from 0. Searching for \xff finds it, since valid UTF-8 before it
    // cannot contain that byte.
    EXPECT_EQ(r.err, "halyx-locale: standard input: illegal input sequence at position " +
                         std::to_string(input.find('\xff')) + "\n");
    EXPECT_TRUE(r.out == expected.out);
    // Only the output is taken from this iconv run. Its status is not compared; the tool's must be
    // 0.
    const auto dropped = run_command({"iconv", "-c", "-f", "UTF-8", "-t", "ISO-8859-1"}, input);
    const auto c = run_tool({"convert", "-c", "--from", "UTF-8", "--to", "ISO-8859-1"}, input);
    EXPECT_EQ(c.status, 0);
    EXPECT_TRUE(c.out == dropped.out);
}

// A missing file is reported and the others are converted; input that does
// not convert ends the conversion, as in iconv(1).
TEST(convert_files, a_missing_file_is_reported_and_the_rest_converted)
{
    const std::string ok = halyx_test::scratch_file("ok.txt", "ok\n");
    const std::string bad = halyx_test::scratch_file("bad.txt", "a\xff" "b\n");
    // scratch_file supplies a path, and the suffix turns it into the name of a file that is not
    // created.
    const std::string missing = halyx_test::scratch_file("gone.txt", "") + ".missing";
    const auto m = run_tool({"convert", "-f", "UTF-8", "-t", "UTF-16LE", missing, ok});
    EXPECT_EQ(m.status, 1);
    // The length is given because the UTF-16LE text contains zero bytes, at the first of which a
    // plain literal would end.
    EXPECT_EQ(m.out, std::string("o\0k\0\n\0", 6));
    EXPECT_EQ(m.err, "halyx-locale: " + missing + ": No such file or directory\n");
    for (const char* to : {"UTF-16LE", "ASCII//IGNORE"}) {
        // The good file is named again after the bad one, so the output shows whether conversion
        // went on past the error.
        const auto expected = run_command({"iconv", "-f", "UTF-8", "-t", to, ok, bad, ok});
        const auto r = run_tool({"convert", "-f", "UTF-8", "-t", to, ok, bad, ok});
        EXPECT_EQ(r.status, expected.status) << to;
        EXPECT_EQ(r.out, expected.out) << to;
        // substr(7) cuts off "iconv: ", so iconv must have reported something for both targets.
        // The tool puts the name of the failing file in its place.
        EXPECT_EQ(r.err, "halyx-locale: " + bad + ": " + expected.err.substr(7)) << to;
    }
}

// iconv(1) exits with 1 here too, but says only "failed to start
// conversion processing".
TEST(convert_files, unsupported_charsets_are_named_with_exit_status_1)
{
    // When both charsets are unknown, one message names both; when only one is, it names that one.
    // No input may reach the output in either case.
    const struct {
        const char *from, *to, *message;
    } cases[] = {{"UTF-8", "NO-SUCH-CHARSET", "unsupported charset: NO-SUCH-CHARSET"},
                 {"NOPE-1", "NOPE-2", "unsupported charsets: NOPE-1 and NOPE-2"}};
    for (const auto& c : cases) {
        const auto r = run_tool({"convert", "-f", c.from, "-t", c.to}, "x\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("halyx-locale: ") + c.message + "\n");
    }
}

// glibc's //IGNORE consumes the whole input before it reports EILSEQ: the
// output must be iconv's, never bytes from beyond the input; without -c the
// drop is reported at the end (iconv(1) itself forgets it when it lies more
// than a few KiB before the end).
TEST(convert_suffixes, ignore_gives_iconv_c_output)
{
    // Bad bytes lie at both ends of the long run of x's: ü and \xff before it, the euro sign after
    // it. None of the three can be written in ASCII.
    const std::string input = "a\xc3\xbc" "b \xff " + std::string(300000, 'x') + "\xe2\x82\xac" "end\n";
    const auto expected = run_command({"iconv", "-c", "-f", "UTF-8", "-t", "ASCII"}, input);
    for (std::vector<std::string> args : {std::vector<std::string>{"-c", "-t", "ASCII"},
                                          std::vector<std::string>{"-c", "-t", "ascii//ignore"},
                                          std::vector<std::string>{"-t", "ASCII//IGNORE"}}) {
        // Inserted in front, so the target charset stays the last argument, which the check below
        // depends on.
        args.insert(args.begin(), {"convert", "-f", "UTF-8"});
        const auto r = run_tool(args, input);
        // Only this form lacks -c, so only it reports the drop. The position it names is the size
        // of the input, 300,014 here, and not that of the first dropped character.
        const bool reported = args.back() == "ASCII//IGNORE";
        EXPECT_EQ(r.status, reported ? 1 : 0) << args.back() << r.err;
        EXPECT_EQ(r.err, reported ? "halyx-locale: standard input: illegal input sequence at position " +
                                        std::to_string(input.size()) + "\n"
                                  : "");
        EXPECT_TRUE(r.out == expected.out) << args.back() << ": " << r.out.size() << " bytes, iconv "
                                           << expected.out.size();
    }
}

TEST(convert_suffixes, translit_follows_the_environment_locale_as_iconv_does)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::string input = "Grüße € ½\n";
    // Collects the results of both locales. Matching iconv each time would not show that the
    // locale had any effect, so the two outputs must also differ.
    std::set<std::string> outputs;
    for (const char* loc : {"C", "de_DE.UTF-8"}) {
        const std::string env = std::string("LC_ALL=") + loc;
        const auto expected = run_command({"env", env, "iconv", "-f", "UTF-8", "-t", "ASCII//TRANSLIT"}, input);
        const auto r = run_command({"env", env, HALYX_TOOL_BINARY, "convert", "-f", "UTF-8", "-t", "ASCII//TRANSLIT"},
                                   input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, expected.out) << loc;
        outputs.insert(r.out);
    }
    EXPECT_EQ(outputs.size(), 2u);  // "Gr?sse" in C, "Gruesse" in German
}

TEST(convert_options, charsets_default_to_the_environment_and_list_names_what_iconv_opens)
{
    HALYX_REQUIRE_LOCALE("de_DE.ISO-8859-1");
    // No -f is given, so the source charset has to come from the locale, in which \xf6 is ö.
    const auto r = run_command({"env", "LC_ALL=de_DE.ISO-8859-1", HALYX_TOOL_BINARY, "convert", "-t", "UTF-8"},
                               "K\xf6ln\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "K\xc3\xb6ln\n");

    const auto list = run_tool({"convert", "-l"});
    EXPECT_EQ(list.status, 0) << list.err;
    // The newlines on both sides demand a line of its own for each name, so a longer name
    // containing it does not count.
    for (const char* name : {"\nUTF-8\n", "\nISO-8859-1\n", "\nKOI8-R\n", "\nSHIFT_JIS\n", "\nGB18030\n"})
        EXPECT_NE(list.out.find(name), std::string::npos) << name;
    // INTERNAL is a name glibc uses for its own wide-character form, not a charset for files, so
    // the list must leave it out.
    EXPECT_EQ(list.out.find("INTERNAL"), std::string::npos);
}

TEST(convert_options, output_goes_to_the_file_of_o)
{
    // The old text is longer than the 5 bytes written, so a file that was not emptied first would
    // show its tail.
    const std::string out = halyx_test::scratch_file("converted.txt", "old contents, longer than the new");
    const auto r = run_tool({"convert", "-f", "ISO-8859-1", "-t", "UTF-8", "-o", out}, "K\xf6ln");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(halyx_test::read_file(out), "K\xc3\xb6ln");
}

TEST(convert_files, are_read_in_order_with_dash_for_standard_input)
{
    // Nothing is put between the inputs: the spaces in the expected text are those that end the
    // file and the standard input.
    const std::string a = halyx_test::scratch_file("a.txt", "K\xf6ln ");
    const auto r = run_tool({"convert", "-f", "ISO-8859-1", "-t", "UTF-8", a, "-", a}, "und ");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "K\xc3\xb6ln und K\xc3\xb6ln ");
}

} // namespace
