/*
 * Gives the same input to the tool's sort and to sort(1) and expects the same bytes, and in some
 * tests the same status and messages. The tool takes the locale as an argument, while sort(1) gets
 * it through LC_ALL. Inputs come from a word list, literals and generators with fixed seeds, built
 * once per test and handed to both programs. The bulk of the option combinations are rows of one
 * parameterized suite, each with a locale, options and the function that makes its input; a small
 * -S makes the tool work through temporary files.
 */
#include "run_command.hpp"
#include "test_locales.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

using halyx_test::run_command;
using halyx_test::run_tool;

// Read in binary so that the bytes reach both programs unchanged. A file that cannot be opened
// gives an empty string.
std::string german_words()
{
    std::ifstream f(halyx_test::source_path("tool/data/german_words.txt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A final newline adds no empty line, and a last line without one still counts: "a\nb" and
// "a\nb\n" both give two lines.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// A word that is not there gets v.size(), a position behind all the words that are.
std::size_t position(const std::vector<std::string>& v, const std::string& word)
{
    return static_cast<std::size_t>(std::find(v.begin(), v.end(), word) - v.begin());
}

TEST(tool_sort, german_words_sort_as_the_c_library_collates_them)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::string input = german_words();
    const auto r = run_tool({"sort", "de_DE.UTF-8"}, input);
    // ASSERT, not EXPECT: after a failed run the order of the output means nothing.
    ASSERT_EQ(r.status, 0) << r.err;
    const auto sorted = lines(r.out);

    // Umlauts sort with their base letters, not after z as bytes would have it.
    const std::pair<const char*, const char*> before[] = {
        {"Apfel", "Äpfel"}, {"Äpfel", "Arm"}, {"Ärger", "Bahn"}, {"Bär", "Ehre"}, {"Ofen", "Öl"},
        {"Öl", "Pause"}, {"Übel", "Uhr"}, {"Zoo", "Zürich"}, {"Zuber", "Zürich"}, {"Haus", "Häuser"}};
    for (const auto& p : before)
        EXPECT_LT(position(sorted, p.first), position(sorted, p.second)) << p.first << " < " << p.second;

    // The same order and bytes as sort(1) in that locale.
    const auto peer = run_command({"env", "LC_ALL=de_DE.UTF-8", "sort"}, input);
    ASSERT_EQ(peer.status, 0) << peer.err;
    EXPECT_EQ(r.out, peer.out);
    // A multiset keeps duplicates, so its size is the number of lines written, which has to equal
    // the number read.
    EXPECT_EQ(std::multiset<std::string>(sorted.begin(), sorted.end()).size(), lines(input).size());
}

TEST(tool_sort, reverse_and_unique_match_sort_1_on_real_words)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::string input = german_words() + german_words() + "Apfel";  // duplicates, last line unterminated
    // The long option names of the tool stand against the short ones of sort(1); the last row
    // compares the plain sort.
    const struct {
        std::vector<std::string> ours, peer;
    } cases[] = {
        {{"--reverse"}, {"-r"}},
        {{"--unique"}, {"-u"}},
        {{"-u", "-r"}, {"-u", "-r"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> ours{"sort", "de_DE.UTF-8"}, peer{"env", "LC_ALL=de_DE.UTF-8", "sort"};
        ours.insert(ours.end(), c.ours.begin(), c.ours.end());
        peer.insert(peer.end(), c.peer.begin(), c.peer.end());
        const auto r = run_tool(ours, input);
        const auto p = run_command(peer, input);
        EXPECT_EQ(r.status, 0) << r.err;
        // ours.back() is the last option, or the locale's name in the row without options.
        EXPECT_EQ(r.out, p.out) << ours.back();
    }
}

// Lines sort(1) orders differently from the C library's sort keys (strcoll
// and strxfrm disagree on them), lines strcoll calls equal although their
// bytes differ (those keep their input order), and lines holding NUL.
const std::string disagreeing_pairs =
    "Altfranzösisch (842 - ca. 1400)\nAltfranzösisch (842-ca. 1400)\n"
    "10,Zoo\n10  zoo\nA0sÄÉe\nA0'sÄee\n1\tä\n1Ä\n-1'ö\n1Ö\n 0.oB\n 0,.oB\n"
    "\xbd\xe7\n\xb8\xa1\nb\xff\nB\xfe\n"
    "a\0b\nA\0a\na\0a\nab\n";

// Fields separated by blanks, tabs and commas, with leading blanks, empty
// fields and German letters: every key option has something to find.
std::string fields()
{
    // The numbers 17 and 6 passed to next() below are the lengths of these two arrays and have to
    // change with them. "a b" contains a blank itself, so one word can count as two fields.
    const char* const words[] = {"Apfel", "äpfel", "Äpfel", "Öl", "ol", "Zoo", "Straße", "strasse", "a-b", "a b", "",
                                 "x", "Ärger", "arger", "1", "10", "2"};
    const char* const separators[] = {" ", "  ", "\t", ",", ", ", " ,"};
    std::string text;
    unsigned x = 12345;
    auto next = [&x](unsigned n) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on each call. The
        // high half is used because the low bits of such a generator repeat after a few steps. The
        // first step gives x = 3554416254, whose high half is 54236, and 54236 % 3 = 2, so the
        // first line starts with two blanks.
        x = x * 1103515245u + 12345u;
        return (x >> 16) % n;
    };
    for (int line = 0; line < 400; ++line) {
        text += std::string(next(3), ' ');
        // Zero to five words with a separator, then one without: one to six words a line.
        for (unsigned f = next(6); f > 0; --f)
            text += std::string(words[next(17)]) + separators[next(6)];
        text += std::string(words[next(17)]) + '\n';
    }
    return text;
}

// The input is a function, not a string, so that its text is built only when the case runs and not
// for each row when the suite is set up.
struct sort_case {
    const char* locale;
    std::vector<std::string> options;
    std::string (*input)();
};

void PrintTo(const sort_case& c, std::ostream* os)
{
    *os << c.locale;
    for (const auto& o : c.options)
        *os << ' ' << o;
}

// Over 32 runs of 4 KiB at -S 1K: merged in more than one pass.
std::string many_fields()
{
    std::string text;
    // fields() starts from its seed again on each call, so its lines come back in all 15 copies.
    // Equal lines then lie in runs far apart, and -u has to drop them while merging, not just
    // within one run.
    for (int i = 0; i < 15; ++i)
        text += fields() + disagreeing_pairs;
    return text;
}
std::string pairs_input() { return disagreeing_pairs + disagreeing_pairs; }
std::string words_input() { return german_words(); }
std::string nul_terminated_fields()
{
    // Newlines inside NUL-terminated lines are blanks for -k.
    std::string text = fields();
    // A newline at an offset divisible by 3 stays and the others become NUL: one at offset 9 is
    // kept as part of its line, one at offset 10 ends the line. If the very last newline is kept,
    // the last line has no terminator.
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = text[i] == '\n' ? (i % 3 ? '\0' : '\n') : text[i];
    return text;
}

// Lines of one to three tokens from `tokens`, joined by blanks, tabs and
// commas.
std::string token_lines(const std::vector<std::string>& tokens, int count, bool blanks_only = false)
{
    // The blanks have to come first: with blanks_only, next(2) picks among the first two entries
    // only.
    const char* const separators[] = {" ", "\t", ",", ", "};
    std::string text;
    unsigned x = 4242;
    // Takes and returns std::size_t so that tokens.size() can be passed and the result used as an
    // index directly.
    auto next = [&x](std::size_t n) {
        x = x * 1103515245u + 12345u;
        return (x >> 16) % n;
    };
    for (int line = 0; line < count; ++line) {
        for (std::size_t f = next(3); f > 0; --f)
            text += tokens[next(tokens.size())] + separators[next(blanks_only ? 2 : 4)];
        text += tokens[next(tokens.size())] + '\n';
    }
    return text;
}

// Numbers as -n, -g and -h read them, with the decimal points and
// thousands separators of English and German, signs, SI prefixes and
// things that are no number.
std::string numbers()
{
    // "1,5" and "1.000" change their meaning between English and German, as comma and point swap
    // roles. "99999999999999999999" is above 2^64, so it would not fit a 64-bit integer. "  42"
    // and " 7" bring leading blanks of their own.
    return token_lines({"0", "-0", "1", "-1", "10", "9", "1,000", "1.000", "1,5", "1.5", "-1.5", "+5", "  42", " 7",
                        "abc", "", "-", "1e3", "1E3", "0x10", "inf", "-inf", "1K", "2k", "1M", "-1K", "0K", "1G",
                        "3T", "1.5K", "1,5K", "007", "1,,0", ",5", ".5", "1,", "2.5e-3", "99999999999999999999",
                        "12a", "  -3.0", "-,12"},
                       400);
}

// Sizes with SI prefixes as -h reads them. (A thousands separator before
// the prefix makes sort(1)'s order depend on its merge: left out.)
std::string sizes()
{
    // The final true keeps commas from joining tokens: "1" and "1K" would otherwise make "1,1K",
    // where English reads the comma as a thousands separator.
    return token_lines({"0", "1", "-1", "10", "1K", "2k", "1M", "-1K", "0K", "1G", "3T", "1.5K", "-1.5M", "007", "abc",
                        "", "-", "1.5", "999", "1000K", "0.5G", "2E", "1Q", "1R", "  4K", "-0K", "1.0K", "5m", "2Z"},
                       400, true);
}

// Month names of English and German, cased every way, and others.
std::string months()
{
    // "Dez", "Okt" and "Mai" are months in German but not in English, so the same lines sort
    // differently by locale. "foo" and the empty token are no month in either, and "apr 3" has
    // text after the name.
    return token_lines({"Jan", "FEB", "mar", "M\xc3\xa4r", "apr 3", " May", "jun", "JUL", "aug", "Sep", "oct", "Nov",
                        "dec", "foo", "", "jAnuary", "Dez", "Okt", "Mai", "Juni"},
                       300);
}

// Versions and file names with versions, suffixes and hidden names.
std::string versions()
{
    // "a1.10" belongs after "a1.2" as a version but before it by characters. "2" and "02", like
    // "b1.0" and "b1.00", differ only in zeros that do not change the number.
    return token_lines({"a1", "a10", "a2", "a1.2", "a1.10", "1.0", "1.0~rc1", "1.0a", "1.0.1", "", ".", "..",
                        ".hidden", "file.tar.gz", "file-1.2.tar.gz", "file-1.10.tar.gz", "x~", "x", "x.", "2", "02",
                        "10", "1.2.3-4", "abc.txt", "abc-1.txt", "A", "b1.0", "b1.00"},
                       300);
}

// Words with case, accents, punctuation and bytes -d and -i leave out.
std::string mixed_words()
{
    // Some literals are split because a \x escape takes in all the hex digits that follow: "\x9f"
    // "e" in one piece would be read as a single, too large escape, and so would "\x7f" before
    // "del" and "\x01" before "ctl".
    return token_lines({"Apfel", "\xc3\xa4pfel", "\xc3\x84pfel", "ol", "Zoo", "Stra\xc3\x9f" "e", "strasse", "a-b",
                        "a b", "x", "r\xc3\xa9sum\xc3\xa9", "resume", "Resume", "  lead", "\tTab", "a.b", "ab!", "#hash",
                        "caf\xc3\xa9", "CAFE", "\x7f" "del", "\x01" "ctl", "MiXeD", "mixed", "10", "9"},
                       400);
}

class sort_against_sort_1 : public ::testing::TestWithParam<sort_case> {};

TEST_P(sort_against_sort_1, gives_the_same_bytes)
{
    const sort_case& c = GetParam();
    HALYX_REQUIRE_LOCALE(c.locale);
    const std::string input = c.input();
    // LC_ALL overrides LANG and the other LC_ variables, so the environment the tests run in
    // cannot change the locale of sort(1).
    std::vector<std::string> ours{"sort", c.locale}, peer{"env", std::string("LC_ALL=") + c.locale, "sort"};
    ours.insert(ours.end(), c.options.begin(), c.options.end());
    peer.insert(peer.end(), c.options.begin(), c.options.end());
    const auto r = run_tool(ours, input);
    const auto p = run_command(peer, input);
    // If sort(1) itself fails there is nothing to compare with, so the case stops here.
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(r.status, 0) << r.err;
    // Inputs can be long, so the message shows only the first 2000 bytes of each output; the
    // comparison covers all of it.
    EXPECT_TRUE(r.out == p.out) << "ours:\n" << r.out.substr(0, 2000) << "\nsort(1):\n" << p.out.substr(0, 2000);
}

// -S 1K makes runs of a few lines, merged from temporary files.
INSTANTIATE_TEST_SUITE_P(cases, sort_against_sort_1, ::testing::Values(
    sort_case{"de_DE.UTF-8", {}, pairs_input},
    sort_case{"de_DE.UTF-8", {"-r"}, pairs_input},
    sort_case{"de_DE.UTF-8", {"-u"}, pairs_input},
    sort_case{"de_DE.UTF-8", {"-S", "1K"}, pairs_input},
    sort_case{"fr_FR.UTF-8", {}, pairs_input},
    sort_case{"de_DE.ISO-8859-1", {}, pairs_input},
    sort_case{"ja_JP.EUC-JP", {}, pairs_input},
    sort_case{"de_DE.UTF-8", {"-u", "-r", "-S", "1K"}, words_input},
    sort_case{"de_DE.UTF-8", {"-k2"}, fields},
    sort_case{"de_DE.UTF-8", {"-k2,2"}, fields},
    sort_case{"de_DE.UTF-8", {"-k", "2,2", "-u"}, fields},
    sort_case{"de_DE.UTF-8", {"-k1.3"}, fields},
    sort_case{"de_DE.UTF-8", {"-k2.2,3.4"}, fields},
    sort_case{"de_DE.UTF-8", {"-k2.3,2.0", "-r"}, fields},
    sort_case{"de_DE.UTF-8", {"-k4,2"}, fields},
    sort_case{"de_DE.UTF-8", {"-t", ",", "-k2"}, fields},
    sort_case{"de_DE.UTF-8", {"-t", ",", "-k3,3", "-u", "-S", "1K"}, fields},
    sort_case{"de_DE.UTF-8", {"-t", " ", "-k2,2"}, fields},
    sort_case{"de_DE.UTF-8", {"-z"}, nul_terminated_fields},
    sort_case{"de_DE.UTF-8", {"-z", "-k2,2"}, nul_terminated_fields},
    sort_case{"C", {"-k2", "-r"}, fields},
    sort_case{"de_DE.UTF-8", {"-S", "1K"}, many_fields},
    sort_case{"de_DE.UTF-8", {"-S", "1K", "-u", "-k2"}, many_fields},
    // ordering letters, globally and per key, over locales with different
    // decimal points, separators and month names
    sort_case{"C", {"-n"}, numbers}, sort_case{"en_US.UTF-8", {"-n"}, numbers},
    sort_case{"de_DE.UTF-8", {"-n"}, numbers}, sort_case{"de_DE.UTF-8", {"-nr"}, numbers},
    sort_case{"en_US.UTF-8", {"-nu"}, numbers}, sort_case{"en_US.UTF-8", {"-g"}, numbers},
    sort_case{"de_DE.UTF-8", {"-gu"}, numbers}, sort_case{"en_US.UTF-8", {"-h"}, sizes}, sort_case{"en_US.UTF-8", {"-h"}, numbers},
    sort_case{"de_DE.UTF-8", {"-hu"}, sizes}, sort_case{"de_DE.UTF-8", {"-s", "-n"}, numbers},
    sort_case{"en_US.UTF-8", {"-t", ",", "-k2,2nr", "-k1"}, numbers},
    sort_case{"en_US.UTF-8", {"-k2n", "-k1,1r"}, numbers},
    sort_case{"C", {"-M"}, months}, sort_case{"en_US.UTF-8", {"-M"}, months},
    sort_case{"de_DE.UTF-8", {"-M"}, months}, sort_case{"de_DE.UTF-8", {"-Mu"}, months},
    sort_case{"en_US.UTF-8", {"-k2,2M", "-k1,1V"}, months},
    sort_case{"C", {"-V"}, versions}, sort_case{"en_US.UTF-8", {"-V"}, versions},
    sort_case{"de_DE.UTF-8", {"-Vu"}, versions}, sort_case{"en_US.UTF-8", {"-rV"}, versions},
    sort_case{"C", {"-f"}, mixed_words}, sort_case{"en_US.UTF-8", {"-f"}, mixed_words},
    sort_case{"de_DE.UTF-8", {"-fu"}, mixed_words}, sort_case{"de_DE.UTF-8", {"-d"}, mixed_words},
    sort_case{"en_US.UTF-8", {"-du"}, mixed_words}, sort_case{"de_DE.UTF-8", {"-i"}, mixed_words},
    sort_case{"en_US.UTF-8", {"-fd"}, mixed_words}, sort_case{"de_DE.UTF-8", {"-b"}, mixed_words},
    sort_case{"de_DE.UTF-8", {"-bk2"}, mixed_words}, sort_case{"en_US.UTF-8", {"-k2b,2"}, mixed_words},
    sort_case{"de_DE.UTF-8", {"-k1.2b,1.4"}, mixed_words}, sort_case{"en_US.UTF-8", {"-s", "-k2,2"}, mixed_words},
    sort_case{"de_DE.UTF-8", {"-rs", "-k1,1f"}, mixed_words}, sort_case{"de_DE.UTF-8", {"-u", "-k1,1"}, mixed_words},
    sort_case{"de_DE.UTF-8", {"-t", ",", "-k1.3,1.5", "-k2.2b,3.1n"}, mixed_words},
    sort_case{"de_DE.UTF-8", {"-z", "-k2"}, nul_terminated_fields},
    sort_case{"de_DE.UTF-8", {"--parallel=2", "-S", "1K", "-k2,2n"}, numbers},
    sort_case{"de_DE.UTF-8", {"-S", "1K", "-k2,2f", "-k1,1Vr"}, versions}));

// -c and -C say whether the input is sorted, as sort(1) does; -m merges
// sorted inputs.
TEST(tool_sort, checks_and_merges_as_sort_1)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::string a = halyx_test::scratch_file("sorted_a.txt", "Apfel\nBirne\nbirne\nZoo\n");
    const std::string b = halyx_test::scratch_file("sorted_b.txt", "apfel\nBirne\n\xc3\x84pfel\nzoo\n");
    const std::string numbers_sorted = halyx_test::scratch_file("sorted_n.txt", "1\n1,5\n2\n10\n");
    // No row states its expected result: whether a file counts as sorted under its options is
    // taken from sort(1). Each row needs at least two entries, because the messages below print
    // options[1].
    const std::vector<std::vector<std::string>> cases = {
        {"-c", a}, {"-c", b}, {"-C", b}, {"-cu", a}, {"-c", "-f", a}, {"-cu", "-f", a}, {"-c", "-n", numbers_sorted},
        {"-c", "-r", numbers_sorted}, {"-m", a, b}, {"-mu", a, a}, {"-m", "-f", a, b}, {"-m", "-n", numbers_sorted, a}};
    for (const auto& options : cases) {
        // LANGUAGE=en makes sort(1) write its messages in English although LC_ALL is German, so
        // their text can be compared with the tool's. The collation stays German.
        std::vector<std::string> ours{"sort", "de_DE.UTF-8"}, peer{"env", "LC_ALL=de_DE.UTF-8", "LANGUAGE=en", "sort"};
        ours.insert(ours.end(), options.begin(), options.end());
        peer.insert(peer.end(), options.begin(), options.end());
        const auto r = run_tool(ours);
        const auto p = run_command(peer);
        EXPECT_EQ(r.status, p.status) << options[0] << ' ' << options[1];
        EXPECT_EQ(r.out, p.out) << options[0] << ' ' << options[1];
        // The tool puts its own name before the text of sort(1), so "sort: x" is expected as
        // "halyx-locale: sort: x". When sort(1) is silent, as -C is, the tool has to be silent
        // too, without the prefix.
        EXPECT_EQ(r.err, p.err.empty() ? "" : "halyx-locale: " + p.err) << options[0] << ' ' << options[1];
    }
}

TEST(tool_sort, temporary_files_go_where_t_says)
{
    // 100000 empty lines are far more than 1 KiB, so the sort cannot stay in memory and needs the
    // directory given with -T. As all the lines are equal, the sorted output is the input itself.
    const std::string input(100000, '\n');
    const auto r = run_tool({"sort", "C", "-S", "1K", "-T", "/nonexistent"}, input);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("sort: cannot create a temporary file in /nonexistent: No such file"), std::string::npos)
        << r.err;
    const auto here = run_tool({"sort", "C", "-S", "1K", "-T", halyx_test::binary_path("tool")}, input);
    EXPECT_EQ(here.status, 0) << here.err;
    EXPECT_TRUE(here.out == input);
}

