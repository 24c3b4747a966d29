/*
 * Tests the codec that turns narrow text of a named encoding, or wide text, into ICU's UTF-16
 * strings and back. Round trips are compared with the library's own conversion functions as a
 * second source. Faulty text is tried under both policies: stop_on_invalid throws
 * conversion_error, while skip_invalid drops what cannot be converted and keeps the rest.
 */
#include "backend_icu/icu_codec.hpp"

#include <halyx/locale/encoding.hpp>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace hl = halyx::locale;
namespace hi = halyx::locale::impl_icu;

namespace {

// Both legs get the same policy, so text may be refused or dropped while it is read or while it is
// written.
std::string narrow_of(const hi::icu_codec& c, const std::string& text, hl::conv::method_type how)
{
    return c.from_unicode<char>(c.to_unicode(text.data(), text.data() + text.size(), how), how);
}

std::wstring wide_of(const hi::icu_codec& c, const std::wstring& text, hl::conv::method_type how)
{
    return c.from_unicode<wchar_t>(c.to_unicode(text.data(), text.data() + text.size(), how), how);
}

// The text is a std::string because one sample contains a zero byte, at which a plain character
// pointer would appear to end.
struct sample {
    const char* encoding;
    std::string narrow;
};

// GoogleTest finds this function by the argument's type and prints the encoding's name instead of
// the raw bytes of the object.
void PrintTo(const sample& s, std::ostream* os) { *os << s.encoding; }

class icu_codec_round_trip : public ::testing::TestWithParam<sample> {};

TEST_P(icu_codec_round_trip, agrees_with_iconv_both_ways)
{
    const sample& s = GetParam();
    const hi::icu_codec c(s.encoding);
    const std::wstring wide = hl::conv::to_utf<wchar_t>(s.narrow, s.encoding, hl::conv::stop_on_invalid);
    const icu::UnicodeString u = c.to_unicode(s.narrow.data(), s.narrow.data() + s.narrow.size());
    EXPECT_EQ(c.from_unicode<wchar_t>(u), wide);
    EXPECT_EQ(c.from_unicode<char>(u), s.narrow);
    // Starts again from the wide text, so that reading wide characters is checked too and not only
    // writing them.
    EXPECT_EQ(c.from_unicode<char>(c.to_unicode(wide.data(), wide.data() + wide.size())), s.narrow);
}

// With 1500 copies of a 7-byte word the sample reaches 10,500 bytes, so the conversion also has to
// carry on correctly from one chunk to the next.
std::string repeated(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    encodings, icu_codec_round_trip,
    ::testing::Values(sample{"UTF-8", "Gr\xc3\xbc\xc3\x9f \xf0\x9f\x98\x80 \xe2\x82\xac"},
                      sample{"UTF-8", std::string("a\0b", 3)},
                      sample{"ISO-8859-1", "Gr\xfc\xdf"},
                      sample{"ISO-8859-15", "\xa4 5"},
                      sample{"KOI8-R", "\xf0\xd2\xc9\xd7\xc5\xd4"},
                      // Longer than one conversion chunk.
                      sample{"KOI8-R", repeated("\xf0\xd2\xc9\xd7\xc5\xd4 ", 1500)},
                      sample{"Shift_JIS", "\x93\xfa\x96\x7b\x8c\xea"},
                      sample{"EUC-JP", "\xc6\xfc\xcb\xdc \x8f\xb0\xa1"},
                      sample{"GB18030", "\xd6\xd0\x81\x30\x81\x30"},
                      sample{"BIG5", "\xa4\xa4\xa4\xe5"}));

TEST(icu_codec, invalid_input_throws_or_is_dropped)
{
    struct row {
        const char* encoding;
        std::string bad;
        std::string skipped;
    };
    // The rows cover a byte that UTF-8 never uses, sequences cut off by the end of the text, and a
    // lead byte followed by one that cannot complete it. In that last case only the lead byte is
    // dropped and the b is kept.
    const row rows[] = {
        {"UTF-8", "a\xff" "b", "ab"},
        {"UTF-8", "a\xc3", "a"},
        {"UTF-8", "a\xed\xa0\x80" "b", "ab"}, // an encoded surrogate
        {"Shift_JIS", "a\x81", "a"},
        {"EUC-JP", "a\xa4" "b", "ab"},
    };
    for (const row& r : rows) {
        const hi::icu_codec c(r.encoding);
        EXPECT_THROW(narrow_of(c, r.bad, hl::conv::stop_on_invalid), hl::conv::conversion_error) << r.encoding;
        EXPECT_EQ(narrow_of(c, r.bad, hl::conv::skip_invalid), r.skipped) << r.encoding;
    }
    const hi::icu_codec utf8("UTF-8");
    // The two middle values are a lone surrogate and the first number past the last code point,
    // 0x10FFFF. Neither is a character, so skipping leaves just the outer letters.
    const std::wstring bad_wide{L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000), L'b'};
    EXPECT_THROW(wide_of(utf8, bad_wide, hl::conv::stop_on_invalid), hl::conv::conversion_error);
    EXPECT_EQ(wide_of(utf8, bad_wide, hl::conv::skip_invalid), L"ab");
}

TEST(icu_codec, wide_text_beyond_the_bmp_takes_two_units_each)
{
    // Every character a surrogate pair: twice as many UTF-16 units as input.
    const std::wstring emoji(200, static_cast<wchar_t>(0x1F600));
    const hi::icu_codec utf8("UTF-8");
    // 200 characters become 400 units, so space reckoned at one unit per input character would be
    // too small.
    EXPECT_EQ(utf8.to_unicode(emoji.data(), emoji.data() + emoji.size()).length(), 400);
    EXPECT_EQ(wide_of(utf8, emoji, hl::conv::stop_on_invalid), emoji);
}

TEST(icu_codec, text_the_encoding_cannot_hold_throws_or_is_dropped)
{
    const hi::icu_codec latin1("ISO-8859-1");
    const icu::UnicodeString euro = icu::UnicodeString::fromUTF8("1 \xe2\x82\xac");
    EXPECT_THROW(latin1.from_unicode<char>(euro), hl::conv::conversion_error);
    // Only the euro sign is lost; the space before it stays.
    EXPECT_EQ(latin1.from_unicode<char>(euro, hl::conv::skip_invalid), "1 ");
    // A lone surrogate cannot be written in UTF-8 or UTF-32.
    const icu::UnicodeString lone(static_cast<UChar>(0xDC00));
    const hi::icu_codec utf8("UTF-8");
    EXPECT_THROW(utf8.from_unicode<char>(lone), hl::conv::conversion_error);
    EXPECT_THROW(utf8.from_unicode<wchar_t>(lone), hl::conv::conversion_error);
    EXPECT_EQ(utf8.from_unicode<char>(lone, hl::conv::skip_invalid), "");
}

TEST(icu_codec, an_encoding_icu_does_not_know_is_refused)
{
    // The refusal comes from the constructor, so a codec object exists only for an encoding that
    // ICU knows.
    EXPECT_THROW(hi::icu_codec("no-such-charset"), hl::conv::invalid_charset_error);
}

} // namespace
