// The shell conventions every subcommand keeps: output that cannot be
// written is an error, the locale comes from the environment when it is
// not named, files are operands with - for standard input.
#include "run_command.hpp"
#include "test_locales.hpp"

#include <gtest/gtest.h>

namespace {

using halyx_test::run_command;
using halyx_test::run_tool;

// The peer cases also hand this directory to gettext as TEXTDOMAINDIR, so both programs read the
// same catalogs.
const std::string catalogs = halyx_test::binary_path("api/catalogs");

// A command that would succeed if its output could be written. No expected text is stored, because
// the error message is the same for every command.
struct full_disk_case {
    std::vector<std::string> args;
    std::string input;
};

// Leaves out the input, which for numbers(100000) is 588,895 bytes long.
void PrintTo(const full_disk_case& c, std::ostream* os)
{
    for (const auto& a : c.args)
        *os << a << ' ';
}

class tool_on_a_full_disk : public ::testing::TestWithParam<full_disk_case> {};

TEST_P(tool_on_a_full_disk, says_so_with_status_2)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    // bash takes the first argument after the script as $0, here the tool's path, and the rest as
    // "$@". Writes to /dev/full fail with "No space left on device". exec replaces the shell, so
    // the status seen below is the tool's own.
    std::vector<std::string> argv{"bash", "-c", "exec \"$0\" \"$@\" > /dev/full", HALYX_TOOL_BINARY};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    const auto r = run_command(argv, GetParam().input);
    EXPECT_EQ(r.status, 2);
    // The whole of standard error is compared, so the failure must be reported once, however many
    // writes it affects.
    EXPECT_EQ(r.err, "halyx-locale: cannot write standard output: No space left on device\n");
}

// Counts down, so sort has real work to do: numbers(3) gives "3\n2\n1\n". Zero or a negative n
// gives an empty string.
std::string numbers(int n)
{
    std::string s;
    for (int i = n; i > 0; --i)
        s += std::to_string(i) + '\n';
    return s;
}

// Small outputs too: they are written only by the final flush.
INSTANTIATE_TEST_SUITE_P(cases, tool_on_a_full_disk, ::testing::Values(
    full_disk_case{{"sort", "de_DE.UTF-8"}, numbers(100000)},
    full_disk_case{{"sort", "de_DE.UTF-8"}, "b\na\n"},
    full_disk_case{{"case", "de_DE.UTF-8", "upper"}, numbers(100000)},
    full_disk_case{{"case", "de_DE.UTF-8", "upper"}, "ä\n"},
    full_disk_case{{"convert", "-f", "UTF-8", "-t", "UTF-16"}, numbers(100000)},
    full_disk_case{{"convert", "-f", "UTF-8", "-t", "UTF-16"}, "x"},
    full_disk_case{{"convert", "-l"}, ""},
    full_disk_case{{"info", "de_DE.UTF-8"}, ""},
    full_disk_case{{"tour", "de_DE.UTF-8"}, ""},
    full_disk_case{{"format", "de_DE.UTF-8", "--number", "1"}, ""},
    full_disk_case{{"calendar", "de_DE.UTF-8", "2026", "3"}, ""},
    full_disk_case{{"translate", "de_DE.UTF-8", "--path", catalogs, "--domain", "app", "Hello"}, ""},
    full_disk_case{{"check-mo", halyx_test::binary_path("tool/catalogs/good.mo")}, ""},
    full_disk_case{{"sort", "--help"}, ""}));

// Without a locale operand: LC_ALL, then LC_CTYPE, then LANG, empty ones
// counting as unset.
struct environment_case {
    // NAME=value assignments, handed to env ahead of the tool's path.
    std::vector<std::string> env;
    std::vector<std::string> args;
    std::string input;
    std::string out;
};

// The environment comes first, as on a command line, since several cases differ in nothing else
// but it and the output.
void PrintTo(const environment_case& c, std::ostream* os)
{
    for (const auto& a : c.env)
        *os << a << ' ';
    for (const auto& a : c.args)
        *os << a << ' ';
}

class tool_without_a_locale : public ::testing::TestWithParam<environment_case> {};

TEST_P(tool_without_a_locale, uses_the_environments)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    // The variables the cases choose from are removed first, so the caller's own settings do not
    // decide the result. env wants its options first, then the assignments, then the command,
    // which fixes the order of the insertions.
    std::vector<std::string> argv{"env", "-u", "LC_ALL", "-u", "LC_CTYPE", "-u", "LANG"};
    argv.insert(argv.end(), GetParam().env.begin(), GetParam().env.end());
    argv.push_back(HALYX_TOOL_BINARY);
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    const auto r = run_command(argv, GetParam().input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, GetParam().out);
}

