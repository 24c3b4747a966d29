// Collation as users meet it: std::collate of locales made by a default generator.
#include "test_locales.hpp"

#include <halyx/locale/generator.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <locale>
#include <string>
#include <vector>

namespace hl = halyx::locale;

namespace {

// Checks the order, comparison results, sort keys and hashes of std::collate facets, narrow and
// wide, in locales built with the collation category alone. A locale comes fresh from
// collation_locale on each call; the tests either hand it to std::sort as the comparator or take
// the facet out with std::use_facet. A facet reference is good while a locale still holds the
// facet, so the locale stays in a named variable beside the reference. Tests that name a language
// locale state that need first.
std::locale collation_locale(const std::string& name)
{
    hl::generator gen;
    gen.categories(hl::cat_collation);
    return gen(name);
}

// Takes the words by value, so the caller's list stays unsorted and can be passed again for the
// next language.
std::vector<std::string> sorted(std::vector<std::string> words, const std::locale& l)
{
    std::sort(words.begin(), words.end(), l);  // std::locale compares through collate<char>
    return words;
}

TEST(posix_collate, orders_words_as_each_language_does)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    HALYX_REQUIRE_LOCALE("sv_SE.UTF-8");
    // A plain byte sort would give neither expected order: "Bahn" would come first, since B is
    // 0x42 and a is 0x61.
    const std::vector<std::string> words{"zebra", "\xc3\xa4pfel", "apfel", "Bahn", "azur"};
    // German sorts ä with a; Swedish after z.
    EXPECT_EQ(sorted(words, collation_locale("de_DE.UTF-8")),
              (std::vector<std::string>{"apfel", "\xc3\xa4pfel", "azur", "Bahn", "zebra"}));
    EXPECT_EQ(sorted(words, collation_locale("sv_SE.UTF-8")),
              (std::vector<std::string>{"apfel", "azur", "Bahn", "zebra", "\xc3\xa4pfel"}));
}

TEST(posix_collate, wide_order_matches_narrow_order)
{
    HALYX_REQUIRE_LOCALE("sv_SE.UTF-8");
    const std::locale l = collation_locale("sv_SE.UTF-8");
    const auto& wide = std::use_facet<std::collate<wchar_t>>(l);
    const std::wstring a = L"\u00e4pple", z = L"zebra";
    EXPECT_EQ(wide.compare(z.data(), z.data() + z.size(), a.data(), a.data() + a.size()), -1);
    EXPECT_EQ(wide.compare(a.data(), a.data() + a.size(), z.data(), z.data() + z.size()), 1);
}

TEST(posix_collate, compare_answers_minus_one_zero_one)
{
    const std::locale c_locale = collation_locale("C");
    const auto& c = std::use_facet<std::collate<char>>(c_locale);
    const std::string a = "a", b = "b";
    // The exact values are checked, not just the sign, because callers may rely on -1, 0 and 1
    // where strcoll promises no more than a sign.
    EXPECT_EQ(c.compare(a.data(), a.data() + 1, b.data(), b.data() + 1), -1);
    EXPECT_EQ(c.compare(b.data(), b.data() + 1, a.data(), a.data() + 1), 1);
    EXPECT_EQ(c.compare(a.data(), a.data() + 1, a.data(), a.data() + 1), 0);
}

TEST(posix_collate, compares_strings_longer_than_the_stack_copy)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale c_locale = collation_locale("de_DE.UTF-8");
    const auto& c = std::use_facet<std::collate<char>>(c_locale);
    // The strings differ in their last character alone, so a comparison that stopped early would
    // answer 0.
    const std::string base(1000, 'm');
    const std::string lower = base + "a", higher = base + "b";
    EXPECT_EQ(c.compare(lower.data(), lower.data() + lower.size(), higher.data(), higher.data() + higher.size()), -1);
    const std::locale w_locale = collation_locale("de_DE.UTF-8");
    const auto& w = std::use_facet<std::collate<wchar_t>>(w_locale);
    // Here wl is a prefix of wh, so the longer string must sort after it.
    const std::wstring wl(300, L'm'), wh = wl + L"b";
    EXPECT_EQ(w.compare(wh.data(), wh.data() + wh.size(), wl.data(), wl.data() + wl.size()), 1);
}

TEST(posix_collate, keys_order_as_compare_and_may_exceed_twice_the_input)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale c_locale = collation_locale("de_DE.UTF-8");
    const auto& c = std::use_facet<std::collate<char>>(c_locale);
    const std::string a = "Apfel", b = "\xc3\xa4pfel", z = "zebra";
    const std::string ka = c.transform(a.data(), a.data() + a.size());
    const std::string kb = c.transform(b.data(), b.data() + b.size());
    const std::string kz = c.transform(z.data(), z.data() + z.size());
    // A multi-level key is longer than twice the input: found by the second pass.
    EXPECT_GT(ka.size(), 2 * a.size() + 1);
    // length() stops at the first NUL, so equality shows that the key holds none, neither inside
    // nor at its end.
    EXPECT_EQ(ka.size(), std::char_traits<char>::length(ka.c_str())) << "the key is cut at its terminator";
    // Agreement is tested, not a direction: comparing the keys as plain strings must give the same
    // answer as comparing the words.
    EXPECT_EQ(ka < kz, c.compare(a.data(), a.data() + a.size(), z.data(), z.data() + z.size()) < 0);
    EXPECT_LT(kb, kz);
    EXPECT_TRUE(c.transform(a.data(), a.data()).empty());

    const std::locale w_locale = collation_locale("de_DE.UTF-8");

    const auto& w = std::use_facet<std::collate<wchar_t>>(w_locale);
    const std::wstring wa = L"Apfel";
    // For the five characters of "Apfel" the key must be longer than 11 wide characters.
    EXPECT_GT(w.transform(wa.data(), wa.data() + wa.size()).size(), 2 * wa.size() + 1);
}

TEST(posix_collate, hash_is_equal_for_equal_strings)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale c_locale = collation_locale("de_DE.UTF-8");
    const auto& c = std::use_facet<std::collate<char>>(c_locale);
    // The literal is split after \x9f because a hex escape takes in every hex digit that follows,
    // and e is one.
    const std::string s1 = "Stra\xc3\x9f" "e", s2 = s1, other = "Strasse!";
    EXPECT_EQ(c.hash(s1.data(), s1.data() + s1.size()), c.hash(s2.data(), s2.data() + s2.size()));
    EXPECT_NE(c.hash(s1.data(), s1.data() + s1.size()), c.hash(other.data(), other.data() + other.size()));
    // An empty range hashes to 0 in both facets.
    EXPECT_EQ(c.hash(s1.data(), s1.data()), 0);
    const std::locale w_locale = collation_locale("de_DE.UTF-8");
    const auto& w = std::use_facet<std::collate<wchar_t>>(w_locale);
    const std::wstring w1 = L"Stra\u00dfe";
    EXPECT_EQ(w.hash(w1.data(), w1.data() + w1.size()), w.hash(w1.data(), w1.data() + w1.size()));
    EXPECT_EQ(w.hash(w1.data(), w1.data()), 0);
}

} // namespace
