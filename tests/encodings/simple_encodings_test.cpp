/*
 * Checks the single-byte charset converters, which decode through a 256-entry table, against what
 * whole-string conversion says about each byte. Each name in simple_encoding_table becomes one
 * test case: iconv_name gives it a spelling iconv understands, and the case then decodes all 256
 * bytes and encodes the defined ones back. The remaining tests cover name matching, the order of
 * the name table, code points shared by several bytes, and the exceptions for unusable names.
 */
#include "encodings/simple_converter.hpp"
#include "encodings/normalize_encoding.hpp"
#include "encodings/simple_encodings.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/util/codecvt_factories.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace hl = halyx::locale;
namespace conv = hl::conv;
namespace util = hl::util;

namespace {

// What whole-string conversion of the one byte b says it decodes to.
std::uint32_t iconv_says(const std::string& encoding, unsigned char b)
{
    const char in[1] = {static_cast<char>(b)};
    try {
        const std::wstring w = conv::to_utf<wchar_t>(in, in + 1, encoding, conv::stop_on_invalid);
        // Only a result of exactly one character counts. Anything else, like a conversion_error,
        // becomes invalid_code_point, the value the table holds for undefined bytes.
        return w.size() == 1 ? static_cast<std::uint32_t>(w[0]) : util::base_converter::invalid_code_point;
    } catch (const conv::conversion_error&) {
        return util::base_converter::invalid_code_point;
    }
}

// An iconv name for each normalised table name.
std::string iconv_name(const std::string& norm)
{
    if (norm.compare(0, 2, "cp") == 0)
        return "CP" + norm.substr(2);
    if (norm.compare(0, 7, "windows") == 0)
        return "WINDOWS-" + norm.substr(7);
    // The part after the prefix is the part number: iso885915 gives 15 and so ISO-8859-15.
    if (norm.compare(0, 7, "iso8859") == 0)
        return "ISO-8859-" + norm.substr(7);
    if (norm == "koi8r")
        return "KOI8-R";
    if (norm == "koi8u")
        return "KOI8-U";
    if (norm == "koi8t")
        return "KOI8-T";
    if (norm == "armscii8")
        return "ARMSCII-8";
    if (norm == "georgianps")
        return "GEORGIAN-PS";
    if (norm == "pt154")
        return "PT154";
    if (norm == "rk1048")
        return "RK1048";
    // Any name not handled above ends here. A new table entry without its own branch is caught by
    // the caller, because US-ASCII does not normalise to that entry.
    return "US-ASCII";
}

} // namespace

TEST(simple_encodings, names_are_matched_after_normalising)
{
    for (const char* yes : {"ISO-8859-1", "iso8859_1", "ISO_8859-1", "Windows-1252", "us-ascii", "KOI8-R", "CP1251",
                            "iso-8859-15"})
        EXPECT_TRUE(util::check_is_simple_encoding(yes)) << yes;
    // cp125 and windows12577 are there to show that a name has to match whole, not just by its
    // beginning.
    for (const char* no : {"UTF-8", "utf8", "", "Latin1", "ISO-8859-1:1987", "cp125", "windows12577", "GBK"})
        EXPECT_FALSE(util::check_is_simple_encoding(no)) << no;
    EXPECT_EQ(util::create_simple_converter("Latin1"), nullptr);
    EXPECT_EQ(util::create_simple_converter("UTF-8"), nullptr);
}

TEST(simple_encodings, table_is_sorted_and_normalised)
{
    for (std::size_t i = 0; i < util::simple_encoding_count; ++i) {
        const std::string name = util::simple_encoding_table[i];
        // Lookups compare normalised names, so an entry that normalising would change could never
        // be found.
        EXPECT_EQ(conv::impl::normalize_encoding(name.c_str()), name);
        if (i > 0) {
            // Strictly less, so duplicates fail as well as entries out of order.
            EXPECT_LT(std::string(util::simple_encoding_table[i - 1]), name);
        }
    }
}

class each_simple_encoding : public ::testing::TestWithParam<const char*> {};

