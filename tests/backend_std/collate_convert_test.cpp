#include "backend_std/codecvt.hpp"
#include "backend_std/collate.hpp"
#include "backend_std/convert.hpp"
#include "backend_std/std_converter.hpp"
#include "backend_std/utf8_converter.hpp"
#include "test_locales.hpp"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace hl = halyx::locale;
namespace is = halyx::locale::impl_std;
using is::utf8_support;

namespace {

const std::locale classic = std::locale::classic();

template<typename CharType>
int compare(const std::locale& l, const std::basic_string<CharType>& a, const std::basic_string<CharType>& b)
{
    return std::use_facet<std::collate<CharType>>(l).compare(a.data(), a.data() + a.size(), b.data(),
                                                             b.data() + b.size());
}

template<typename CharType>
std::basic_string<CharType> convert(const std::locale& l, hl::converter_base::conversion_type how,
                                    const std::basic_string<CharType>& s)
{
    return std::use_facet<hl::converter<CharType>>(l).convert(how, s.data(), s.data() + s.size());
}

TEST(std_collate, follows_the_named_locale_for_both_character_types)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    HALYX_REQUIRE_LOCALE("de_DE.ISO-8859-1");
    // German orders a-umlaut with a, before b; the C locale orders by code.
    const std::locale de = is::create_collate(classic, "de_DE.UTF-8", hl::chars_narrow, utf8_support::utf8_wide_assisted);
    EXPECT_LT(compare<char>(de, "\xC3\xA4pfel", "birne"), 0);
    EXPECT_GT(compare<char>(de, "birne", "\xC3\xA4pfel"), 0);
    EXPECT_EQ(compare<char>(de, "birne", "birne"), 0);
    const std::locale wde = is::create_collate(classic, "de_DE.UTF-8", hl::chars_wide, utf8_support::utf8_wide_assisted);
    EXPECT_LT(compare<wchar_t>(wde, L"\u00E4pfel", L"birne"), 0);
    const std::locale latin1 = is::create_collate(classic, "de_DE.ISO-8859-1", hl::chars_narrow, utf8_support::not_utf8);
    EXPECT_LT(compare<char>(latin1, "\xE4pfel", "birne"), 0);
    const std::locale c = is::create_collate(classic, "C", hl::chars_narrow, utf8_support::not_utf8);
    EXPECT_GT(compare<char>(c, "\xC3\xA4pfel", "birne"), 0);
    // The key orders as compare does.
    const auto& f = std::use_facet<std::collate<char>>(de);
    const std::string a = "\xC3\xA4pfel", b = "birne";
    EXPECT_LT(f.transform(a.data(), a.data() + a.size()), f.transform(b.data(), b.data() + b.size()));
}

TEST(std_collate, texts_with_the_same_key_hash_alike)
{
    HALYX_REQUIRE_LOCALE("sv_SE.UTF-8");
    // libstdc++'s own hash reads the bytes, which differ here.
    const std::locale sv = is::create_collate(classic, "sv_SE.UTF-8", hl::chars_narrow, utf8_support::utf8_wide_assisted);
    const auto& f = std::use_facet<std::collate<char>>(sv);
    const std::string a("\0\xe5", 2), b("\0\xfb", 2);
    ASSERT_EQ(f.transform(a.data(), a.data() + 2), f.transform(b.data(), b.data() + 2));
    EXPECT_EQ(f.hash(a.data(), a.data() + 2), f.hash(b.data(), b.data() + 2));
}

TEST(std_factories, other_character_types_return_the_base)
{
    for (hl::char_type_mask type : {hl::chars_utf16, hl::chars_utf32, 0u}) {
        for (utf8_support mode : {utf8_support::not_utf8, utf8_support::utf8_wide_assisted}) {
            EXPECT_FALSE(std::has_facet<hl::converter<char>>(is::create_convert(classic, "C", type, mode)));
            EXPECT_FALSE(std::has_facet<hl::converter<wchar_t>>(is::create_convert(classic, "C", type, mode)));
            EXPECT_TRUE(is::create_collate(classic, "C", type, mode) == classic);
            EXPECT_TRUE(is::create_codecvt(classic, "C", type, mode) == classic);
        }
    }
}

struct case_case {
    const char* locale;
    utf8_support mode;
    hl::converter_base::conversion_type how;
    std::string in;
    std::string out;
};

void PrintTo(const case_case& c, std::ostream* os)
{
    *os << c.locale << " how=" << c.how << " \"" << c.in << '"';
}

class narrow_case : public ::testing::TestWithParam<case_case> {};

TEST_P(narrow_case, converts)
{
    const case_case& c = GetParam();
    HALYX_REQUIRE_LOCALE(c.locale);
    const std::locale l = is::create_convert(classic, c.locale, hl::chars_narrow, c.mode);
    EXPECT_EQ(convert<char>(l, c.how, c.in), c.out);
}

const auto utf8 = utf8_support::utf8_wide_assisted;
const auto bytes = utf8_support::not_utf8;
const auto up = hl::converter_base::to_upper_case;
const auto low = hl::converter_base::to_lower_case;
const auto low_alt = hl::converter_base::to_lower_case_alt;