// The input is chosen so that the locale shows. In the C locale only ASCII letters change case, so
// "öl" becomes "öL" when LC_CTYPE=C outranks a German LANG. Sorting b, B, a gives B, a, b by byte
// value in C, but a, b, B in German; the case with no variables at all expects the C order.
INSTANTIATE_TEST_SUITE_P(cases, tool_without_a_locale, ::testing::Values(
    environment_case{{"LANG=de_DE.UTF-8"}, {"case", "upper"}, "öl\n", "ÖL\n"},
    environment_case{{"LC_CTYPE=de_DE.UTF-8", "LANG=C"}, {"case", "upper"}, "öl\n", "ÖL\n"},
    environment_case{{"LC_CTYPE=C", "LANG=de_DE.UTF-8"}, {"case", "upper"}, "öl\n", "öL\n"},
    environment_case{{"LC_ALL=", "LANG=de_DE.UTF-8"}, {"case", "upper"}, "öl\n", "ÖL\n"},
    environment_case{{}, {"sort"}, "b\nB\na\n", "B\na\nb\n"},
    environment_case{{"LANG=de_DE.UTF-8"}, {"sort"}, "b\nB\na\n", "a\nb\nB\n"},
    environment_case{{"LC_ALL=de_DE.UTF-8"}, {"format", "--number", "1234.5"}, "", "1.234,5\n"},
    environment_case{{"LANG=de_DE.UTF-8"}, {"calendar", "2026", "2"}, "",
                     "Februar 2026\nKW  Mo  Di  Mi  Do  Fr  Sa  So\n 5                           1\n"
                     " 6   2   3   4   5   6   7   8\n 7   9  10  11  12  13  14  15\n"
                     " 8  16  17  18  19  20  21  22\n 9  23  24  25  26  27  28\n"},
    environment_case{{"LANG=de_DE.UTF-8"}, {"translate", "--path", catalogs, "--domain", "app", "Hello"}, "",
                     "Hallo\n"}));

// Without a locale operand each category follows its own variable: the tool
// answers as its peer does in the same environment.
struct peer_case {
    std::vector<std::string> env;
    std::vector<std::string> args;
    // A complete command line, program name included. Its output is the expected text, so none is
    // written down in the table.
    std::vector<std::string> peer;
    std::string input;
};

void PrintTo(const peer_case& c, std::ostream* os)
{
    for (const auto& a : c.env)
        *os << a << ' ';
    for (const auto& a : c.args)
        *os << a << ' ';
}

class tool_environment_beside_peers : public ::testing::TestWithParam<peer_case> {};

TEST_P(tool_environment_beside_peers, each_category_follows_its_variable)
{
    // The locales are checked first, because with one missing both programs could fall back alike
    // and agree without testing anything.
    for (const char* name : {"de_DE.UTF-8", "en_US.UTF-8", "sv_SE.UTF-8"})
        HALYX_REQUIRE_LOCALE(name);
    std::vector<std::string> argv{"env"};
    // Clears more than the three general variables: any category variable left over from the
    // caller, or LANGUAGE for messages, could outrank what a case sets.
    for (const char* v : {"LC_ALL", "LC_CTYPE", "LC_COLLATE", "LC_MONETARY", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES",
                          "LANG", "LANGUAGE", "TEXTDOMAINDIR"}) {
        argv.push_back("-u");
        argv.push_back(v);
    }
    // Meant for gettext, while the tool gets the same directory through --path. env carries out
    // its -u options before its assignments, so this value survives the removal above.
    argv.push_back("TEXTDOMAINDIR=" + catalogs);
    argv.insert(argv.end(), GetParam().env.begin(), GetParam().env.end());
    // Both command lines are copied from one prefix, so the two programs run in the same
    // environment.
    std::vector<std::string> ours = argv, peer = argv;
    ours.push_back(HALYX_TOOL_BINARY);
    ours.insert(ours.end(), GetParam().args.begin(), GetParam().args.end());
    peer.insert(peer.end(), GetParam().peer.begin(), GetParam().peer.end());
    const auto expected = run_command(peer, GetParam().input);
    // Without a working peer there is nothing to compare with, so the test stops here.
    ASSERT_EQ(expected.status, 0) << expected.err;
    const auto r = run_command(ours, GetParam().input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected.out);
}

