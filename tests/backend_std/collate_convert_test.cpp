/*
 * Checks the std backend's factories for collation, case conversion and wide character conversion.
 * Each takes a base locale, a locale name, a character type mask and a UTF-8 mode and returns a
 * locale; the tests pull a facet out of it and compare the results with known texts. The base is
 * the classic locale throughout, so a difference from it comes from the factory.
 */
#include "backend_std/codecvt.hpp"
#include "backend_std/collate.hpp"
#include "backend_std/convert.hpp"
#include "test_locales.hpp"

#include <halyx/locale/conversion.hpp>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace hl = halyx::locale;
namespace is = halyx::locale::impl_std;
using is::utf8_support;

namespace {

const std::locale classic = std::locale::classic();

// The caller has to give the character type, since a string literal does not deduce as
// std::basic_string. The whole range is passed, so embedded null characters take part in the
// comparison.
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
    // Byte order would say the opposite: the first byte here is 0xC3, above 'b' at 0x62. A
    // negative result therefore shows that the locale's rules are in use.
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
    // The length is given because construction from a plain literal would stop at the leading
    // null. The second bytes, 0xE5 and 0xFB, are not complete UTF-8 sequences on their own.
    const std::string a("\0\xe5", 2), b("\0\xfb", 2);
    // Equal keys are the precondition of the hash check, hence ASSERT: with different keys the
    // hashes would be free to differ.
    ASSERT_EQ(f.transform(a.data(), a.data() + 2), f.transform(b.data(), b.data() + 2));
    EXPECT_EQ(f.hash(a.data(), a.data() + 2), f.hash(b.data(), b.data() + 2));
}

TEST(std_factories, other_character_types_return_the_base)
{
    // Collation and codecvt facets exist in the classic locale already, so has_facet could not
    // show that nothing was added. Equality can, because a locale given a new facet has no name
    // and no longer equals its base. The converter is not a standard facet, so its absence can be
    // asked for directly.
    for (hl::char_type_mask type : {hl::chars_utf16, hl::chars_utf32, 0u}) {
        for (utf8_support mode : {utf8_support::not_utf8, utf8_support::utf8_wide_assisted}) {
            EXPECT_FALSE(std::has_facet<hl::converter<char>>(is::create_convert(classic, "C", type, mode)));
            EXPECT_FALSE(std::has_facet<hl::converter<wchar_t>>(is::create_convert(classic, "C", type, mode)));
            EXPECT_TRUE(is::create_collate(classic, "C", type, mode) == classic);
            EXPECT_TRUE(is::create_codecvt(classic, "C", type, mode) == classic);
        }
    }
}

const auto utf8 = utf8_support::utf8_wide_assisted;
const auto bytes = utf8_support::not_utf8;
const auto up = hl::converter_base::to_upper_case;

TEST(std_converter, the_mode_decides_for_utf8)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale u = is::create_convert(classic, "de_DE.UTF-8", hl::chars_narrow, utf8);
    EXPECT_EQ(convert<char>(u, up, "\xC3\xA4"), "\xC3\x84");
    // Byte-wise over UTF-8 cannot change two-byte letters.
    const std::locale b = is::create_convert(classic, "de_DE.UTF-8", hl::chars_narrow, bytes);
    EXPECT_EQ(convert<char>(b, up, "\xC3\xA4"), "\xC3\xA4");
    // "C" maps ASCII only.
    const std::locale c = is::create_convert(classic, "C", hl::chars_narrow, bytes);
    EXPECT_EQ(convert<char>(c, up, "abc \xC3\xA9"), "ABC \xC3\xA9");
    const std::locale wc = is::create_convert(classic, "C", hl::chars_wide, bytes);
    EXPECT_EQ(convert<wchar_t>(wc, up, L"a\u00E4"), L"A\u00E4");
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
    // The first literal is split after \xA4 because a hex escape swallows following hex digits,
    // and b is one. Its six bytes become three wide characters, as do the three bytes of the
    // second row.
    for (const row& r : {row{"de_DE.UTF-8", "\xC3\xA4" "b\xE2\x82\xAC", L"\u00E4b\u20AC"},
                         row{"ru_RU.KOI8-R", "\xCD\xC9\xD2", L"\u043C\u0438\u0440"}}) {
        SCOPED_TRACE(r.name);
        // The mode is utf8 for the KOI8-R row too, yet its bytes are expected to be read as
        // KOI8-R: the locale name decides the encoding here.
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
