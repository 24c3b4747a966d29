/*
 * Checks how parse_format splits a format string into text and placeholders. The segments are
 * flattened into one string, so a table can set each input beside its expected split, and every
 * table case runs as narrow and as wide text. Two further tests cover input cut short and the
 * encoding of wide option values.
 */
#include <halyx/locale/format.hpp>

#include <gtest/gtest.h>

#include <string>

namespace hl = halyx::locale;

namespace {

// Text as it stands, a placeholder as [key=value|key].
template<typename CharType>
std::string render(const std::basic_string<CharType>& format)
{
    std::string out;
    for (const auto& segment : hl::details::parse_format(format.data(), format.data() + format.size())) {
        if (!segment.placeholder) {
            for (CharType c : segment.text)
                out += static_cast<char>(c);
            continue;
        }
        out += '[';
        for (std::size_t i = 0; i < segment.options.size(); ++i) {
            if (i)
                out += '|';
            out += segment.options[i].key;
            // A key with an empty value prints like a bare key, so {1,tz=} and {1,tz} both render
            // as [1|tz].
            if (!segment.options[i].value.empty())
                out += '=' + segment.options[i].value;
        }
        out += ']';
    }
    return out;
}

struct syntax_case {
    const char* format;
    const char* parsed;
};

void PrintTo(const syntax_case& c, std::ostream* os)
{
    *os << '"' << c.format << '"';
}

class format_syntax : public ::testing::TestWithParam<syntax_case> {};

TEST_P(format_syntax, splits_text_and_options)
{
    EXPECT_EQ(render(std::string(GetParam().format)), GetParam().parsed);
}

TEST_P(format_syntax, wide_strings_split_alike)
{
    // One wchar_t per byte is a correct widening only for ASCII, so a case with other characters
    // would need a wide literal of its own.
    const std::string narrow = GetParam().format;
    EXPECT_EQ(render(std::wstring(narrow.begin(), narrow.end())), GetParam().parsed);
}

// Doubled braces pair from the left: {{{1}}} is a literal {, the placeholder {1}, then a literal
// }. Inside quotes '' is one quote, and quoted spaces survive the trimming.
INSTANTIATE_TEST_SUITE_P(cases, format_syntax, ::testing::Values(
    syntax_case{"", ""},
    syntax_case{"plain text", "plain text"},
    syntax_case{"{1}", "[1]"},
    syntax_case{"a {1} b {2} c", "a [1] b [2] c"},
    syntax_case{"{{1}} and }}{{", "{1} and }{"},
    syntax_case{"{{{1}}}", "{[1]}"},
    syntax_case{"{1,num=hex,w=8}", "[1|num=hex|w=8]"},
    syntax_case{"{ 1 ,  cur = iso , < }", "[1|cur=iso|<]"},
    syntax_case{"{1,ftime='%H:%M, {x}'}", "[1|ftime=%H:%M, {x}]"},
    syntax_case{"{1,v='it''s'}", "[1|v=it's]"},
    syntax_case{"{1,v=' padded  ' }", "[1|v= padded  ]"},
    syntax_case{"{1,v=a' b 'c d }", "[1|v=a b c d]"},
    syntax_case{"{1,v=''}", "[1|v]"},
    syntax_case{"{1,,}", "[1]"},
    syntax_case{"{}", "[]"},
    syntax_case{"{1,tz=}", "[1|tz]"},
    // malformed: never lost, never read past the end
    syntax_case{"lone } brace", "lone } brace"},
    syntax_case{"tail {1", "tail {1"},
    syntax_case{"tail {1,w='8}", "tail {1,w='8}"},
    syntax_case{"tail {1,w='8''}", "tail {1,w='8''}"},
    syntax_case{"{1} then {", "[1] then {"},
    syntax_case{"{", "{"},
    syntax_case{"}", "}"},
    syntax_case{"{1,k=", "{1,k="},
    syntax_case{"{1{2}x", "[1{2]x"}));

TEST(format_syntax_bounds, a_string_cut_inside_a_placeholder_is_read_up_to_its_end_only)
{
    // The bytes after `end` would close the placeholder if they were read.
    const std::string buffer = "ab{1,w='x'}";
    // The full length is left out, since with the last character the placeholder closes. At cut 10
    // only that brace is missing, and all ten characters must come back as text.
    for (std::size_t cut = 0; cut < buffer.size(); ++cut) {
        const auto segments = hl::details::parse_format(buffer.data(), buffer.data() + cut);
        std::string joined;
        for (const auto& s : segments) {
            EXPECT_FALSE(s.placeholder) << cut;
            joined += s.text;
        }
        EXPECT_EQ(joined, buffer.substr(0, cut));
    }
}

TEST(format_syntax_bounds, wide_option_text_is_handed_on_in_utf8)
{
    // The three characters take 2, 3 and 4 bytes in UTF-8, covering each multi-byte length.
    const std::wstring f = L"{1,v=\u00e9\u20ac\U0001F600}";
    const auto segments = hl::details::parse_format(f.data(), f.data() + f.size());
    // Option 0 is the key 1 and option 1 is v; the asserts end the test before an index could run
    // past the end.
    ASSERT_EQ(segments.size(), 1u);
    ASSERT_EQ(segments[0].options.size(), 2u);
    EXPECT_EQ(segments[0].options[1].value, "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
}

} // namespace