// Swedish sorts ö after z and English sorts it with o, so the places of zebra and öl tell which
// locale was used.
const std::string words = "zebra\n\xC3\xB6l\naal\n";

// Most cases set LANG to one locale and a single category to another, so following the wrong
// variable changes the output: with LANG=C and LC_NUMERIC=de_DE.UTF-8, 1234.5 must come out as
// 1.234,5. The doubled backslash leaves \n for printf itself to expand. gettext needs -s to end
// its output with a newline, as the tool does.
INSTANTIATE_TEST_SUITE_P(cases, tool_environment_beside_peers, ::testing::Values(
    peer_case{{"LANG=en_US.UTF-8", "LC_COLLATE=sv_SE.UTF-8"}, {"sort"}, {"sort"}, words},
    peer_case{{"LANG=sv_SE.UTF-8", "LC_COLLATE=en_US.UTF-8"}, {"sort"}, {"sort"}, words},
    peer_case{{"LANG=C", "LC_NUMERIC=de_DE.UTF-8"}, {"format", "--number", "1234.5"},
              {"printf", "%'.1f\\n", "1234.5"}, ""},
    peer_case{{"LANG=en_US.UTF-8", "LC_TIME=de_DE.UTF-8"}, {"format", "--pattern", "%A %B", "--tz", "UTC", "0"},
              {"date", "-u", "-d", "@0", "+%A %B"}, ""},
    peer_case{{"LANG=de_DE.UTF-8", "LC_MESSAGES=C"}, {"translate", "--path", catalogs, "--domain", "app", "Hello"},
              {"gettext", "-s", "-d", "app", "Hello"}, ""},
    peer_case{{"LC_MESSAGES=de_DE.UTF-8"}, {"translate", "--path", catalogs, "--domain", "app", "Hello"},
              {"gettext", "-s", "-d", "app", "Hello"}, ""},
    peer_case{{"LANG=de_DE.UTF-8", "LANGUAGE=ru:de"},
              {"translate", "--path", catalogs, "--domain", "app", "Hello"}, {"gettext", "-s", "-d", "app", "Hello"}, ""}));

TEST(tool_files, are_read_in_order_with_dash_for_standard_input)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::string a = halyx_test::scratch_file("upper_a.txt", "äpfel\n");
    // The same file stands on both sides of "-", so it has to be opened anew for its second turn.
    const auto c = run_tool({"case", "de_DE.UTF-8", "upper", a, "-", a}, "öl\n");
    EXPECT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(c.out, "ÄPFEL\nÖL\nÄPFEL\n");
    // The lines of both inputs are sorted as one set. "Öl" arrives without a final newline and
    // still has to leave with one, or it would run into "Zoo".
    const auto s = run_tool({"sort", "de_DE.UTF-8", a, "-"}, "Zoo\nÖl");
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.out, "äpfel\nÖl\nZoo\n");
}

TEST(tool_files, sort_may_write_over_its_own_input)
{
    const std::string f = halyx_test::scratch_file("in_place.txt", "c\nb\na\n");
    // Input and output are the same file, so the input has to be read to its end before the output
    // file is emptied; otherwise the lines would be lost.
    const auto r = run_tool({"sort", "C", "-o", f, f});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(halyx_test::read_file(f), "a\nb\nc\n");
    // The input comes from "-" here, and the two bytes written must replace the six that sort left
    // in the file.
    const auto c = run_tool({"case", "C", "upper", "-o", f, "-"}, "x\n");
    EXPECT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(halyx_test::read_file(f), "X\n");
}

// Case conversion streams: a long input without newlines is cut at blanks,
// and a character never splits across the cut.
TEST(tool_case, streams_long_lines_without_splitting_characters)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    std::string input, expected;
    for (int i = 0; i < 40000; ++i) {
        // "grüße " is 8 bytes in UTF-8, so the input becomes one line of 320,000 bytes with no
        // newline even at its end.
        input += "grüße ";
        expected += "GRÜSSE ";
    }
    const auto r = run_tool({"case", "de_DE.UTF-8", "upper"}, input);
    EXPECT_EQ(r.status, 0) << r.err;
    // The C library maps ß to itself in upper case.
    std::string c_library;
    for (int i = 0; i < 40000; ++i)
        c_library += "GRÜßE ";
    // Compared inside EXPECT_TRUE so that a failure prints 64 bytes of the output and not two
    // strings of 320,000 bytes.
    EXPECT_TRUE(r.out == c_library) << r.out.substr(0, 64);
}

} // namespace