TEST(tool_sort, the_c_locale_sorts_bytes)
{
    // In byte order "B" (0x42) comes before "a" (0x61) and "b" (0x62), and the two-byte letter
    // comes last because it starts with 0xc3.
    const auto r = run_tool({"sort", "C"}, "b\n\xc3\x84\nB\na\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "B\na\nb\n\xc3\x84\n");
}

} // namespace

namespace {

// -S takes what sort(1) takes and refuses the rest with its messages.
TEST(tool_sort, buffer_sizes_as_sort_1_takes_them)
{
    // Several sizes lie around the 64-bit limit: 15E is 15 * 2^60 and still fits, while 16E,
    // 18446744073709551616b and 17179869184G (2^34 * 2^30) are all exactly 2^64, one too many. The
    // others try suffixes, signs, blanks, fractions and other bases. sort(1) decides which are
    // accepted.
    for (const char* size : {"1", "0", "1b", "1k", "1K", "1m", "1G", "1t", "1P", "15E", "16E", "1Z", "1R", "1p",
                             "1%", "1.5M", "1e3", "", "-1", "+1", " 1", "1 ", "1KB", "0x10", "010", "1K%",
                             "100000000000000000000", "18446744073709551616b", "17179869184G"}) {
        const auto p = run_command({"sort", "-S", size}, "b\na\n");
        const auto r = run_tool({"sort", "C", "-S", size}, "b\na\n");
        EXPECT_EQ(r.status, p.status) << '[' << size << ']';
        EXPECT_EQ(r.out, p.out) << '[' << size << ']';
        // rfind with position 0 looks only at the start of the string, so this is a prefix test.
        // An empty message, or one that does not begin with "sort: ", is not compared.
        if (p.err.rfind("sort: ", 0) == 0) {
            EXPECT_EQ(r.err, "halyx-locale: " + p.err) << '[' << size << ']';
        }
    }
}

} // namespace
