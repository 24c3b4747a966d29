#include "run_command.hpp"

#include <gtest/gtest.h>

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

    const auto strict = run_tool({"convert", "--from", "UTF-8", "--to", "ISO-8859-1", "--strict"}, input);
    EXPECT_EQ(strict.status, 2);
    const std::size_t bad = input.find('\xff');
    EXPECT_NE(strict.err.find("standard input: byte " + std::to_string(bad) + ": invalid"), std::string::npos)
        << strict.err;
}

TEST(convert_invalid_input, a_character_cut_by_the_end_fails_only_when_strict)
{
    const auto lenient = run_tool({"convert", "-f", "UTF-8", "-t", "UTF-16LE"}, "ab\xe2\x82");
    EXPECT_EQ(lenient.status, 0);
    EXPECT_EQ(lenient.out, std::string("a\0b\0", 4));
    const auto strict = run_tool({"convert", "-f", "UTF-8", "-t", "UTF-16LE", "--strict"}, "ab\xe2\x82");
    EXPECT_EQ(strict.status, 2);
    EXPECT_NE(strict.err.find("byte 2: input ends inside a character"), std::string::npos) << strict.err;
}

TEST(convert_files, are_read_in_order_with_dash_for_standard_input)
{
    const std::string a = halyx_test::scratch_file("a.txt", "K\xf6ln ");
    const auto r = run_tool({"convert", "-f", "ISO-8859-1", "-t", "UTF-8", a, "-", a}, "und ");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "K\xc3\xb6ln und K\xc3\xb6ln ");
}

} // namespace
