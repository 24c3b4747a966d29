/*
 * Tests the converters between multi-byte charsets and code points, both directly and behind a
 * std::codecvt facet held in a locale. The double-byte cases take their expected bytes from
 * reference_convert, so the facet is compared with iconv itself, then run in, out and length over
 * whole, cut-off and damaged text. Other tests drive the converters directly, putting an object
 * and its clone through the same calls, and use characters of three and four bytes. The last test
 * checks which facet type create_codecvt picks for a charset name, and how an unknown charset
 * behaves.
 */
#include "encodings/code_converter.hpp"
#include "encodings/simple_codecvt.hpp"
#include "encodings/utf8_codecvt.hpp"
#include "backend_posix/codecvt.hpp"
#include "backend_posix/mb2_iconv_converter.hpp"
#include "backend_posix/mb_iconv_converter.hpp"
#include "iconv_reference.hpp"

#include "backend_posix/mb2_iconv_converter.hpp"
#include <halyx/locale/util/codecvt_factories.hpp>

#include <gtest/gtest.h>

#include <cwchar>
#include <locale>
#include <memory>
#include <ostream>
#include <string>

namespace hl = halyx::locale;
namespace util = hl::util;
namespace conv = hl::conv;
using cvt_type = std::codecvt<wchar_t, char, std::mbstate_t>;
using halyx_test::reference_convert;

namespace {

struct dbcs_case {
    const char* charset;
    std::wstring text;
};

void PrintTo(const dbcs_case& c, std::ostream* os) { *os << c.charset; }

// Fixture that prepares one charset: its facet, a fresh shift state and the encoded form of the
// sample text.
class double_byte : public ::testing::TestWithParam<dbcs_case> {
protected:
    // Must stay declared before cvt: members are initialised in order, and cvt refers to a facet
    // that this locale keeps alive.
    std::locale loc = hl::impl_posix::create_codecvt(std::locale::classic(), GetParam().charset, hl::chars_wide);
    const cvt_type& cvt = std::use_facet<cvt_type>(loc);
    std::mbstate_t st{};
    // The wide text is read as UTF-32LE, which needs a four-byte little-endian wchar_t. The
    // optional is dereferenced unchecked, so every sample text must be fully representable in its
    // charset.
    std::string bytes = *reference_convert<char>(GetParam().charset, "UTF-32LE", GetParam().text,
                                                 conv::stop_on_invalid);

    // The first byte of the first two-byte character.
    std::size_t first_lead() const
    {
        // A high byte is taken for a lead byte. That holds because every sample starts with a
        // two-byte character, which gives index 0; a SHIFT_JIS text starting with a half-width
        // katakana would break it, as those are single high bytes.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (static_cast<unsigned char>(bytes[i]) >= 0x80)
                return i;
        // Reached only for pure ASCII text; the caller's ASSERT_LT then stops the test before it
        // indexes past the end.
        return bytes.size();
    }
};

} // namespace

TEST_P(double_byte, converts_real_text_as_iconv_does)
{
    // Makes sure the calls below go through the generic code_converter and not through another
    // facet that happens to give the same text.
    ASSERT_NE(dynamic_cast<const util::code_converter<wchar_t>*>(&cvt), nullptr);
    // One wide character per byte is always enough room, since a character takes at least one
    // byte.
    std::wstring wide(bytes.size(), L'\0');
    const char* from_next;
    wchar_t* to_next;
    ASSERT_EQ(cvt.in(st, bytes.data(), bytes.data() + bytes.size(), from_next, &wide[0], &wide[0] + wide.size(),
                     to_next),
              cvt_type::ok);
    EXPECT_EQ(std::wstring(&wide[0], to_next), GetParam().text);
    const std::wstring& text = GetParam().text;
    // Two bytes per character is the upper limit for these charsets, so running out of room cannot
    // be the reason for a failure.
    std::string narrow(text.size() * 2, '\0');
    const wchar_t* wn;
    char* nn;
    ASSERT_EQ(cvt.out(st, text.data(), text.data() + text.size(), wn, &narrow[0], &narrow[0] + narrow.size(), nn),
              cvt_type::ok);
    EXPECT_EQ(std::string(&narrow[0], nn), bytes);
    // length counts the bytes behind at most text.size() characters, which here is the whole
    // input.
    EXPECT_EQ(cvt.length(st, bytes.data(), bytes.data() + bytes.size(), text.size()),
              static_cast<int>(bytes.size()));
    EXPECT_EQ(cvt.max_length(), 2);
}