TEST_P(each_simple_encoding, bytes_decode_as_iconv_says_and_round_trip)
{
    const std::string name = iconv_name(GetParam());
    ASSERT_EQ(conv::impl::normalize_encoding(name.c_str()), GetParam());
    // Built beside the factory's converter so that the raw table can be read as well as the public
    // interface.
    const util::simple_converter_impl impl(name);
    std::unique_ptr<util::base_converter> cvt = util::create_simple_converter(name);
    ASSERT_NE(cvt, nullptr);
    int defined = 0;
    for (unsigned b = 0; b < 256; ++b) {
        const std::uint32_t want = iconv_says(name, static_cast<unsigned char>(b));
        const std::uint32_t got = impl.to_unicode_table[b];
        // The low half is ASCII everywhere, and iconv agrees.
        EXPECT_EQ(got, want) << name << " byte " << b;
        if (b < 0x80) {
            EXPECT_EQ(got, b);
        }
        const char in[1] = {static_cast<char>(b)};
        const char* p = in;
        EXPECT_EQ(cvt->to_unicode(p, in + 1), got);
        if (got == util::base_converter::invalid_code_point)
            continue;
        ++defined;
        // ARMSCII-8 has second bytes for ASCII punctuation: the first one is written.
        unsigned first = 0;
        // Ends at b at the latest, since that entry holds got; an earlier hit means the code point
        // has a lower byte, which encoding must prefer.
        while (impl.to_unicode_table[first] != got)
            ++first;
        char out[1] = {};
        ASSERT_EQ(cvt->from_unicode(got, out, out + 1), 1u) << name << " byte " << b;
        EXPECT_EQ(static_cast<unsigned char>(out[0]), first) << name << " byte " << b;
    }
    // The ASCII half alone supplies 128 defined bytes.
    EXPECT_GE(defined, 128);
    char out[1];
    EXPECT_EQ(cvt->from_unicode(0x10FFFF, out, out + 1), util::base_converter::invalid_code_point);
    // U+0041 can be encoded, but the output range is empty, so the answer asks for room instead of
    // calling the character invalid.
    EXPECT_EQ(cvt->from_unicode(0x41, out, out), util::base_converter::incomplete_sequence);
}

INSTANTIATE_TEST_SUITE_P(all, each_simple_encoding, ::testing::ValuesIn(util::simple_encoding_table),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(simple_encodings, lowest_byte_wins_for_a_shared_code_point)
{
    util::simple_converter_impl impl("ISO-8859-1");
    // Three bytes now share U+20AC, set out of order, so the lowest, 0xA4, must win by value and
    // not by order of assignment. U+00E9 loses its only byte.
    impl.to_unicode_table[0xE9] = 0x20AC;
    impl.to_unicode_table[0xA4] = 0x20AC;
    impl.to_unicode_table[0xF0] = 0x20AC;
    // Another code point whose probe starts in the same slot.
    std::uint32_t neighbour = 0x20AD;
    // Looks for a different code point with the same first slot, so that a lookup has to probe
    // past a collision.
    while (util::simple_converter_impl::first_slot(neighbour) != util::simple_converter_impl::first_slot(0x20AC))
        ++neighbour;
    impl.to_unicode_table[0x90] = neighbour;
    // The table was changed by hand, so the index must be rebuilt before encode can reflect it.
    impl.build_index();
    EXPECT_EQ(impl.encode(0x20AC), 0xA4u);
    EXPECT_EQ(impl.encode(neighbour), 0x90u);
    EXPECT_EQ(impl.encode(0xE9), util::base_converter::invalid_code_point);
    // Code point 0 maps to byte 0 and must not be mistaken for an unused slot.
    EXPECT_EQ(impl.encode(0), 0u);
}

TEST(simple_encodings, unknown_to_iconv_or_to_the_list)
{
    EXPECT_THROW(util::create_simple_codecvt(std::locale::classic(), "Latin1", 4), conv::invalid_charset_error);
    try {
        util::create_simple_codecvt(std::locale::classic(), "UTF-8", hl::chars_wide);
        ADD_FAILURE() << "nothing thrown";
    } catch (const conv::invalid_charset_error& e) {
        // The text is the exception's own prefix followed by the message passed to it, which names
        // the rejected encoding.
        EXPECT_STREQ(e.what(), "Invalid or unsupported charset:Invalid simple encoding UTF-8");
    }
    EXPECT_THROW(util::simple_converter_impl("no-such-set"), conv::invalid_charset_error);
}
