/*
 * Checks the codecvt facets that translate between bytes and wide characters, for UTF-8, for
 * single-byte tables and for the multi-byte charsets of the POSIX backend. A factory puts a facet
 * into a copy of the classic locale, and the tests reach it through std::use_facet, calling in,
 * out and length directly or imbuing file streams with it. Expected results come from hand-written
 * cases, from iconv, or from a second facet that converts one character at a time. Result code,
 * stopping position and written output are compared together, because callers resume from where a
 * conversion stopped.
 */
#include "encodings/code_converter.hpp"
#include "encodings/simple_codecvt.hpp"
#include "encodings/utf8_codecvt.hpp"
#include "backend_posix/codecvt.hpp"
#include "iconv_reference.hpp"
#include "test_locales.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/util/codecvt_factories.hpp>

#include <gtest/gtest.h>

#include <cwchar>
#include <fstream>
#include <functional>
#include <iterator>
#include <locale>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace hl = halyx::locale;
namespace util = hl::util;
namespace conv = hl::conv;
using cvt_type = std::codecvt<wchar_t, char, std::mbstate_t>;
using halyx_test::reference_convert;

namespace {

// Each way of getting a UTF-8 wide facet must behave the same.
struct utf8_facet_kind {
    const char* name;
    std::function<std::locale()> make;
};

// GoogleTest finds this by argument-dependent lookup when it describes a parameter; otherwise it
// would dump the bytes of the struct, std::function included.
void PrintTo(const utf8_facet_kind& k, std::ostream* os) { *os << k.name; }

const utf8_facet_kind utf8_kinds[] = {
    {"utf8_codecvt", [] { return util::create_utf8_codecvt(std::locale::classic(), hl::chars_wide); }},
    {"code_converter", [] {
         return util::create_codecvt(std::locale::classic(), util::create_utf8_converter(), hl::chars_wide);
     }},
};

// GoogleTest builds a new fixture for each test and parameter, so a test starts with its own
// locale and a zeroed state. The two helpers hide the pointer handling of the codecvt interface
// and return offsets, which can be compared with literals.
class utf8_facet : public ::testing::TestWithParam<utf8_facet_kind> {
protected:
    // Must be declared before cvt: members are initialised in declaration order, and the reference
    // from use_facet stays valid only while some locale holds the facet.
    std::locale loc = GetParam().make();
    const cvt_type& cvt = std::use_facet<cvt_type>(loc);
    // Shared by the calls of a test and not reset between them, so a conversion that fails or ends
    // early must leave nothing behind that disturbs the next one.
    std::mbstate_t state{};

    struct in_result {
        cvt_type::result r;
        std::size_t consumed;
        std::wstring out;
    };

    // Gives the facet exactly room wide characters to write to. The buffer is then cut at to_next,
    // so out holds what was reported as written and not the zero filling.
    in_result in(const std::string& bytes, std::size_t room = 16)
    {
        std::wstring buf(room, L'\0');
        const char* from_next = nullptr;
        wchar_t* to_next = nullptr;
        const cvt_type::result r = cvt.in(state, bytes.data(), bytes.data() + bytes.size(), from_next, &buf[0],
                                          &buf[0] + room, to_next);
        return {r, static_cast<std::size_t>(from_next - bytes.data()), buf.substr(0, to_next - &buf[0])};
    }

    // Mirrors in_result with the units swapped: consumed counts wide characters here, and out
    // holds bytes.
    struct out_result {
        cvt_type::result r;
        std::size_t consumed;
        std::string out;
    };

    out_result out(const std::wstring& chars, std::size_t room = 16)
    {
        std::string buf(room, '\0');
        const wchar_t* from_next = nullptr;
        char* to_next = nullptr;
        const cvt_type::result r = cvt.out(state, chars.data(), chars.data() + chars.size(), from_next, &buf[0],
                                           &buf[0] + room, to_next);
        return {r, static_cast<std::size_t>(from_next - chars.data()), buf.substr(0, to_next - &buf[0])};
    }
};

} // namespace

