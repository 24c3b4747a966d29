/*
 * Checks the case conversion and collation helpers against generated German locales, in narrow and
 * wide strings, with the classic locale as the contrast. The conversion tests compare whole
 * strings in UTF-8 and Latin-1. The collation tests first sort with comparator, then hold compare,
 * sort_key and hash against each other over pairs of words, so a change to one of the three has to
 * keep the others in step.
 */
#include "test_locales.hpp"

#include <halyx/locale/collator.hpp>
#include <halyx/locale/conversion.hpp>
#include <halyx/locale/generator.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace hl = halyx::locale;

namespace {

std::locale generated(const std::string& name)
{
    hl::generator gen;
    return gen(name);
}

TEST(case_helpers, convert_whole_strings_in_the_locale)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    HALYX_REQUIRE_LOCALE("de_DE.ISO-8859-1");
    const std::locale utf8 = generated("de_DE.UTF-8"), latin1 = generated("de_DE.ISO-8859-1");
    // The rows refer to the two locales above, which outlive the array. The sharp s has no single
    // uppercase letter here and stays as it is, and for these texts folding gives the same result
    // as lowercasing.
    const struct {
        const std::locale& loc;
        std::string text, upper, lower;
    } cases[] = {
        {utf8, "Grüße aus Köln", "GRÜßE AUS KÖLN", "grüße aus köln"},
        {utf8, "ÉTÉ Ωμέγα", "ÉTÉ ΩΜΈΓΑ", "été ωμέγα"},
        {latin1, "Gr\xfc\xdf" "e \xc9t\xe9", "GR\xdc\xdf" "E \xc9T\xc9", "gr\xfc\xdf" "e \xe9t\xe9"},
        {utf8, "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hl::to_upper(c.text, c.loc), c.upper);
        EXPECT_EQ(hl::to_lower(c.text, c.loc), c.lower);
        EXPECT_EQ(hl::fold_case(c.text, c.loc), c.lower);
        EXPECT_EQ(hl::to_upper(c.text.c_str(), c.loc), c.upper);
    }
    EXPECT_EQ(hl::to_upper(std::wstring(L"stra\u00dfe \u00e9t\u00e9"), utf8), L"STRA\u00dfE \u00c9T\u00c9");
    EXPECT_EQ(hl::to_lower(L"\u00c4RGER", utf8), L"\u00e4rger");
}

TEST(case_helpers, a_plain_standard_locale_has_no_converter)
{
    // The conversion needs a facet that only a generated locale carries; without it the call
    // throws instead of returning the text unchanged.
    EXPECT_THROW(hl::to_upper(std::string("x"), std::locale::classic()), std::bad_cast);
}

TEST(collation_helpers, sort_german_words_by_the_locale_not_by_bytes)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale de = generated("de_DE.UTF-8");
    std::vector<std::string> words{"Zürich", "Äpfel", "Bär", "apfel", "Zoo", "Öl", "Ofen"};
    std::sort(words.begin(), words.end(), hl::comparator<char>(de));
    // By bytes, Äpfel and Öl would come last, since their first byte c3 is greater than that of
    // any ASCII letter, and apfel would follow Zoo.
    EXPECT_EQ(words, (std::vector<std::string>{"apfel", "Äpfel", "Bär", "Ofen", "Öl", "Zoo", "Zürich"}));

    // The comparator holds a locale, so the map must be given one built from de rather than make
    // its own.
    std::map<std::string, int, hl::comparator<char>> m{hl::comparator<char>(de)};
    m["Öl"] = 1;
    m["Zoo"] = 2;
    m["Ofen"] = 3;
    EXPECT_EQ(m.begin()->first, "Ofen");

    std::vector<std::wstring> wide{L"Z\u00fcrich", L"\u00c4pfel", L"Bar"};
    std::sort(wide.begin(), wide.end(), hl::comparator<wchar_t>(de));
    EXPECT_EQ(wide, (std::vector<std::wstring>{L"\u00c4pfel", L"Bar", L"Z\u00fcrich"}));
}

TEST(collation_helpers, compare_keys_and_hashes_agree_with_each_other)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale de = generated("de_DE.UTF-8");
    const std::string words[] = {"", "a", "Apfel", "Äpfel", "Bär", "bar", "Straße", "Strasse", "zoo"};
    for (const auto& a : words) {
        for (const auto& b : words) {
            // The result is exactly -1, 0 or 1, which lets it be negated for the swapped pair and
            // compared directly with the sign of the key comparison.
            const int c = hl::compare(a, b, de);
            EXPECT_TRUE(c == -1 || c == 0 || c == 1);
            EXPECT_EQ(c, -hl::compare(b, a, de));
            const int by_key = hl::sort_key(a, de).compare(hl::sort_key(b, de));
            EXPECT_EQ(c, by_key < 0 ? -1 : (by_key > 0 ? 1 : 0)) << a << " / " << b;
            // The loops also pair each word with itself, so this branch does run. Equal strings
            // must hash alike; nothing is required of the hashes of different ones.
            if (c == 0) {
                EXPECT_EQ(hl::hash(a, de), hl::hash(b, de));
            }
        }
    }
    EXPECT_EQ(hl::compare(std::string("Äpfel"), std::string("Bär"), de), -1);
    // The classic locale compares bytes: c3 is greater than 42, the letter B, so the order is the
    // reverse of the German one.
    EXPECT_EQ(hl::compare(std::string("\xc3\x84pfel"), std::string("B\xc3\xa4r"), std::locale::classic()), 1);
}

// On this platform keys and compare may disagree for strings that differ
// only in blanks and punctuation (the C library's strxfrm_l and strcoll_l
// order some such pairs differently). What holds: a string's key is always
// the same, and keys follow compare wherever the letters themselves differ.
TEST(collation_helpers, keys_follow_compare_where_the_letters_differ)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale de = generated("de_DE.UTF-8");
    const std::string texts[] = {"Altfranzösisch (842 - ca. 1400)", "Altgriechisch (842-ca. 1400)", "a-b c", "a b d",
                                 "ab,e", "x (1 - 2)", "x (1-3)", "Zürich, Stadt", "Zurich-Land"};
    for (const auto& a : texts) {
        // The copy has the same characters in other storage, so the key must depend on the content
        // alone.
        EXPECT_EQ(hl::sort_key(a, de), hl::sort_key(std::string(a), de));
        for (const auto& b : texts) {
            // An element compared with itself gives 0, which the two-way expectation below has no
            // place for.
            if (&a == &b)
                continue;
            const int by_key = hl::sort_key(a, de).compare(hl::sort_key(b, de));
            EXPECT_EQ(hl::compare(a, b, de), by_key < 0 ? -1 : 1) << a << " / " << b;
        }
    }
}

} // namespace
