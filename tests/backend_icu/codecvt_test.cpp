/*
 * Tests the codecvt facet between wide and narrow text in locales from the ICU backend. Whole
 * strings are passed through the facet in both directions and compared with the library's
 * conversion functions. Other tests check which facet type serves which encoding, that encodings
 * with shift states are refused, and that an error still leaves the text converted before it.
 */
#include "backend_icu/uconv_converter.hpp"
#include "encodings/simple_codecvt.hpp"
#include "encodings/utf8_codecvt.hpp"
#include "icu_oracle.hpp"
#include "test_locales.hpp"

#include <halyx/locale/encoding.hpp>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace hl = halyx::locale;
namespace hi = halyx::locale::impl_icu;
using wide_codecvt = std::codecvt<wchar_t, char, std::mbstate_t>;

namespace {

// Whole-buffer conversions through a codecvt facet; false on error.
bool to_narrow(const wide_codecvt& cvt, const std::wstring& in, std::string& out)
{
    std::mbstate_t st{};
    // With max_length bytes for each character the output cannot run out of room, so a result
    // other than ok must come from the text itself.
    out.assign(in.size() * static_cast<std::size_t>(cvt.max_length()) + 1, '\0');
    const wchar_t* from_next = nullptr;
    char* to_next = nullptr;
    const auto r = cvt.out(st, in.data(), in.data() + in.size(), from_next, &out[0], &out[0] + out.size(), to_next);
    // The string is cut to what was written even after an error, so a caller can check how far the
    // conversion got.
    out.resize(static_cast<std::size_t>(to_next - out.data()));
    return r == std::codecvt_base::ok;
}

bool to_wide(const wide_codecvt& cvt, const std::string& in, std::wstring& out)
{
    std::mbstate_t st{};
    // A byte yields at most one wide character in the encodings used here, so the input's size is
    // enough.
    out.assign(in.size() + 1, L'\0');
    const char* from_next = nullptr;
    wchar_t* to_next = nullptr;
    const auto r = cvt.in(st, in.data(), in.data() + in.size(), from_next, &out[0], &out[0] + out.size(), to_next);
    out.resize(static_cast<std::size_t>(to_next - out.data()));
    // A partial result counts as failure too, so input that ends inside a character returns false.
    return r == std::codecvt_base::ok;
}

TEST(icu_codecvt, multibyte_encodings_convert_as_iconv_does)
{
    struct row {
        const char* locale;
        const char* encoding;
        const wchar_t* text;
    };
    const row rows[] = {
        {"zh_CN.GB18030", "GB18030", L"\u4e2d\u6587 \u20ac \U0001F600 \u00e9"},
        {"zh_CN.GBK", "GBK", L"\u4e2d\u6587 abc"},
        {"ja_JP.EUC-JP", "EUC-JP", L"\u65e5\u672c\u8a9e \uff71 \u4e02"},
        {"ko_KR.EUC-KR", "EUC-KR", L"\ud55c\uad6d\uc5b4"},
        {"zh_TW.BIG5", "BIG5", L"\u4e2d\u6587"},
    };
    for (const row& r : rows) {
        const std::locale l = icu_test::icu_locale(r.locale);
        const auto& cvt = std::use_facet<wide_codecvt>(l);
        std::string narrow;
        ASSERT_TRUE(to_narrow(cvt, r.text, narrow)) << r.locale;
        EXPECT_EQ(narrow, hl::conv::from_utf<wchar_t>(r.text, r.encoding, hl::conv::stop_on_invalid)) << r.locale;
        std::wstring back;
        ASSERT_TRUE(to_wide(cvt, narrow, back)) << r.locale;
        EXPECT_EQ(back, r.text) << r.locale;
        // A lead byte at the end waits for more input; an invalid one is an error.
        std::mbstate_t st{};
        // Each row starts with a character that takes more than one byte, so its first byte alone
        // is incomplete. The result must be partial and not error, or a stream would fail whenever
        // a character is split between two reads.
        const std::string lead = narrow.substr(0, 1);
        wchar_t w[4];
        const char* from_next = nullptr;
        wchar_t* to_next = nullptr;
        EXPECT_EQ(cvt.in(st, lead.data(), lead.data() + 1, from_next, w, w + 4, to_next), std::codecvt_base::partial)
            << r.locale;
    }
}

TEST(icu_codecvt, the_librarys_own_facets_serve_utf8_and_single_byte_encodings)
{
    const std::locale utf8 = icu_test::icu_locale("en_US.UTF-8");
    // Both kinds of facet convert correctly, so only the dynamic type shows which one was
    // installed.
    EXPECT_NE(dynamic_cast<const hl::utf8_codecvt<wchar_t>*>(&std::use_facet<wide_codecvt>(utf8)), nullptr);
    HALYX_REQUIRE_LOCALE("ru_RU.KOI8-R");
    const std::locale koi8 = icu_test::icu_locale("ru_RU.KOI8-R");
    EXPECT_NE(dynamic_cast<const hl::util::simple_codecvt<wchar_t>*>(&std::use_facet<wide_codecvt>(koi8)), nullptr);
}

TEST(icu_codecvt, stateful_encodings_are_refused)
{
    // In these encodings the meaning of a byte depends on escape or shift sequences before it, so
    // a character cannot be converted on its own.
    for (const char* enc : {"ISO-2022-JP", "UTF-7", "HZ"})
        EXPECT_THROW(hi::uconv_converter{enc}, hl::conv::invalid_charset_error) << enc;
    // Such a locale falls back to ASCII.
    const std::locale l = icu_test::icu_locale("ja_JP.ISO-2022-JP");
    std::string narrow;
    EXPECT_TRUE(to_narrow(std::use_facet<wide_codecvt>(l), L"abc", narrow));
    EXPECT_FALSE(to_narrow(std::use_facet<wide_codecvt>(l), L"\u65e5", narrow));
}

TEST(icu_codecvt, unencodable_and_invalid_characters_are_errors)
{
    const std::locale l = icu_test::icu_locale("ja_JP.EUC-JP");
    const auto& cvt = std::use_facet<wide_codecvt>(l);
    std::string narrow;
    EXPECT_FALSE(to_narrow(cvt, L"a\u0e01", narrow)) << "Thai is not in EUC-JP";
    // The letter before the failing character has been written and is kept.
    EXPECT_EQ(narrow, "a");
    std::wstring wide;
    EXPECT_FALSE(to_wide(cvt, "a\xa4" "b", wide));
    // 0xa4 opens a two-byte character that b cannot complete, so the conversion stops after the
    // first letter.
    EXPECT_EQ(wide, L"a");
}

} // namespace