// An error or a partial result must leave the input pointer at the start of the offending
// character, with everything before it converted. For "a\xe2\x82" that means one byte consumed and
// "a" written. The refused sequences are an overlong NUL (C0 80), the surrogate U+D800 (ED A0 80),
// U+110000 (F4 90 80 80), a lead byte beyond the Unicode range (F5) and a lone continuation byte.
TEST_P(utf8_facet, in_stops_at_bad_or_cut_off_input)
{
    const struct {
        std::string bytes;
        cvt_type::result r;
        std::size_t consumed;
        std::wstring out;
    } cases[] = {
        {"a\xe2\x82\xac", cvt_type::ok, 4, L"a\u20ac"},
        {"", cvt_type::ok, 0, L""},
        {"a\xc0\x80", cvt_type::error, 1, L"a"},
        {"\xed\xa0\x80", cvt_type::error, 0, L""},
        {"\xf4\x90\x80\x80", cvt_type::error, 0, L""},
        {"\xf5\x80\x80\x80", cvt_type::error, 0, L""},
        {"ab\x80", cvt_type::error, 2, L"ab"},
        {"a\xe2\x82", cvt_type::partial, 1, L"a"},
        {"\xf0\x9f\x98\x80", cvt_type::ok, 4, L"\U0001F600"},
    };
    for (const auto& c : cases) {
        const in_result got = in(c.bytes);
        // The cases share one loop, so the escaped input bytes in the message are what tells a
        // failing case from the others.
        EXPECT_EQ(got.r, c.r) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(got.consumed, c.consumed) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(got.out, c.out) << ::testing::PrintToString(c.bytes);
    }
    // Output full before the input ends.
    const in_result full = in("abc\xc3\xa9", 2);
    EXPECT_EQ(full.r, cvt_type::partial);
    // 'a' and 'b' fill the two places, so 'c' and the two bytes of U+00E9 stay unread and the
    // caller can go on from offset 2 with an empty buffer.
    EXPECT_EQ(full.consumed, 2u);
}

