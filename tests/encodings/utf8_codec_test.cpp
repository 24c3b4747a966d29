/*
 * Tests the UTF-8 codec at two levels. Tables of hand-written sequences check utf_traits<char> one
 * character at a time, at the width boundaries and on malformed bytes. Whole strings then go
 * through conv::to_utf and conv::from_utf and must match reference_convert, a plain loop over
 * iconv, first on random damaged input and then on every valid code point. Wide text is handed to
 * iconv as UTF-32LE, so these comparisons need a four-byte little-endian wchar_t.
 */
#include "encodings/utf8_codec.hpp"
#include "iconv_reference.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/utf.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

namespace conv = halyx::locale::conv;
namespace utf = halyx::locale::utf;
using traits = utf::utf_traits<char>;
using halyx_test::reference_convert;

namespace {

struct decode_case {
    std::string bytes;
    // Either the decoded code point or one of the markers utf::illegal and utf::incomplete.
    utf::code_point result;
    std::size_t consumed; // bytes a valid result moves over
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a failing case as hex
// bytes.
void PrintTo(const decode_case& c, std::ostream* os)
{
    // Going through unsigned char keeps high bytes from being sign-extended: 0xff prints as ff,
    // not ffffffff.
    for (unsigned char b : c.bytes)
        *os << std::hex << static_cast<int>(b) << ' ';
}

class strict_decoder : public ::testing::TestWithParam<decode_case> {};

} // namespace

TEST_P(strict_decoder, decodes)
{
    const decode_case& c = GetParam();
    const char* p = c.bytes.data();
    EXPECT_EQ(traits::decode(p, c.bytes.data() + c.bytes.size()), c.result);
    // Where the pointer ends up after a failed decode is not checked, so the 0 in those rows
    // carries no meaning.
    if (c.result != utf::illegal && c.result != utf::incomplete) {
        EXPECT_EQ(static_cast<std::size_t>(p - c.bytes.data()), c.consumed);
    }
}

// Malformed rows sit right beside valid ones. For example e0 9f bf would carry 0x7ff, which fits
// in two bytes and is therefore overlong, while e0 a0 80 is 0x800, the first value that needs
// three. Likewise f4 90 80 80 would be 0x110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(table, strict_decoder, ::testing::Values(
    decode_case{"", utf::incomplete, 0},
    decode_case{"A", 0x41, 1},
    decode_case{std::string(1, '\0'), 0, 1},
    decode_case{"\x7f", 0x7f, 1},
    decode_case{"\xc2\x80", 0x80, 2},
    decode_case{"\xdf\xbf", 0x7ff, 2},
    decode_case{"\xe0\xa0\x80", 0x800, 3},
    decode_case{"\xed\x9f\xbf", 0xd7ff, 3},
    decode_case{"\xee\x80\x80", 0xe000, 3},
    decode_case{"\xef\xbf\xbf", 0xffff, 3},
    decode_case{"\xf0\x90\x80\x80", 0x10000, 4},
    decode_case{"\xf4\x8f\xbf\xbf", 0x10ffff, 4},
    decode_case{"\xe2\x82\xac" "x", 0x20ac, 3},
    // overlong forms
    decode_case{"\xc0\x80", utf::illegal, 0},
    decode_case{"\xc1\xbf", utf::illegal, 0},
    decode_case{"\xe0\x80\x80", utf::illegal, 0},
    decode_case{"\xe0\x9f\xbf", utf::illegal, 0},
    decode_case{"\xf0\x80\x80\x80", utf::illegal, 0},
    decode_case{"\xf0\x8f\xbf\xbf", utf::illegal, 0},
    // surrogates
    decode_case{"\xed\xa0\x80", utf::illegal, 0},
    decode_case{"\xed\xbf\xbf", utf::illegal, 0},
    // above U+10FFFF
    decode_case{"\xf4\x90\x80\x80", utf::illegal, 0},
    decode_case{"\xf5\x80\x80\x80", utf::illegal, 0},
    decode_case{"\xff", utf::illegal, 0},
    // stray continuation bytes and broken sequences
    decode_case{"\x80", utf::illegal, 0},
    decode_case{"\xbf", utf::illegal, 0},
    decode_case{"\xc3" "A", utf::illegal, 0},
    decode_case{"\xe2\x82" "A", utf::illegal, 0},
    decode_case{"\xf0\x9f\x98\xc0", utf::illegal, 0},
    // cut off by the end: partial, even where it would turn out overlong
    decode_case{"\xc3", utf::incomplete, 0},
    decode_case{"\xe2\x82", utf::incomplete, 0},
    decode_case{"\xf0\x9f\x98", utf::incomplete, 0},
    decode_case{"\xe0\x80", utf::incomplete, 0}));