TEST_P(double_byte, stops_at_cut_off_invalid_and_unrepresentable_characters)
{
    const std::size_t lead = first_lead();
    ASSERT_LT(lead + 1, bytes.size());
    wchar_t w[64];
    const char* from_next;
    wchar_t* to_next;
    // A lead byte at the end: partial, positioned at the lead byte.
    EXPECT_EQ(cvt.in(st, bytes.data(), bytes.data() + lead + 1, from_next, w, w + 64, to_next), cvt_type::partial);
    EXPECT_EQ(from_next, bytes.data() + lead);
    // length counts complete characters only, so the lone lead byte is left out; with lead at 0
    // the expected answer is 0.
    EXPECT_EQ(cvt.length(st, bytes.data(), bytes.data() + lead + 1, 64), static_cast<int>(lead));
    // An invalid trail byte: error at the lead byte.
    std::string bad = bytes.substr(0, lead + 1) + " ";
    // A space, 0x20, lies below the trail-byte range of all four charsets, so the pair can never
    // be a character.
    EXPECT_EQ(cvt.in(st, bad.data(), bad.data() + bad.size(), from_next, w, w + 64, to_next), cvt_type::error);
    EXPECT_EQ(from_next, bad.data() + lead);
    // A code point the encoding lacks: error at that character.
    const std::wstring text = std::wstring(L"ab") + L'\0' + static_cast<wchar_t>(0x1F600) + L"c";
    const wchar_t* wn;
    char out[16];
    char* on;
    EXPECT_EQ(cvt.out(st, text.data(), text.data() + text.size(), wn, out, out + 16, on), cvt_type::error);
    // The three characters before the emoji are a, b and a NUL, so the NUL must be converted like
    // other text and not end the input.
    EXPECT_EQ(wn, text.data() + 3);
    EXPECT_EQ(std::string(out, on), std::string("ab\0", 3));
    // No room for the second byte of a character: partial, nothing written.
    const wchar_t first = GetParam().text[0];
    // Relies on each sample starting with a two-byte character: with one byte of room it must be
    // held back whole.
    EXPECT_EQ(cvt.out(st, &first, &first + 1, wn, out, out + 1, on), cvt_type::partial);
    EXPECT_EQ(on, out);
}

INSTANTIATE_TEST_SUITE_P(encodings, double_byte, ::testing::Values(
    dbcs_case{"GBK", L"\u4e2d\u6587\u5b57\u7b26 test \u6d4b\u8bd5\uff0c\u6c49\u5b57\u3002"},
    dbcs_case{"BIG5", L"\u4e2d\u6587\u6e2c\u8a66 test \u6f22\u5b57\u3002"},
    dbcs_case{"EUC-KR", L"\ud55c\uad6d\uc5b4 test \ud14c\uc2a4\ud2b8."},
    dbcs_case{"SHIFT_JIS", L"\u65e5\u672c\u8a9e test \u30c6\u30b9\u30c8\uff71\uff72."}),
    [](const ::testing::TestParamInfo<dbcs_case>& info) {
        // GoogleTest allows only letters, digits and underscores in test names, so EUC-KR becomes
        // EUC_KR.
        std::string n = info.param.charset;
        for (char& c : n)
            if (c == '-')
                c = '_';
        return n;
    });

