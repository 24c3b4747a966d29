// Case conversion through converter<CharType> of generated locales.
#include "test_locales.hpp"

#include <halyx/locale/conversion.hpp>
#include <halyx/locale/generator.hpp>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace hl = halyx::locale;
using how = hl::converter_base::conversion_type;

namespace {

std::locale convert_locale(const std::string& name)
{
    hl::generator gen;
    gen.categories(hl::cat_convert);
    return gen(name);
}

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

struct narrow_case {
    const char* locale;
    how kind;
    std::string in;
    std::string out;
};

void PrintTo(const narrow_case& c, std::ostream* os)
{
    *os << c.locale << " kind " << static_cast<int>(c.kind) << " of \"" << c.in << "\"";
}

class posix_convert_narrow : public ::testing::TestWithParam<narrow_case> {};

TEST_P(posix_convert_narrow, maps_each_character_to_one)
{
    const narrow_case& c = GetParam();
    HALYX_REQUIRE_LOCALE(c.locale);
    const std::locale cv_locale = convert_locale(c.locale);
    const auto& cv = std::use_facet<hl::converter<char>>(cv_locale);
    EXPECT_EQ(cv.convert(c.kind, c.in.data(), c.in.data() + c.in.size()), c.out);
}

INSTANTIATE_TEST_SUITE_P(
    cases, posix_convert_narrow,
    ::testing::Values(
        // UTF-8: é (two bytes) becomes É (two bytes); ß has no one-letter capital and stays.
        narrow_case{"de_DE.UTF-8", how::to_upper_case, "caf\xc3\xa9 stra\xc3\x9f" "e", "CAF\xc3\x89 STRA\xc3\x9f" "E"},
        narrow_case{"de_DE.UTF-8", how::to_lower_case, "\xc3\x84PFEL \xc3\x89T\xc3\x89", "\xc3\xa4pfel \xc3\xa9t\xc3\xa9"},
        narrow_case{"de_DE.UTF-8", how::to_lower_case_alt, "\xc3\x96L", "\xc3\xb6l"},
        narrow_case{"ru_RU.UTF-8", how::to_upper_case, "\xd0\xbc\xd0\xb8\xd1\x80", "\xd0\x9c\xd0\x98\xd0\xa0"},
        // Mappings that change the UTF-8 length: \u0250 (2 bytes) and \u2c6f (3 bytes).
        narrow_case{"de_DE.UTF-8", how::to_upper_case, std::string(40, 'x') + repeat("\xc9\x90", 20),
                    std::string(40, 'X') + repeat("\xe2\xb1\xaf", 20)},
        narrow_case{"de_DE.UTF-8", how::to_lower_case, repeat("\xe2\xb1\xaf", 20), repeat("\xc9\x90", 20)},
        // Invalid UTF-8 is dropped by a case mapping, kept by a pass-through.
        narrow_case{"de_DE.UTF-8", how::to_upper_case, "a\xff" "b\xc3", "AB"},
        narrow_case{"de_DE.UTF-8", how::normalization, "a\xff\xc3\xa9", "a\xff\xc3\xa9"},
        narrow_case{"de_DE.UTF-8", how::to_title_case, "abc", "abc"},
        // Single-byte code sets: é is E9 and becomes C9; ß (DF) stays.
        narrow_case{"de_DE.ISO-8859-1", how::to_upper_case, "caf\xe9 stra\xdf" "e", "CAF\xc9 STRA\xdf" "E"},
        narrow_case{"de_DE.ISO-8859-1", how::to_lower_case, "\xc4PFEL", "\xe4pfel"},
        narrow_case{"de_DE.ISO-8859-1", how::to_title_case, "caf\xe9", "caf\xe9"},
        // KOI8-R: мир is CD C9 D2, МИР is ED E9 F2.
        narrow_case{"ru_RU.KOI8-R", how::to_upper_case, "\xcd\xc9\xd2", "\xed\xe9\xf2"},
        narrow_case{"ru_RU.KOI8-R", how::to_lower_case, "\xed\xe9\xf2 OK", "\xcd\xc9\xd2 ok"},
        // ASCII follows the C rules even in Turkish: i becomes I, not a dotted capital.
        narrow_case{"tr_TR.UTF-8", how::to_upper_case, "istanbul \xc4\xb1", "ISTANBUL I"},
        narrow_case{"tr_TR.UTF-8", how::to_lower_case, "I\xc4\xb0", "ii"}));

struct wide_case {
    const char* locale;
    how kind;
    std::wstring in;
    std::wstring out;
};

void PrintTo(const wide_case& c, std::ostream* os)
{
    *os << c.locale << " kind " << static_cast<int>(c.kind) << " of " << c.in.size() << " characters";
}

class posix_convert_wide : public ::testing::TestWithParam<wide_case> {};

TEST_P(posix_convert_wide, maps_each_code_point_to_one)
{
    const wide_case& c = GetParam();
    HALYX_REQUIRE_LOCALE(c.locale);
    const std::locale cv_locale = convert_locale(c.locale);
    const auto& cv = std::use_facet<hl::converter<wchar_t>>(cv_locale);
    EXPECT_EQ(cv.convert(c.kind, c.in.data(), c.in.data() + c.in.size()), c.out);
}

INSTANTIATE_TEST_SUITE_P(
    cases, posix_convert_wide,
    ::testing::Values(wide_case{"de_DE.UTF-8", how::to_upper_case, L"caf\u00e9 stra\u00dfe", L"CAF\u00c9 STRA\u00dfE"},
                      wide_case{"de_DE.UTF-8", how::to_lower_case, L"\u00c4PFEL", L"\u00e4pfel"},
                      // The wide mapping is by code point, whatever the narrow code set.
                      wide_case{"ru_RU.KOI8-R", how::to_upper_case, L"\u043c\u0438\u0440", L"\u041c\u0418\u0420"},
                      wide_case{"de_DE.ISO-8859-1", how::to_upper_case, L"\u00e9\u0144", L"\u00c9\u0143"},
                      wide_case{"tr_TR.UTF-8", how::to_upper_case, L"i\u0131", L"I" L"I"},
                      wide_case{"de_DE.UTF-8", how::normalization, L"\u00e9", L"\u00e9"},
                      wide_case{"de_DE.UTF-8", how::to_title_case, L"abc", L"abc"}));

TEST(posix_convert, code_set_spellings_that_select_utf8)
{
    HALYX_REQUIRE_LOCALE("de_DE.utf8");
    // Whatever the name's spelling, the C library reports the code set as UTF-8.
    for (const char* name : {"de_DE.utf8", "de_DE.UTF-8", "de_DE.Utf-8"}) {
        const std::locale cv_locale = convert_locale(name);
        const auto& cv = std::use_facet<hl::converter<char>>(cv_locale);
        const std::string e = "\xc3\xa9";
        EXPECT_EQ(cv.convert(how::to_upper_case, e.data(), e.data() + e.size()), "\xc3\x89") << name;
    }
}

} // namespace