TEST(utf8_encoder, every_width_boundary)
{
    const struct {
        utf::code_point c;
        std::string bytes;
    } cases[] = {
        {0x0, std::string(1, '\0')}, {0x7f, "\x7f"},
        {0x80, "\xc2\x80"}, {0x7ff, "\xdf\xbf"},
        {0x800, "\xe0\xa0\x80"}, {0xd7ff, "\xed\x9f\xbf"}, {0xe000, "\xee\x80\x80"}, {0xffff, "\xef\xbf\xbf"},
        {0x10000, "\xf0\x90\x80\x80"}, {0x10ffff, "\xf4\x8f\xbf\xbf"},
    };
    // Each row is checked three ways: encoding gives the bytes, width predicts their number, and
    // decoding returns the code point.
    for (const auto& c : cases) {
        // Four bytes is the longest form, so encode needs no limit argument; it returns the end of
        // what it wrote.
        char buf[4] = {};
        char* end = traits::encode(c.c, buf);
        EXPECT_EQ(std::string(buf, static_cast<std::size_t>(end - buf)), c.bytes) << std::hex << c.c;
        EXPECT_EQ(traits::width(c.c), static_cast<int>(c.bytes.size())) << std::hex << c.c;
        const char* p = c.bytes.data();
        EXPECT_EQ(traits::decode(p, c.bytes.data() + c.bytes.size()), c.c);
    }
    // The first and last surrogate, the value just past U+10FFFF, and the largest 32-bit value.
    for (utf::code_point bad : {0xd800u, 0xdfffu, 0x110000u, 0xffffffffu})
        EXPECT_FALSE(utf::is_valid_codepoint(bad)) << std::hex << bad;
}

// The codec stands in for iconv between "UTF-8" and "UTF-32LE" only because
// it gives the same results, valid or not, under both methods.
namespace {

// Builds a string of 0 to 11 bytes. About a third are drawn from the list of boundary bytes, so
// that lead bytes, overlong starts and near-miss trail bytes meet far more often than uniform
// bytes would allow.
std::string random_utf8ish(std::mt19937& rng)
{
    static const unsigned char pieces[] = {0x41, 0x00, 0x7f, 0x80, 0xbf, 0xc0, 0xc1, 0xc2, 0xdf, 0xe0,
                                           0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff, 0xa0, 0x9f, 0x90, 0x8f};
    std::string s;
    // The strings stay short so that many sequences are cut off by the end; a length of 0 covers
    // empty input.
    const int n = static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) {
        if (rng() % 3 == 0)
            s += static_cast<char>(pieces[rng() % sizeof pieces]);
        else
            s += static_cast<char>(rng() % 256);
    }
    return s;
}

std::wstring random_wide(std::mt19937& rng)
{
    // The edges of each encoded width and of the surrogate range, plus values too large for
    // Unicode, some of which become negative in a signed wchar_t.
    static const std::uint32_t pieces[] = {0x0,    0x41,    0x7f,     0x80,     0x7ff,    0x800,      0xd7ff,
                                           0xd800, 0xdbff,  0xdc00,   0xdfff,   0xe000,   0xfeff,     0xfffe,
                                           0xffff, 0x10000, 0x10ffff, 0x110000, 0x7fffffff, 0x80000000u, 0xffffffffu};
    std::wstring s;
    const int n = static_cast<int>(rng() % 8);
    // Half the characters come from the list. The others are below 0x120000, a range that runs
    // past U+10FFFF so that some are invalid.
    for (int i = 0; i < n; ++i)
        s += static_cast<wchar_t>(rng() % 2 ? pieces[rng() % (sizeof pieces / sizeof pieces[0])] : rng() % 0x120000);
    return s;
}

// True when both sides give equal strings or both fail. An empty want stands for the failure the
// library reports as conversion_error; any other exception passes through and fails the test.
template<typename T, typename F>
bool same_as(const std::optional<T>& want, F got)
{
    try {
        const T result = got();
        // A result where the reference has none counts as a mismatch, so accepting bad input is
        // caught too.
        return want && result == *want;
    } catch (const conv::conversion_error&) {
        return !want;
    }
}

} // namespace

TEST(utf8_codec, matches_iconv_on_damaged_input)
{
    // The seed is fixed and the generator's sequence is set by the standard, so a failing round
    // comes back on every run.
    std::mt19937 rng(20261220);
    for (int round = 0; round < 20000; ++round) {
        const std::string bytes = random_utf8ish(rng);
        const std::wstring wide = random_wide(rng);
        for (conv::method_type how : {conv::skip_invalid, conv::stop_on_invalid}) {
            // ASSERT stops at the first mismatch instead of flooding the log over 20000 rounds;
            // the message prints the input and the method.
            ASSERT_TRUE(same_as(reference_convert<wchar_t>("UTF-32LE", "UTF-8", bytes, how),
                                [&] { return conv::to_utf<wchar_t>(bytes, "UTF-8", how); }))
                << ::testing::PrintToString(bytes) << " method " << how;
            ASSERT_TRUE(same_as(reference_convert<char>("UTF-8", "UTF-32LE", wide, how),
                                [&] { return conv::from_utf<wchar_t>(wide, "UTF-8", how); }))
                << ::testing::PrintToString(wide) << " method " << how;
        }
    }
}

TEST(utf8_codec, matches_iconv_on_every_code_point)
{
    std::wstring all;
    // Leaves out the 2048 surrogates, so the string holds 1112064 characters. Its length also
    // takes the conversion through many output blocks.
    for (std::uint32_t c = 0; c <= 0x10ffff; ++c)
        if (utf::is_valid_codepoint(c))
            all += static_cast<wchar_t>(c);
    // Dereferenced without a check: stop_on_invalid gives a value here because every character is
    // valid.
    const std::string bytes = *reference_convert<char>("UTF-8", "UTF-32LE", all, conv::stop_on_invalid);
    EXPECT_EQ(conv::from_utf<wchar_t>(all, "UTF-8", conv::stop_on_invalid), bytes);
    EXPECT_EQ(conv::to_utf<wchar_t>(bytes, "UTF-8", conv::stop_on_invalid), all);
}