INSTANTIATE_TEST_SUITE_P(
    std_converter, narrow_case,
    ::testing::Values(
        // Through wide characters: two-byte letters change case, one to one (no SS for sharp s).
        case_case{"de_DE.UTF-8", utf8, up, "stra\xC3\x9F" "e \xC3\xA4\xC3\xB6\xC3\xBC \xC3\xA9", "STRA\xC3\x9F" "E \xC3\x84\xC3\x96\xC3\x9C \xC3\x89"},
        case_case{"de_DE.UTF-8", utf8, low, "\xC3\x84PFEL", "\xC3\xA4pfel"},
        case_case{"de_DE.UTF-8", utf8, low_alt, "\xC3\x84PFEL", "\xC3\xA4pfel"},
        case_case{"ru_RU.UTF-8", utf8, up, "\xD0\xBC\xD0\xB8\xD1\x80", "\xD0\x9C\xD0\x98\xD0\xA0"},
        // Upper case changes the UTF-8 length (dotless i, 2 bytes, gives I, 1 byte).
        case_case{"tr_TR.UTF-8", utf8, up, "\xC4\xB1i", "I\xC4\xB0"},
        // Invalid bytes are dropped, also a sequence cut off at the end.
        case_case{"de_DE.UTF-8", utf8, up, "a\xFF" "b\xC3", "AB"},
        // Values other than the three case conversions return the input untouched.
        case_case{"de_DE.UTF-8", utf8, hl::converter_base::normalization, "a\xFF" "b", "a\xFF" "b"},
        case_case{"de_DE.UTF-8", utf8, hl::converter_base::to_title_case, "abc", "abc"},
        case_case{"de_DE.UTF-8", utf8, up, "", ""},
        // Byte-wise in a single-byte locale.
        case_case{"de_DE.ISO-8859-1", bytes, up, "\xE9t\xE9", "\xC9T\xC9"},
        case_case{"de_DE.ISO-8859-1", bytes, low, "\xC4" "B", "\xE4" "b"},
        case_case{"de_DE.ISO-8859-1", bytes, hl::converter_base::to_title_case, "ab", "ab"},
        case_case{"de_DE.ISO-8859-1", bytes, up, "", ""},
        // "C" maps ASCII only.
        case_case{"C", bytes, up, "abc \xC3\xA9", "ABC \xC3\xA9"}));

TEST(std_converter, picks_the_converter_by_mode)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale u = is::create_convert(classic, "de_DE.UTF-8", hl::chars_narrow, utf8);
    EXPECT_NE(dynamic_cast<const is::utf8_converter*>(&std::use_facet<hl::converter<char>>(u)), nullptr);
    const std::locale b = is::create_convert(classic, "de_DE.UTF-8", hl::chars_narrow, bytes);
    EXPECT_NE(dynamic_cast<const is::std_converter<char>*>(&std::use_facet<hl::converter<char>>(b)), nullptr);
    // Byte-wise over UTF-8 cannot change two-byte letters.
    EXPECT_EQ(convert<char>(b, up, "\xC3\xA4"), "\xC3\xA4");
}

TEST(std_converter, wide_text_through_the_wide_ctype)
{
    HALYX_REQUIRE_LOCALE("tr_TR.UTF-8");
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale de = is::create_convert(classic, "de_DE.UTF-8", hl::chars_wide, utf8);
    EXPECT_EQ(convert<wchar_t>(de, up, L"stra\u00DFe \u00E4"), L"STRA\u00DFE \u00C4");
    EXPECT_EQ(convert<wchar_t>(de, low, L"\u00C4B"), L"\u00E4b");
    EXPECT_EQ(convert<wchar_t>(de, hl::converter_base::normalization, L"aB"), L"aB");
    EXPECT_EQ(convert<wchar_t>(de, up, L""), L"");
    const std::locale tr = is::create_convert(classic, "tr_TR.UTF-8", hl::chars_wide, utf8);
    EXPECT_EQ(convert<wchar_t>(tr, up, L"i"), L"\u0130");
    const std::locale c = is::create_convert(classic, "C", hl::chars_wide, bytes);
    EXPECT_EQ(convert<wchar_t>(c, up, L"a\u00E4"), L"A\u00E4");
}

TEST(std_codecvt, wide_conversion_of_the_named_locale)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    HALYX_REQUIRE_LOCALE("ru_RU.KOI8-R");
    using cvt = std::codecvt<wchar_t, char, std::mbstate_t>;
    struct row {
        const char* name;
        std::string narrow;
        std::wstring wide;
    };
    for (const row& r : {row{"de_DE.UTF-8", "\xC3\xA4" "b\xE2\x82\xAC", L"\u00E4b\u20AC"},
                         row{"ru_RU.KOI8-R", "\xCD\xC9\xD2", L"\u043C\u0438\u0440"}}) {
        SCOPED_TRACE(r.name);
        const std::locale l = is::create_codecvt(classic, r.name, hl::chars_wide, utf8);
        const cvt& f = std::use_facet<cvt>(l);
        std::mbstate_t state{};
        wchar_t out[16];
        const char* from_next = nullptr;
        wchar_t* to_next = nullptr;
        ASSERT_EQ(f.in(state, r.narrow.data(), r.narrow.data() + r.narrow.size(), from_next, out, out + 16, to_next),
                  cvt::ok);
        EXPECT_EQ(std::wstring(out, to_next), r.wide);
    }
    const std::locale n = is::create_codecvt(classic, "de_DE.UTF-8", hl::chars_narrow, utf8);
    EXPECT_TRUE((std::use_facet<std::codecvt<char, char, std::mbstate_t>>(n).always_noconv()));
}

} // namespace