TEST_P(utf8_facet, out_stops_at_bad_code_points_and_lack_of_room)
{
    const out_result surrogate = out(std::wstring(L"ab") + static_cast<wchar_t>(0xD800));
    EXPECT_EQ(surrogate.r, cvt_type::error);
    EXPECT_EQ(surrogate.consumed, 2u);
    EXPECT_EQ(surrogate.out, "ab");
    // 0x110000 is the first value after the last Unicode code point, U+10FFFF.
    const out_result too_big = out(std::wstring(L"a") + static_cast<wchar_t>(0x110000));
    EXPECT_EQ(too_big.r, cvt_type::error);
    EXPECT_EQ(too_big.consumed, 1u);
    // Where wchar_t is signed this is below zero, so a bare "less than 0x80" test would pass it as
    // ASCII.
    const out_result negative = out(std::wstring(1, static_cast<wchar_t>(-1)));
    EXPECT_EQ(negative.r, cvt_type::error);
    // Room for two of the euro sign's three bytes: none of them is written.
    const out_result no_room = out(L"a\u20ac", 3);
    EXPECT_EQ(no_room.r, cvt_type::partial);
    EXPECT_EQ(no_room.consumed, 1u);
    EXPECT_EQ(no_room.out, "a");
    // One character of each UTF-8 length, 1 + 2 + 3 + 4 = 10 bytes, which fits the default room of
    // 16.
    const out_result all = out(L"a\u00e9\u20ac\U0001F600");
    EXPECT_EQ(all.r, cvt_type::ok);
    EXPECT_EQ(all.out, "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
}

// length takes its limit in characters but returns bytes. The input has characters of 1, 2 and 3
// bytes and then two bytes of a cut-off one: a limit of 2 gives 1 + 2 = 3, and a limit of 100
// gives 1 + 2 + 3 = 6 out of 8.
TEST_P(utf8_facet, length_counts_complete_valid_characters)
{
    const std::string s = "a\xc3\xa9\xe2\x82\xac\xe2\x82";
    const char* b = s.data();
    const char* e = b + s.size();
    EXPECT_EQ(cvt.length(state, b, e, 0), 0);
    EXPECT_EQ(cvt.length(state, b, e, 2), 3);
    EXPECT_EQ(cvt.length(state, b, e, 100), 6); // not the cut-off character
    // The literal is split because a hex escape takes all hex digits that follow, so "\xffcd"
    // would be read as a single escape.
    const std::string bad = "ab\xff" "cd";
    EXPECT_EQ(cvt.length(state, bad.data(), bad.data() + bad.size(), 100), 2);
    EXPECT_EQ(cvt.max_length(), 4);
    // Zero is the standard's answer for an encoding with a varying number of bytes per character.
    // File streams then cannot work out a byte offset by multiplying a character count.
    EXPECT_EQ(cvt.encoding(), 0);
    EXPECT_FALSE(cvt.always_noconv());
    char buf[4];
    char* next = nullptr;
    // UTF-8 has no shift state to close, so unshift succeeds without writing and next stays at the
    // start of the buffer.
    EXPECT_EQ(cvt.unshift(state, buf, buf + 4, next), cvt_type::ok);
    EXPECT_EQ(next, buf);
}

INSTANTIATE_TEST_SUITE_P(kinds, utf8_facet, ::testing::ValuesIn(utf8_kinds));

// Calls the converter directly first, then through a facet. to_unicode moves the pointer past what
// it read on success and leaves it alone on failure, which is why p is still at offset 1 after
// 0x80 is refused.
TEST(ascii_converter, rejects_everything_above_seven_bits)
{
    util::base_converter ascii;
    const std::string s = "A\x80";
    const char* p = s.data();
    EXPECT_EQ(ascii.to_unicode(p, s.data() + 2), 0x41u);
    EXPECT_EQ(ascii.to_unicode(p, s.data() + 2), util::base_converter::invalid_code_point);
    EXPECT_EQ(p, s.data() + 1);
    // An empty range means that more input is needed, which must stay distinct from invalid input:
    // a facet reports the first as partial and the second as an error.
    EXPECT_EQ(ascii.to_unicode(p, p), util::base_converter::incomplete_sequence);
    char out[1];
    // The return value is the number of bytes written. 0x7F and 0x80 are the values on either side
    // of the ASCII limit.
    EXPECT_EQ(ascii.from_unicode(0x7F, out, out + 1), 1u);
    EXPECT_EQ(ascii.from_unicode(0x80, out, out + 1), util::base_converter::invalid_code_point);
    // 'A' can be encoded, so the lack of room is what gets reported here, not an invalid code
    // point.
    EXPECT_EQ(ascii.from_unicode(0x41, out, out), util::base_converter::incomplete_sequence);
    // An empty converter means this one.
    const std::locale l = util::create_codecvt(std::locale::classic(), nullptr, hl::chars_wide);
    const cvt_type& cvt = std::use_facet<cvt_type>(l);
    std::mbstate_t st{};
    const wchar_t w[] = L"a\u00e9";
    const wchar_t* wn;
    char buf[4];
    char* bn;
    // U+00E9 is above 0x7F, so the conversion stops there with 'a' already consumed, although the
    // buffer has room left.
    EXPECT_EQ(cvt.out(st, w, w + 2, wn, buf, buf + 4, bn), cvt_type::error);
    EXPECT_EQ(wn, w + 1);
}

namespace {

// Not thread-safe: the facet must never convert through the instance it owns.
struct guarded_converter : util::base_converter {
    // The default marks an instance as the original; clone() is what passes false. destroyed may
    // be null, and otherwise must point to a bool that outlives the converter.
    explicit guarded_converter(bool* destroyed, bool original = true) : destroyed_(destroyed), original_(original) {}
    // Reports the end of the original alone, so the deletion of a clone cannot be mistaken for the
    // facet releasing the converter it owns.
    ~guarded_converter() override
    {
        if (original_ && destroyed_)
            *destroyed_ = true;
    }
    // The caller owns the returned object. It gets no flag to set, and as a non-original it may
    // convert without failing the test.
    base_converter* clone() const override { return new guarded_converter(nullptr, false); }
    std::uint32_t to_unicode(const char*& b, const char* e) override
    {
        // EXPECT_FALSE records a failure and carries on, so the conversion still gives a normal
        // result and the test's other checks stay meaningful.
        EXPECT_FALSE(original_) << "shared converter used";
        return base_converter::to_unicode(b, e);
    }
    std::uint32_t from_unicode(std::uint32_t u, char* b, const char* e) override
    {
        EXPECT_FALSE(original_) << "shared converter used";
        return base_converter::from_unicode(u, b, e);
    }
    bool* destroyed_;
    bool original_;
};

} // namespace

// Runs in, length and out, since each of them could reach for the shared instance by its own path.
// The inner block then ends the life of the locale, which held the last reference to the facet,
// and the flag shows that the facet deleted the converter it was given.
TEST(code_converter, clones_a_converter_that_is_not_thread_safe)
{
    // Declared outside the block because the converter's destructor writes to it while the block
    // is being left.
    bool destroyed = false;
    {
        const std::locale l =
            util::create_codecvt(std::locale::classic(), std::make_unique<guarded_converter>(&destroyed), hl::chars_wide);
        const cvt_type& cvt = std::use_facet<cvt_type>(l);
        std::mbstate_t st{};
        const char in[] = "hi";
        const char* in_next;
        wchar_t w[2];
        wchar_t* w_next;
        EXPECT_EQ(cvt.in(st, in, in + 2, in_next, w, w + 2, w_next), cvt_type::ok);
        EXPECT_EQ(cvt.length(st, in, in + 2, 5), 2);
        const wchar_t* wn;
        char out[2];
        char* on;
        EXPECT_EQ(cvt.out(st, w, w + 2, wn, out, out + 2, on), cvt_type::ok);
        EXPECT_EQ(std::string(out, 2), "hi");
    }
    EXPECT_TRUE(destroyed);
}

TEST(codecvt_factories, other_character_types_leave_the_locale_alone)
{
    const std::locale base = std::locale::classic();
    bool destroyed = false;
    for (hl::char_type_mask t : {hl::chars_utf16, hl::chars_utf32, hl::chars_narrow | hl::chars_wide}) {
        // A locale compares equal to its copies, while one built by adding a facet has no name and
        // differs from its base. Equality therefore proves that no facet was installed.
        EXPECT_TRUE(util::create_utf8_codecvt(base, t) == base);
        EXPECT_TRUE(util::create_simple_codecvt(base, "KOI8-R", t) == base);
    }
    EXPECT_TRUE(util::create_codecvt(base, std::make_unique<guarded_converter>(&destroyed), 8) == base);
    // The factory took ownership through the unique_ptr, so the converter must be destroyed even
    // when no facet is made to hold it.
    EXPECT_TRUE(destroyed);
    // The narrow facets convert nothing.
    for (const std::locale& l : {util::create_utf8_codecvt(base, hl::chars_narrow),
                                 util::create_simple_codecvt(base, "KOI8-R", hl::chars_narrow),
                                 util::create_codecvt(base, util::create_utf8_converter(), hl::chars_narrow)}) {
        EXPECT_FALSE(l == base);
        // The outer parentheses keep the commas of the template arguments from being read as
        // separators of macro arguments.
        EXPECT_TRUE((std::use_facet<std::codecvt<char, char, std::mbstate_t>>(l).always_noconv()));
    }
    const std::locale wide = util::create_simple_codecvt(base, "ISO-8859-15", hl::chars_wide);
    // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, so a facet of
    // another class shows up as an ordinary test failure.
    EXPECT_NE(dynamic_cast<const util::simple_codecvt<wchar_t>*>(&std::use_facet<cvt_type>(wide)), nullptr);
    EXPECT_NE(dynamic_cast<const hl::generic_codecvt_base*>(&std::use_facet<cvt_type>(wide)), nullptr);
}

// NUL must pass through as an ordinary character in both directions, and a unit without a
// counterpart must stop the conversion just before it. Of the four input bytes, three are
// converted and in_next is left on 0xAE.
TEST(simple_codecvt, in_and_out_through_the_tables)
{
    const std::locale l = util::create_simple_codecvt(std::locale::classic(), "ISO-8859-7", hl::chars_wide);
    const cvt_type& cvt = std::use_facet<cvt_type>(l);
    std::mbstate_t st{};
    // 0xAE is not defined in ISO-8859-7.
    const std::string bytes = std::string("a\xe1", 2) + '\0' + "\xae";
    const char* in_next;
    wchar_t w[8];
    wchar_t* w_next;
    EXPECT_EQ(cvt.in(st, bytes.data(), bytes.data() + bytes.size(), in_next, w, w + 8, w_next), cvt_type::error);
    EXPECT_EQ(in_next, bytes.data() + 3);
    EXPECT_EQ(std::wstring(w, w_next), std::wstring(L"a\u03b1\0", 3));
    EXPECT_EQ(cvt.length(st, bytes.data(), bytes.data() + bytes.size(), 100), 3);
    EXPECT_EQ(cvt.length(st, bytes.data(), bytes.data() + bytes.size(), 2), 2);
    // The explicit length of 3 is needed because the constructor would otherwise stop at the
    // embedded NUL. U+0416 is a Cyrillic letter with no byte in this Greek charset, so two bytes
    // come out.
    const std::wstring chars(L"\u03b1\0\u0416", 3);
    const wchar_t* wn;
    char out[8];
    char* on;
    EXPECT_EQ(cvt.out(st, chars.data(), chars.data() + 3, wn, out, out + 8, on), cvt_type::error);
    EXPECT_EQ(wn, chars.data() + 2);
    EXPECT_EQ(std::string(out, on), std::string("\xe1\0", 2));
    EXPECT_EQ(cvt.max_length(), 1);
}

// Streams imbued with each kind of facet write what iconv writes for the
// same text and read it back.
namespace {

struct file_case {
    // Becomes part of the output file's name, so it must be unique among the cases and contain
    // only characters that a file name may have.
    const char* label;
    // The name handed to iconv for the reference bytes; it must mean the same encoding as the
    // facet that make installs.
    const char* charset;
    std::function<std::locale()> make;
    // May use only characters that the charset can encode, or neither the stream nor iconv gets
    // through it.
    std::wstring text;
};

void PrintTo(const file_case& c, std::ostream* os) { *os << c.label; }

// Each line ends with the length of the text before it, so lines differ and their lengths drift,
// which moves characters to changing offsets in the stream buffers. A piece of 3 characters gives
// lines ending in 0, 5 and 10, of 5, 5 and 6 characters.
std::wstring long_text(const std::wstring& piece)
{
    std::wstring s;
    // Long enough to cross the stream buffers many times, characters cut in
    // half at buffer edges included.
    while (s.size() < 40000)
        s += piece + std::to_wstring(s.size()) + L"\n";
    return s;
}

class file_round_trip : public ::testing::TestWithParam<file_case> {};

// Reads through a char stream in binary mode, so no wide facet takes part and the bytes arrive as
// stored. A file that cannot be opened gives an empty string, which then differs from the
// reference.
std::string read_bytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

} // namespace

TEST_P(file_round_trip, writes_iconv_bytes_and_reads_them_back)
{
    const file_case& c = GetParam();
    const std::string path = halyx_test::binary_path(std::string("round_trip_") + c.label + ".txt");
    const std::locale l = c.make();
    {
        std::wofstream out;
        // The facet is set before the file is opened, so no byte passes through the stream's
        // default conversion.
        out.imbue(l);
        out.open(path, std::ios::binary);
        out << c.text;
        // Some text may still be buffered here. It is written when the stream is destroyed at the
        // end of the block, which has to happen before read_bytes; a failure at that point shows
        // up as a difference in the bytes.
        ASSERT_TRUE(out.good());
    }
    const std::string bytes = read_bytes(path);
    // The wide text is handed over as UTF-32LE, which holds where wchar_t is 32 bits wide and
    // little-endian.
    const auto want = reference_convert<char>(c.charset, "UTF-32LE", c.text, conv::stop_on_invalid);
    ASSERT_TRUE(want.has_value());
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not tens of thousands
    // of characters.
    EXPECT_TRUE(bytes == *want) << "file differs from iconv, " << bytes.size() << " against " << want->size()
                                << " bytes";
    std::wifstream in;
    in.imbue(l);
    in.open(path, std::ios::binary);
    // The extra parentheses around the first argument stop the line from being parsed as a
    // function declaration.
    std::wstring back((std::istreambuf_iterator<wchar_t>(in)), std::istreambuf_iterator<wchar_t>());
    EXPECT_TRUE(back == c.text) << "read back " << back.size() << " of " << c.text.size() << " characters";
    std::remove(path.c_str());
}

// Each case pairs one factory with an iconv charset, and the same locale does the writing and the
// reading. UTF-8 appears twice, once with its own facet and once through a converter, while GBK
// and BIG5 come from the POSIX backend.
INSTANTIATE_TEST_SUITE_P(kinds, file_round_trip, ::testing::Values(
    file_case{"utf8_codecvt", "UTF-8",
              [] { return util::create_utf8_codecvt(std::locale::classic(), hl::chars_wide); },
              long_text(L"gr\u00fc\u00dfe \u20ac \u65e5\u672c \U0001F600 ")},
    file_case{"utf8_code_converter", "UTF-8",
              [] { return util::create_codecvt(std::locale::classic(), util::create_utf8_converter(),
                                               hl::chars_wide); },
              long_text(L"\u00e9\u20ac\U0001F600x")},
    file_case{"koi8r", "KOI8-R",
              [] { return util::create_simple_codecvt(std::locale::classic(), "KOI8-R", hl::chars_wide); },
              long_text(L"\u041f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440 ")},
    file_case{"iso885915", "ISO-8859-15",
              [] { return util::create_simple_codecvt(std::locale::classic(), "ISO-8859-15", hl::chars_wide); },
              long_text(L"\u20ac\u0160\u017d caf\u00e9 ")},
    file_case{"koi8u_code_converter", "KOI8-U",
              [] { return util::create_codecvt(std::locale::classic(), util::create_simple_converter("koi8-u"),
                                               hl::chars_wide); },
              long_text(L"\u0490\u0456\u0457 ")},
    file_case{"gbk", "GBK",
              [] { return hl::impl_posix::create_codecvt(std::locale::classic(), "GBK", hl::chars_wide); },
              long_text(L"\u4e2d\u6587\u5b57\u7b26 a\u6d4b\u8bd5\uff0c")},
    file_case{"big5", "BIG5",
              [] { return hl::impl_posix::create_codecvt(std::locale::classic(), "BIG5", hl::chars_wide); },
              long_text(L"\u4e2d\u6587\u6e2c\u8a66 ")}));

// The fast paths for ASCII runs and single-byte tables against the plain
// per-character loop (code_converter), at every run length and output room.
TEST(codecvt_fast_paths, agree_with_the_per_character_loop)
{
    const std::locale base = std::locale::classic();
    const struct {
        const char* label;
        // Two facets for one encoding: fast has the shortcuts under test, and plain supplies the
        // expected results.
        std::locale fast, plain;
        // In the UTF-8 row an invalid unit follows that character, 0xFF here and a lone surrogate
        // in wtail, so the larger rooms also reach the error path. The Latin-9 row does the same
        // in wtail with U+0416, which has no byte there.
        std::string tail;   // a non-ASCII character in the encoding
        std::wstring wtail; // the same character
    } pairs[] = {
        {"utf8", util::create_utf8_codecvt(base, hl::chars_wide),
         util::create_codecvt(base, util::create_utf8_converter(), hl::chars_wide), "\xc3\xa9\xff", L"\u00e9\xd800"},
        {"latin9", util::create_simple_codecvt(base, "ISO-8859-15", hl::chars_wide),
         util::create_codecvt(base, util::create_simple_converter("ISO-8859-15"), hl::chars_wide), "\xa4",
         L"\u20ac\u0416"},
    };
    for (const auto& p : pairs) {
        const cvt_type& fast = std::use_facet<cvt_type>(p.fast);
        const cvt_type& plain = std::use_facet<cvt_type>(p.plain);
        // Runs from 0 to 40 letters put the first non-ASCII character at every offset in that
        // range, so a shortcut that handles several characters at once has to stop at each place
        // inside its step.
        for (std::size_t run = 0; run <= 40; ++run) {
            std::string bytes;
            std::wstring chars;
            for (std::size_t i = 0; i < run; ++i) {
                bytes += static_cast<char>('a' + i % 26);
                chars += static_cast<wchar_t>('a' + i % 26);
            }
            // The letters after the tail would appear in the output if one facet skipped a bad
            // unit that the other stops at.
            bytes += p.tail + "xyz";
            chars += p.wtail + L"xyz";
            // One place too few, an exact fit, one more, and enough to pass the tail. The test for
            // zero prevents run - 1 from wrapping round to a huge unsigned value. In UTF-8 output,
            // run + 1 leaves one byte for a two-byte character, which must then not be started.
            for (std::size_t room : {run == 0 ? 0 : run - 1, run, run + 1, run + 8}) {
                SCOPED_TRACE(std::string(p.label) + " run " + std::to_string(run) + " room " + std::to_string(room));
                std::mbstate_t s1{}, s2{};
                // One element longer than the room passed to the facet. The whole buffers are
                // compared, so a facet that writes into the extra place, or beyond the end it
                // reports, differs from the other in a '?'.
                std::wstring w1(room + 1, L'?'), w2(room + 1, L'?');
                const char *f1, *f2;
                wchar_t *t1, *t2;
                EXPECT_EQ(fast.in(s1, bytes.data(), bytes.data() + bytes.size(), f1, &w1[0], &w1[0] + room, t1),
                          plain.in(s2, bytes.data(), bytes.data() + bytes.size(), f2, &w2[0], &w2[0] + room, t2));
                EXPECT_EQ(f1 - bytes.data(), f2 - bytes.data());
                EXPECT_EQ(w1, w2);
                EXPECT_EQ(t1 - &w1[0], t2 - &w2[0]);
                std::string b1(room + 1, '?'), b2(room + 1, '?');
                const wchar_t *g1, *g2;
                char *o1, *o2;
                // Goes on with the states left by in, one per facet, so neither facet can affect
                // the other's result.
                EXPECT_EQ(fast.out(s1, chars.data(), chars.data() + chars.size(), g1, &b1[0], &b1[0] + room, o1),
                          plain.out(s2, chars.data(), chars.data() + chars.size(), g2, &b2[0], &b2[0] + room, o2));
                EXPECT_EQ(g1 - chars.data(), g2 - chars.data());
                EXPECT_EQ(b1, b2);
                EXPECT_EQ(o1 - &b1[0], o2 - &b2[0]);
                // Here room is the limit in characters, and the result is a number of bytes.
                EXPECT_EQ(fast.length(s1, bytes.data(), bytes.data() + bytes.size(), room),
                          plain.length(s2, bytes.data(), bytes.data() + bytes.size(), room));
            }
        }
    }
}

namespace {

// Single-byte output in blocks: letters and ASCII with one unit that has no
// byte at every position and at every offset from a block's start, against
// the per-character loop; nothing may be written past the unit that stops
// the conversion. CP1251's letters and Latin-1's upper half are runs of
// consecutive code points, converted without a table; KOI8-R has none.
struct single_byte_blocks_case {
    const char* encoding;
    // Every character needs a byte in the encoding, so that the unit put in by the test is the one
    // that stops the conversion. It must also be longer than the largest offset, 15.
    std::wstring text;
    std::vector<wchar_t> missing; // no byte in the encoding
};

TEST(codecvt_fast_paths, single_byte_blocks_stop_where_the_plain_loop_stops)
{
    const std::wstring cyrillic = L"\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440! ok \u0451\u0401 "
                                  L"\u0434\u0430\u043d\u043d\u044b\u0435 \u0444\u0430\u0439\u043b\u0430 "
                                  L"\u0410\u042f\u044f\u0430 --help 42 ";
    // Cut down to its low byte this would be 0x41, the letter 'A', and as a signed 32-bit value it
    // is negative. A shortcut that narrows too early or compares as signed would accept it.
    const wchar_t beyond = static_cast<wchar_t>(0x80000041u);
    const single_byte_blocks_case cases[] = {
        // The blocks of letters below U+0800 take another table than those
        // with punctuation above it.
        {"KOI8-R", cyrillic, {L'\u20ac', L'\u00e9', L'\u07ff', L'\u0800', beyond}},
        // Just outside the run on either side, and a value a signed
        // comparison would take for ASCII.
        {"CP1251", cyrillic, {L'\u00e9', L'\u0450', L'\u0400', L'\u0800', beyond, static_cast<wchar_t>(-1)}},
        {"ISO-8859-1", L"Gr\u00f6\u00dfe, \u00fcber \u00c4rger! ok \u00e9\u00ff\u0080 Stra\u00dfe --help 42 ",
         {L'\u0100', L'\u20ac', beyond, static_cast<wchar_t>(-1)}},
    };
    const std::locale base = std::locale::classic();
    for (const single_byte_blocks_case& c : cases) {
        const std::locale fast_loc = util::create_simple_codecvt(base, c.encoding, hl::chars_wide);
        const std::locale plain_loc =
            util::create_codecvt(base, util::create_simple_converter(c.encoding), hl::chars_wide);
        const cvt_type& fast = std::use_facet<cvt_type>(fast_loc);
        const cvt_type& plain = std::use_facet<cvt_type>(plain_loc);
        for (wchar_t missing : c.missing) {
            // Dropping 0 to 15 leading characters shifts the text against the start of a block, so
            // the same letters are met at different places within it.
            for (std::size_t offset = 0; offset < 16; ++offset) {
                // Starts at offset because earlier positions are erased below. The last value, the
                // text's size, replaces nothing, so the whole remaining text has to convert.
                for (std::size_t bad = offset; bad <= c.text.size(); ++bad) {
                    std::wstring chars = c.text;
                    if (bad < chars.size())
                        chars[bad] = missing;
                    // Erased after the replacement, so bad counts from the start of the full text:
                    // with offset 3 and bad 10, the unit ends up at index 7.
                    chars.erase(0, offset);
                    SCOPED_TRACE(std::string(c.encoding) + ": unencodable " + std::to_string(unsigned(missing)) +
                                 " at " + std::to_string(bad) + " from " + std::to_string(offset));
                    std::mbstate_t s1{}, s2{};
                    // One byte per character is enough here, so lack of room cannot end the
                    // conversion. The '?' filling shows whether a block was stored beyond the
                    // stopping point.
                    std::string b1(chars.size() + 1, '?'), b2(chars.size() + 1, '?');
                    const wchar_t *g1, *g2;
                    char *o1, *o2;
                    // ASSERT leaves the test at the first mismatch, since one error in a shortcut
                    // could otherwise repeat over thousands of combinations; the trace above names
                    // the one that failed.
                    ASSERT_EQ(
                        fast.out(s1, chars.data(), chars.data() + chars.size(), g1, &b1[0], &b1[0] + chars.size(), o1),
                        plain.out(s2, chars.data(), chars.data() + chars.size(), g2, &b2[0], &b2[0] + chars.size(),
                                  o2));
                    ASSERT_EQ(g1 - chars.data(), g2 - chars.data());
                    ASSERT_EQ(b1, b2);
                    ASSERT_EQ(o1 - &b1[0], o2 - &b2[0]);
                }
            }
        }
    }
}

} // namespace