TEST(mb2_iconv_converter, clones_share_the_table_and_convert_alike)
{
    hl::impl_posix::mb2_iconv_converter sjis("SHIFT_JIS");
    std::unique_ptr<util::base_converter> copy(sjis.clone());
    // Holds a two-byte character, an ASCII letter and a single-byte katakana. The literal is split
    // because the hex escape would otherwise swallow the letter a.
    const std::string text = "\x93\xfa" "a\xb1";
    for (util::base_converter* c : {static_cast<util::base_converter*>(&sjis), copy.get()}) {
        const char* p = text.data();
        const char* e = text.data() + text.size();
        EXPECT_EQ(c->to_unicode(p, e), 0x65e5u);
        EXPECT_EQ(c->to_unicode(p, e), 0x61u);
        EXPECT_EQ(c->to_unicode(p, e), 0xff71u);
        EXPECT_EQ(p, e);
        // With nothing left to read the answer is incomplete_sequence, the same as for a cut-off
        // character.
        EXPECT_EQ(c->to_unicode(p, e), util::base_converter::incomplete_sequence);
        char out[2];
        // Code point 0 is an ordinary character that yields one zero byte, so a result of 1 must
        // not be confused with failure.
        EXPECT_EQ(c->from_unicode(0, out, out + 1), 1u);
        EXPECT_EQ(out[0], '\0');
        EXPECT_EQ(c->from_unicode(0x65e5, out, out + 2), 2u);
        EXPECT_EQ(std::string(out, 2), "\x93\xfa");
        EXPECT_EQ(c->from_unicode(0x65e5, out, out + 1), util::base_converter::incomplete_sequence);
        EXPECT_FALSE(c->is_thread_safe());
    }
}

// Characters beyond two bytes: the longer converter writes and reads all
// their bytes, the double-byte one refuses them rather than writing a part.
struct long_case {
    const char* charset;
    // Limit handed to the converter's constructor; in each row it equals the length of bytes.
    int max_len;
    std::uint32_t code_point;
    std::string bytes;
};

class long_characters : public ::testing::TestWithParam<long_case> {};

TEST_P(long_characters, convert_whole_or_not_at_all)
{
    const long_case& c = GetParam();
    hl::impl_posix::mb_iconv_converter cvt(c.charset, c.max_len);
    std::unique_ptr<util::base_converter> copy(cvt.clone());
    for (util::base_converter* one : {static_cast<util::base_converter*>(&cvt), copy.get()}) {
        EXPECT_EQ(one->max_len(), c.max_len);
        char out[8] = {};
        EXPECT_EQ(one->from_unicode(c.code_point, out, out + 8), c.bytes.size());
        EXPECT_EQ(std::string(out, c.bytes.size()), c.bytes);
        // One byte short of the full length: more room would help, so this is incomplete_sequence
        // and not invalid_code_point.
        EXPECT_EQ(one->from_unicode(c.code_point, out, out + c.bytes.size() - 1), util::base_converter::incomplete_sequence);
        // The extra letter shows that decoding stops exactly after the character and does not read
        // on.
        const std::string text = c.bytes + "a";
        const char* p = text.data();
        EXPECT_EQ(one->to_unicode(p, text.data() + text.size()), c.code_point);
        EXPECT_EQ(p, text.data() + c.bytes.size());
        // Cut before its last byte: incomplete, nothing consumed.
        p = text.data();
        EXPECT_EQ(one->to_unicode(p, text.data() + c.bytes.size() - 1), util::base_converter::incomplete_sequence);
        EXPECT_EQ(p, text.data());
    }
    hl::impl_posix::mb2_iconv_converter two(c.charset);
    char out[8] = {};
    // Eight bytes of room are offered, so the refusal comes from the character's length and not
    // from lack of space.
    EXPECT_EQ(two.from_unicode(c.code_point, out, out + 8), util::base_converter::invalid_code_point);
    const char* p = c.bytes.data();
    // Only the wrong success is ruled out here; which value comes back for the unusable bytes is
    // left open.
    EXPECT_NE(two.to_unicode(p, c.bytes.data() + c.bytes.size()), c.code_point);
}

