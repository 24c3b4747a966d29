// conv::between UTF-8 <-> UTF-16LE converts well-formed text itself and hands
// the rest to iconv: either way the result must be iconv's, under both methods.
#include "iconv_reference.hpp"

#include <halyx/locale/encoding.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace conv = halyx::locale::conv;
using halyx_test::reference_convert;

namespace {

std::optional<std::string> ours(const std::string& in, const char* to, const char* from, conv::method_type how)
{
    try {
        return conv::between(in, to, from, how);
    } catch (const conv::conversion_error&) {
        return std::nullopt;
    }
}

void expect_as_iconv(const std::string& in, const char* to, const char* from)
{
    for (conv::method_type how : {conv::skip_invalid, conv::stop_on_invalid}) {
        EXPECT_EQ(ours(in, to, from, how), reference_convert<char>(to, from, in, how))
            << to << " from " << from << ", method " << how << ", " << in.size() << " bytes";
    }
}

std::string utf16(const std::u16string& s)
{
    std::string b;
    for (char16_t u : s) {
        b += static_cast<char>(u & 0xFF);
        b += static_cast<char>(u >> 8);
    }
    return b;
}

} // namespace

TEST(utf16_between, agrees_with_iconv_on_utf8)
{
    const std::string cases[] = {
        "",
        "plain ASCII text longer than one sixteen-byte block, and then some more",
        "Gr\xc3\xb6\xc3\x9f" "e \xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbf\xbf",
        std::string("nul\0inside", 10),
        "\xc0\x80",             // overlong
        "\xed\xa0\x80",         // surrogate
        "\xf4\x90\x80\x80",     // above U+10FFFF
        "\xe2\x82",             // cut off at the end
        "ab\x80" "cd",          // stray continuation byte
        "\xf5\x80\x80\x80",
    };
    for (const std::string& c : cases)
        expect_as_iconv(c, "UTF-16LE", "UTF-8");
}

TEST(utf16_between, agrees_with_iconv_on_utf16)
{
    const std::string cases[] = {
        "",
        utf16(u"plain ASCII longer than a block of eight units"),
        utf16(u"Gr\u00f6\u00dfe \u041f\u0440\u0438\u0432\u0435\u0442 \u20ac \U0001F600 \uffff"),
        utf16(std::u16string(1, char16_t(0xD800))) + utf16(u"abc"), // lone high surrogate
        utf16(u"abc") + utf16(std::u16string(1, char16_t(0xDC00))), // lone low surrogate
        utf16(u"ab") + utf16(std::u16string(1, char16_t(0xD83D))),  // pair cut off at the end
        utf16(u"abc") + "x",                                         // odd length
    };
    for (const std::string& c : cases)
        expect_as_iconv(c, "UTF-8", "UTF-16LE");
}

// The ASCII blocks: text at every offset from the start of a block, with a
// bad unit at every position of the blocks around it.
TEST(utf16_between, bad_input_at_every_position_of_a_block)
{
    const std::string ascii(40, 'a');
    for (std::size_t offset = 0; offset < 16; ++offset) {
        const std::string good = ascii.substr(0, offset) + "\xd0\x96" + ascii;
        expect_as_iconv(good, "UTF-16LE", "UTF-8");
        for (std::size_t at = 0; at < 34; ++at) {
            std::string bad = ascii;
            bad[at] = '\xff';
            expect_as_iconv(bad.substr(offset), "UTF-16LE", "UTF-8");
        }
        std::u16string units(24, u'a');
        units[offset] = u'\u0416';
        expect_as_iconv(utf16(units), "UTF-8", "UTF-16LE");
        units[offset] = char16_t(0xDC00);
        expect_as_iconv(utf16(units), "UTF-8", "UTF-16LE");
        units[offset] = char16_t(0xD800);
        expect_as_iconv(utf16(units.substr(offset % 8)), "UTF-8", "UTF-16LE");
    }
}
