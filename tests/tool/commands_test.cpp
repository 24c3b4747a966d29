/*
 * Runs the tool as a child process and compares its exit status and output with texts written out
 * here. Two tables do much of the work: one lists commands that must succeed with exact output,
 * the other commands that must end with status 2 and a given piece of error text. The tests after
 * the tables check how operands are told apart, where message catalogs are found, and what tour
 * and info print. run_tool takes arguments and input, while run_command takes a whole command
 * line, so a test can put env in front to set variables or the working directory.
 */
#include "run_command.hpp"
#include "test_locales.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

using halyx_test::run_command;
using halyx_test::run_tool;

struct output_case {
    std::vector<std::string> args;
    std::string input;
    // Compared byte for byte, so it holds the final newline and is in the encoding of the case's
    // locale: for ISO-8859-1 an Ö is the single byte \xd6.
    std::string out;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// output_case. It makes a failing case show its command line.
void PrintTo(const output_case& c, std::ostream* os)
{
    for (const auto& a : c.args)
        *os << a << ' ';
}

class tool_output : public ::testing::TestWithParam<output_case> {};

TEST_P(tool_output, is_what_the_locale_says)
{
    // The three locales are asked for before each case, whichever one the case itself uses.
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    HALYX_REQUIRE_LOCALE("de_DE.ISO-8859-1");
    HALYX_REQUIRE_LOCALE("en_US.UTF-8");
    const auto r = run_tool(GetParam().args, GetParam().input);
    // A wrong status shows the tool's own error text, and the output is still compared afterwards.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, GetParam().out);
}

// Passed to --path, so the expected words come from this directory and not from the catalogs of
// the system.
const std::string catalogs = halyx_test::binary_path("api/catalogs");

// Bare digits are seconds since the epoch: 1797780600 is 2026-12-20 15:30 in GMT, and 0 is
// 01.01.1970. A written date is read and printed in the same zone, so --tz does not shift it.
// ISO-8859-1 has no euro sign, hence EUR there. Literals such as "\xdf" "e" are split because the
// hex escape would otherwise swallow the e. The calendars differ in week rule too: 1 March 2026, a
// Sunday, closes week 9 in German, while in the US table Sunday opens a week and 1 February 2024
// falls in week 5.
INSTANTIATE_TEST_SUITE_P(cases, tool_output, ::testing::Values(
    output_case{{"format", "de_DE.UTF-8", "--number", "1234567", "-2.5"}, "", "1.234.567\n-2,5\n"},
    output_case{{"format", "en_US.UTF-8", "--number", "1234567.25"}, "", "1,234,567.25\n"},
    output_case{{"format", "de_DE.UTF-8", "--currency", "1234.5"}, "", "1.234,50 €\n"},
    output_case{{"format", "de_DE.UTF-8", "--currency", "--iso", "1234.5"}, "", "1.234,50 EUR\n"},
    output_case{{"format", "de_DE.ISO-8859-1", "--currency", "2"}, "", "2,00 EUR\n"},
    output_case{{"format", "de_DE@euro", "--currency", "2"}, "", "2,00 €\n"},
    output_case{{"format", "de_DE.UTF-8", "--number", "0.125", "1e3"}, "", "0,125\n1.000\n"},
    // in full, as printf("%'.0f") writes it; after "--" a negative number is a value
    output_case{{"format", "en_US.UTF-8", "--number", "1e20", "1.5e-3"}, "", "100,000,000,000,000,000,000\n0.0015\n"},
    output_case{{"format", "en_US.UTF-8", "--number", "--", "-0.5"}, "", "-0.5\n"},
    output_case{{"format", "de_DE.UTF-8", "--number", "18446744073709551615", "-9223372036854775808"}, "",
                "18.446.744.073.709.551.615\n-9.223.372.036.854.775.808\n"},
    output_case{{"format", "de_DE.UTF-8", "--date", "--tz", "utc-3:30", "2024-02-29"}, "", "29.02.2024\n"},
    output_case{{"format", "de_DE.UTF-8", "--date", "--tz", "GMT", "2026-12-20", "0"}, "", "20.12.2026\n01.01.1970\n"},
    output_case{{"format", "de_DE.UTF-8", "--time", "--tz", "UTC+2", "2026-12-20T15:30"}, "", "15:30:00\n"},
    output_case{{"format", "de_DE.UTF-8", "--time", "--tz", "GMT", "1797780600"}, "", "15:30:00\n"},
    output_case{{"format", "de_DE.UTF-8", "--pattern", "%A, %e. %B", "--tz", "GMT", "2026-03-01 08:00"}, "",
                "Sonntag,  1. März\n"},
    output_case{{"case", "de_DE.UTF-8", "upper"}, "Grüße, déjà vu\n", "GRÜßE, DÉJÀ VU\n"},
    output_case{{"case", "de_DE.UTF-8", "lower"}, "ÄRGER ÜBER ÖL\n", "ärger über öl\n"},
    output_case{{"case", "de_DE.ISO-8859-1", "upper"}, "gr\xfc\xdf" "e", "GR\xdc\xdf" "E"},
    output_case{{"translate", "de_DE.UTF-8", "--path", catalogs, "--domain", "app", "Hello"}, "", "Hallo\n"},
    output_case{{"translate", "de_DE.UTF-8", "--path", catalogs, "--domain", "app", "--context", "menu", "Open"}, "",
                "Öffnen\n"},
    output_case{{"translate", "de_DE.ISO-8859-1", "--path", catalogs, "--domain", "app", "--context", "menu", "Open"},
                "", "\xd6" "ffnen\n"},
    output_case{{"translate", "de_DE.UTF-8", "--path", catalogs, "--domain", "app", "{1} file", "{1} files", "5"}, "",
                "{1} Dateien\n"},
    output_case{{"translate", "de_DE.UTF-8", "--path", catalogs, "--domain", "other", "{1} file", "{1} files", "1"}, "",
                "{1} file\n"},
    output_case{{"translate", "en_US.UTF-8", "--path", catalogs, "--domain", "app", "Hello"}, "", "Hello\n"},
    output_case{{"calendar", "de_DE.UTF-8", "2026", "3"}, "",
                "März 2026\n"
                "KW  Mo  Di  Mi  Do  Fr  Sa  So\n"
                " 9                           1\n"
                "10   2   3   4   5   6   7   8\n"
                "11   9  10  11  12  13  14  15\n"
                "12  16  17  18  19  20  21  22\n"
                "13  23  24  25  26  27  28  29\n"
                "14  30  31\n"},
    output_case{{"calendar", "en_US.UTF-8", "2024", "2"}, "",
                "February 2024\n"
                "Wk  Sun  Mon  Tue  Wed  Thu  Fri  Sat\n"
                " 5                        1    2    3\n"
                " 6    4    5    6    7    8    9   10\n"
                " 7   11   12   13   14   15   16   17\n"
                " 8   18   19   20   21   22   23   24\n"
                " 9   25   26   27   28   29\n"}));

struct refused_case {
    std::vector<std::string> args;
    // Looked for anywhere in standard error, so a case can give just the telling part of a longer
    // message.
    const char* message;
};

void PrintTo(const refused_case& c, std::ostream* os)
{
    for (const auto& a : c.args)
        *os << a << ' ';
}

class tool_refuses : public ::testing::TestWithParam<refused_case> {};

// Status 2 marks a refused command line or value, unlike the status 1 that info gives for a
// missing locale. Standard output is not looked at.
TEST_P(tool_refuses, bad_values_with_status_2)
{
    const auto r = run_tool(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// Several cases sit just past a limit: -9223372036854775809 is one below the smallest signed
// 64-bit integer, which the table above accepts, and 99999999999999999999 is beyond the largest
// unsigned one, 18446744073709551615. Malformed and impossible dates get different messages:
// 2026-02-30x is "not a time", 2026-02-30 is "no such date". 2026-02-29 is refused because 2026 is
// no leap year, while 2024-02-29 passes above. In the case that starts its operands with "--",
// en_US.UTF-8 is a value to format and so "not a number".
INSTANTIATE_TEST_SUITE_P(cases, tool_refuses, ::testing::Values(
    refused_case{{"format", "de_DE.UTF-8", "--number", "12x"}, "format: not a number: 12x"},
    refused_case{{"format", "de_DE.UTF-8", "--date", "2026-02-30x"}, "format: not a time: 2026-02-30x"},
    refused_case{{"format", "de_DE.UTF-8", "--date", "2026-02-30"}, "format: no such date: 2026-02-30"},
    refused_case{{"format", "de_DE.UTF-8", "--date", "2026-02-29"}, "format: no such date: 2026-02-29"},
    refused_case{{"format", "de_DE.UTF-8", "--date", "2026-04-31"}, "format: no such date: 2026-04-31"},
    refused_case{{"format", "de_DE.UTF-8", "--datetime", "2026-03-01T24:00"}, "no such time of day: 2026-03-01T24:00"},
    refused_case{{"format", "de_DE.UTF-8", "--time", "2026-03-01T10:00:60"}, "no such time of day"},
    refused_case{{"format", "de_DE.UTF-8", "--date", "--tz", "Europe/Berlin", "0"},
                 "format: unknown time zone: Europe/Berlin"},
    refused_case{{"format", "de_DE.UTF-8", "--date", "--tz", "UTC+2:3", "0"}, "format: unknown time zone: UTC+2:3"},
    refused_case{{"format", "de_DE.UTF-8", "--date", "--tz", "GMT+30", "0"}, "format: unknown time zone: GMT+30"},
    refused_case{{"format", "de_DE.UTF-8", "--number", "99999999999999999999"},
                 "format: integer out of range: 99999999999999999999"},
    refused_case{{"format", "de_DE.UTF-8", "--number", "-9223372036854775809"},
                 "format: integer out of range: -9223372036854775809"},
    refused_case{{"format", "de_DE.UTF-8", "1"}, "Exactly 1 option from"},
    refused_case{{"format", "de_DE.UTF-8", "--date", "--time", "1"}, "Exactly 1 option from"},
    refused_case{{"format", "de_DE.UTF-8", "--number"}, "VALUE is required"},
    refused_case{{"calendar", "de_DE.UTF-8", "2026", "13"}, "calendar: MONTH must be 1 to 12, not 13"},
    refused_case{{"calendar", "de_DE.UTF-8", "2026"}, "give both YEAR and MONTH"},
    refused_case{{"tour", "de_DE.UTF-8", "xx_XX.UTF-8"}, "unknown locale: xx_XX.UTF-8"},
    refused_case{{"format", "--number", "--", "en_US.UTF-8", "1"}, "format: not a number: en_US.UTF-8"},
    refused_case{{"translate", "de_DE.UTF-8", "--path", ".", "--domain", "d", "a", "b", "100000000000000000000"},
                 "translate: N is too large: 100000000000000000000"}));

// A locale operand comes before "--" and names no existing file; after
// "--" every operand is a file.
TEST(tool_operands, a_file_is_never_taken_for_a_locale)
{
    // scratch_file supplies a path for a file; the suffix turns it into a name for a directory
    // beside that file.
    const std::string in_dir = halyx_test::scratch_file("operands", "") + ".d";
    // The result is not checked, so a directory left by an earlier run is used again.
    mkdir(in_dir.c_str(), 0755);
    // The two files share no letters, so the sorted output tells which one was read. Each stream
    // is a temporary that closes at the end of its statement, so the contents are on disk before
    // the tool starts.
    std::ofstream(in_dir + "/C.txt") << "b\na\n";
    std::ofstream(in_dir + "/C") << "d\nc\n";
    // The same file is given after "--" without a locale, without "--", and after a locale
    // operand. The three must give the same result.
    for (const auto& args : {std::vector<std::string>{"sort", "--", "C.txt"}, std::vector<std::string>{"sort", "C.txt"},
                             std::vector<std::string>{"sort", "POSIX", "--", "C.txt"}}) {
        // env -C changes the directory for the child alone, so the operands can be bare names,
        // which is where a file and a locale could be confused.
        std::vector<std::string> argv{"env", "-C", in_dir, HALYX_TOOL_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        const auto r = run_command(argv);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "a\nb\n");
    }
    // C is a locale name but also an existing file here, so even without "--" it is read as the
    // file: its lines d, c come back sorted.
    const auto file = run_command({"env", "-C", in_dir, HALYX_TOOL_BINARY, "sort", "C"});
    EXPECT_EQ(file.out, "c\nd\n");
    // case keeps the order of the lines, so D stays before C. After "--" the operand is the file,
    // and no locale has been named.
    const auto upper = run_command({"env", "-C", in_dir, HALYX_TOOL_BINARY, "case", "upper", "--", "C"});
    EXPECT_EQ(upper.out, "D\nC\n");
}

// Without --path, the catalogs gettext(1) finds.
TEST(tool_translate, searches_the_system_catalogs_by_default)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    // LANGUAGE is emptied because a value inherited from the caller would outrank LC_ALL in
    // gettext's choice of language.
    const auto expected =
        run_command({"env", "LANGUAGE=", "LC_ALL=de_DE.UTF-8", "gettext", "-d", "coreutils", "write error"});
    ASSERT_EQ(expected.status, 0);
    // gettext prints the message itself when it finds no translation, and comparing two
    // untranslated texts would prove nothing about the search.
    if (expected.out == "write error")
        GTEST_SKIP() << "no German coreutils catalog here";
    const auto r = run_tool({"translate", "de_DE.UTF-8", "--domain", "coreutils", "write error"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Without -s gettext writes no newline after the text, while the tool does, so one is added
    // for the comparison.
    EXPECT_EQ(r.out, expected.out + "\n");
}

TEST(tool_tour, shows_each_locale_side_by_side)
{
    for (const char* l : {"en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "ja_JP.UTF-8"})
        HALYX_REQUIRE_LOCALE(l);
    // No locale operand is given, so the default selection has to include the locales checked
    // below.
    const auto r = run_tool({"tour"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each text is searched for on its own, so the table layout is not pinned. The countdown texts
    // exercise plural rules: Russian uses its singular form for 21 (день) and another for 5
    // (дней), while German changes only between 1 Tag and 5 Tage. 1.000 Tage also needs the
    // grouping of the locale.
    for (const char* cell : {"en_US.UTF-8", "ja_JP.UTF-8", "1.234.567,891", "1.234,50 €", "$1,234.50", "20.12.2026",
                             "Noch 1 Tag", "Noch 5 Tage", "Noch 1.000 Tage", "Остался 21 день", "Осталось 5 дней",
                             "21 jours restants", "残り5日", "GRÜßE, DÉJÀ VU", "Montag", "Sunday", "Понедельник"})
        EXPECT_NE(r.out.find(cell), std::string::npos) << cell << "\n" << r.out;
}

TEST(tool_tour, writes_utf8_for_locales_in_other_encodings)
{
    HALYX_REQUIRE_LOCALE("de_DE.ISO-8859-1");
    HALYX_REQUIRE_LOCALE("ru_RU.KOI8-R");
    const auto r = run_tool({"tour", "de_DE.ISO-8859-1", "ru_RU.KOI8-R"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The texts sought are UTF-8, so output left in ISO-8859-1 or KOI8-R bytes would not match. 2
    // дня is a third Russian plural form, beside those for 21 and 5.
    for (const char* cell : {"de_DE.ISO-8859-1", "Noch 2 Tage", "Осталось 2 дня", "GRÜßE, DÉJÀ VU", "Öl", "Montag"})
        EXPECT_NE(r.out.find(cell), std::string::npos) << cell << "\n" << r.out;
}

TEST(tool_info, reports_the_library_and_the_c_library)
{
    HALYX_REQUIRE_LOCALE("de_DE.ISO-8859-1");
    const auto r = run_tool({"info", "de_DE.ISO-8859-1"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Every entry holds the indent, the padding and the final newline, so the value has to match
    // to its end. The encoding is expected twice, in lower case under encoding and in capitals
    // under code set.
    for (const char* line : {"  name                    de_DE.ISO-8859-1\n", "  encoding                iso-8859-1\n",
                             "  UTF-8                   no\n", "  available               yes\n",
                             "  first day of week       Monday\n",
                             "  code set                ISO-8859-1\n", "  decimal point           ,\n",
                             "  international currency  EUR\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    // Without a name: the environment's locale.
    const auto env = run_command({"env", "LC_ALL=", "LC_CTYPE=fr_FR.UTF-8", HALYX_TOOL_BINARY, "info"});
    // LC_ALL is set but empty, which counts as unset, so LC_CTYPE supplies the name.
    EXPECT_EQ(env.status, 0) << env.err;
    EXPECT_NE(env.out.find("  name                    fr_FR.UTF-8\n"), std::string::npos) << env.out;
}

TEST(tool_info, shows_a_missing_locale_with_a_warning_and_status_1)
{
    // de_AT.UTF-8 is a real locale name, so this case needs a system on which it is not installed.
    for (const char* name : {"xx_XX", "de_AT.UTF-8"}) {
        const auto r = run_tool({"info", name});
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_NE(r.out.find(std::string("  name                    ") + name + "\n"), std::string::npos) << r.out;
        // The report is still printed in full form, and says which locale stands in for the
        // missing one.
        EXPECT_NE(r.out.find("  available               no: follows \"C\"\n"), std::string::npos) << r.out;
        // rfind with start position 0 can match only at the beginning, so this asks that the
        // warning be the first thing on standard error.
        EXPECT_EQ(r.err.rfind(std::string("halyx-locale: warning: locale ") + name + " is not available", 0), 0u)
            << r.err;
    }
}

} // namespace