INSTANTIATE_TEST_SUITE_P(encodings, long_characters, ::testing::Values(
    long_case{"EUC-JP", 3, 0x4E02, "\x8f\xb0\xa1"},
    long_case{"GB18030", 4, 0x0080, "\x81\x30\x81\x30"},
    long_case{"GB18030", 4, 0x1F600, "\x94\x39\xfc\x36"},
    long_case{"EUC-TW", 4, 0x4E42, "\x8e\xa2\xa1\xa1"}));

TEST(mb_iconv_converter, refuses_lengths_it_cannot_serve_and_unknown_encodings)
{
    // The accepted lengths exclude 0 and 9. Bad lengths and unknown names are told apart by
    // exception type.
    EXPECT_THROW(hl::impl_posix::mb_iconv_converter("GB18030", 0), std::invalid_argument);
    EXPECT_THROW(hl::impl_posix::mb_iconv_converter("GB18030", 9), std::invalid_argument);
    EXPECT_THROW(hl::impl_posix::mb_iconv_converter("NO-SUCH-SET", 4), std::runtime_error);
}

TEST(mb2_iconv_converter, unknown_encodings)
{
    try {
        hl::impl_posix::mb2_iconv_converter cvt("NO-SUCH-SET");
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unsupported encodingNO-SUCH-SET");
    }
    // The factory reports the same unknown name with a null pointer where the constructor throws,
    // so its callers must check the result.
    EXPECT_EQ(hl::impl_posix::create_iconv_converter("NO-SUCH-SET"), nullptr);
    const std::unique_ptr<util::base_converter> gbk = hl::impl_posix::create_iconv_converter("GBK");
    EXPECT_NE(gbk, nullptr);
}

TEST(posix_codecvt_choice, by_code_set)
{
    const std::locale base = std::locale::classic();
    // The returned pointer belongs to the facet in keep and dies when the next call replaces that
    // locale. Use each result before calling wide again.
    auto wide = [&](const char* name) -> const cvt_type* {
        static std::locale keep;
        keep = hl::impl_posix::create_codecvt(base, name, hl::chars_wide);
        return &std::use_facet<cvt_type>(keep);
    };
    for (const char* utf8 : {"UTF-8", "utf8", "utf-8", "utf_8"})
        EXPECT_NE(dynamic_cast<const hl::utf8_codecvt<wchar_t>*>(wide(utf8)), nullptr) << utf8;
    for (const char* simple : {"ISO8859-1", "KOI8-R", "CP1251"})
        EXPECT_NE(dynamic_cast<const util::simple_codecvt<wchar_t>*>(wide(simple)), nullptr) << simple;
    for (const char* other : {"Shift_JIS", "EUC-JP", "NO-SUCH-SET"})
        EXPECT_NE(dynamic_cast<const util::code_converter<wchar_t>*>(wide(other)), nullptr) << other;
    // A code set iconv does not know converts 7-bit ASCII only.
    const cvt_type* ascii = wide("NO-SUCH-SET");
    std::mbstate_t st{};
    const std::string s = "ok\xe9";
    const char* from_next;
    // Four slots for three input bytes, so the error must come from the byte 0xE9 and not from a
    // full output.
    wchar_t w[4];
    wchar_t* to_next;
    EXPECT_EQ(ascii->in(st, s.data(), s.data() + s.size(), from_next, w, w + 4, to_next), cvt_type::error);
    EXPECT_EQ(std::wstring(w, to_next), L"ok");
    // A locale that gains a facet loses its name and no longer equals its source, so equality
    // shows that nothing was installed for chars_utf32.
    EXPECT_TRUE(hl::impl_posix::create_codecvt(base, "EUC-KR", hl::chars_utf32) == base);
}
