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
    if (std::string(p.from) != "UTF-8") {
        const auto source = run_command({"iconv", "-f", "UTF-8", "-t", p.from}, input);
        ASSERT_EQ(source.status, 0) << source.err;
        input = source.out;
    }
    const auto expected = run_command({"iconv", "-f", p.from, "-t", p.to}, input);
    ASSERT_EQ(expected.status, 0) << expected.err;
    for (bool strict : {false, true}) {
        std::vector<std::string> args{"convert", "--from", p.from, "--to", p.to};
        if (strict)
            args.push_back("--strict");
        const auto r = run_tool(args, input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out == expected.out) << "output of " << r.out.size() << " bytes differs from iconv's "
                                           << expected.out.size() << (strict ? " (strict)" : "");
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

TEST(convert_invalid_input, is_dropped_like_iconv_c_or_refused_with_strict)
{
    // Bytes that are not UTF-8, a character Latin-1 lacks, and a character
    // cut off by the end of the input.
    const std::string input = multi_megabyte_text(repertoire::latin1) + "bad \xff\xfe bytes, \xe2\x82\xac euro, cut \xc3";
    const auto expected = run_command({"iconv", "-c", "-f", "UTF-8", "-t", "ISO-8859-1"}, input);
    const auto lenient = run_tool({"convert", "--from", "UTF-8", "--to", "ISO-8859-1"}, input);
    EXPECT_EQ(lenient.status, 0) << lenient.err;
    EXPECT_TRUE(lenient.out == expected.out) << lenient.out.substr(lenient.out.size() - 40) << " | "
                                             << expected.out.substr(expected.out.size() - 40);

    // iconv's status 1 for input it could not convert, naming the line and byte.
    const auto strict = run_tool({"convert", "--from", "UTF-8", "--to", "ISO-8859-1", "--strict"}, input);
    EXPECT_EQ(strict.status, 1);
    const std::size_t bad = input.find('\xff');
    const auto line = 1 + std::count(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(bad), '\n');
    EXPECT_EQ(strict.err, "halyx-locale: standard input: line " + std::to_string(line) + ", byte " +
                              std::to_string(bad) + ": invalid or unconvertible input\n");
    EXPECT_TRUE(strict.out == expected.out.substr(0, expected.out.find("bad ") + 4));
}

TEST(convert_invalid_input, a_character_cut_by_the_end_fails_only_when_strict)
{
    const auto lenient = run_tool({"convert", "-f", "UTF-8", "-t", "UTF-16LE"}, "ab\xe2\x82");
    EXPECT_EQ(lenient.status, 0);
    EXPECT_EQ(lenient.out, std::string("a\0b\0", 4));
    const auto strict = run_tool({"convert", "-f", "UTF-8", "-t", "UTF-16LE", "--strict"}, "ab\xe2\x82");
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find("line 1, byte 2: input ends inside a character"), std::string::npos) << strict.err;
}

// glibc's //IGNORE consumes the whole input before it reports EILSEQ: the
// output must be iconv's, never bytes from beyond the input.
TEST(convert_suffixes, ignore_gives_iconv_c_output)
{
    const std::string input = "a\xc3\xbc" "b \xff " + std::string(300000, 'x') + "\xe2\x82\xac" "end\n";
    const auto expected = run_command({"iconv", "-c", "-f", "UTF-8", "-t", "ASCII"}, input);
    for (const char* to : {"ASCII//IGNORE", "ASCII", "ascii//ignore"}) {
        const auto r = run_tool({"convert", "-f", "UTF-8", "-t", to}, input);
        EXPECT_EQ(r.status, 0) << to << r.err;
        EXPECT_TRUE(r.out == expected.out) << to << ": " << r.out.size() << " bytes, iconv " << expected.out.size();
    }
}

TEST(convert_suffixes, translit_follows_the_environment_locale_as_iconv_does)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::string input = "Grüße € ½\n";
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
    const auto r = run_command({"env", "LC_ALL=de_DE.ISO-8859-1", HALYX_TOOL_BINARY, "convert", "-t", "UTF-8"},
                               "K\xf6ln\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "K\xc3\xb6ln\n");

    const auto list = run_tool({"convert", "-l"});
    EXPECT_EQ(list.status, 0) << list.err;
    for (const char* name : {"\nUTF-8\n", "\nISO-8859-1\n", "\nKOI8-R\n", "\nSHIFT_JIS\n", "\nGB18030\n"})
        EXPECT_NE(list.out.find(name), std::string::npos) << name;
    EXPECT_EQ(list.out.find("INTERNAL"), std::string::npos);
}

TEST(convert_options, output_goes_to_the_file_of_o)
{
    const std::string out = halyx_test::scratch_file("converted.txt", "old contents, longer than the new");
    const auto r = run_tool({"convert", "-f", "ISO-8859-1", "-t", "UTF-8", "-o", out}, "K\xf6ln");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(halyx_test::read_file(out), "K\xc3\xb6ln");
}

TEST(convert_files, are_read_in_order_with_dash_for_standard_input)
{
    const std::string a = halyx_test::scratch_file("a.txt", "K\xf6ln ");
    const auto r = run_tool({"convert", "-f", "ISO-8859-1", "-t", "UTF-8", a, "-", a}, "und ");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "K\xc3\xb6ln und K\xc3\xb6ln ");
}

} // namespace
