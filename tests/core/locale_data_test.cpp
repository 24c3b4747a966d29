/*
 * Tests how locale_data splits a name of the form language_COUNTRY.encoding@variant and what
 * remains when a part is malformed. Parsing runs from left to right and ends at the first part
 * that fails, so earlier fields keep their values and later ones their defaults: language "C",
 * encoding "us-ascii", the rest empty. A table of names covers the rules one by one; the other
 * tests cover reuse of an object, a given against an assumed encoding, very long parts and random
 * bytes.
 */
#include <halyx/locale/util/locale_data.hpp>

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

using halyx::locale::util::locale_data;

namespace {

struct name_case {
    std::string name;
    // The variant stands before the charset here, the reverse of their order in a name, so take
    // care when adding rows.
    std::string lang, country, variant, charset;
    bool utf8;
};

void PrintTo(const name_case& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class locale_name_parse : public ::testing::TestWithParam<name_case> {};

TEST_P(locale_name_parse, splits_fields)
{
    const name_case& c = GetParam();
    locale_data d;
    d.parse(c.name);
    EXPECT_EQ(d.lang_code, c.lang);
    EXPECT_EQ(d.country_code, c.country);
    EXPECT_EQ(d.variant_tag, c.variant);
    EXPECT_EQ(d.charset_name, c.charset);
    EXPECT_EQ(d.is_utf8, c.utf8);
}

// "en1_US.UTF-8" fails at the language, so nothing behind it counts and even utf8 is false;
// "en_U1.UTF-8" keeps "en" but loses its encoding too. A "C" that is written out becomes "c",
// while the default stays "C". UTF-8 is recognised whatever the case and punctuation, and the
// variant runs to the end of the name, further separators included.
INSTANTIATE_TEST_SUITE_P(names, locale_name_parse, ::testing::Values(
    name_case{"en_US.UTF-8", "en", "US", "", "utf-8", true},
    name_case{"de_DE@euro", "de", "DE", "euro", "us-ascii", false},
    name_case{"en-us", "en", "US", "", "us-ascii", false},
    name_case{"sr_RS.utf8@Latin", "sr", "RS", "latin", "utf8", true},
    name_case{"C", "c", "", "", "us-ascii", false},
    name_case{"", "C", "", "", "us-ascii", false},
    name_case{"C.UTF-8", "c", "", "", "utf-8", true},
    name_case{"en1_US.UTF-8", "C", "", "", "us-ascii", false},
    name_case{"en_U1.UTF-8", "en", "", "", "us-ascii", false},
    name_case{"en_.UTF-8", "en", "", "", "us-ascii", false},
    name_case{"en_US.@euro", "en", "US", "", "us-ascii", false},
    name_case{"de_DE.ISO-8859-1", "de", "DE", "", "iso-8859-1", false},
    name_case{"ja_JP.Utf_8", "ja", "JP", "", "utf_8", true},
    name_case{"EN_us.EUC-JP", "en", "US", "", "euc-jp", false},
    name_case{"de@Euro", "de", "", "euro", "us-ascii", false},
    name_case{"de.UTF-8@EURO", "de", "", "euro", "utf-8", true},
    name_case{"de_DE@", "de", "DE", "", "us-ascii", false},
    name_case{"_DE.UTF-8", "C", "", "", "us-ascii", false},
    // Non-ASCII bytes: a letter test on the language or country part rejects
    // them; the encoding and variant keep them as they are.
    name_case{"d\xc3\xa9_DE", "C", "", "", "us-ascii", false},
    name_case{"de_D\xc3\x89.UTF-8", "de", "", "", "us-ascii", false},
    name_case{"de_DE.\xc3\xa9UTF-8", "de", "DE", "", "\xc3\xa9utf-8", true},
    name_case{"de_DE@\xc3\x89X", "de", "DE", "\xc3\x89x", "us-ascii", false},
    name_case{"de_DE@a@b.c", "de", "DE", "a@b.c", "us-ascii", false}));

TEST(locale_name_parse_more, parse_starts_from_defaults_each_time)
{
    // Fills every field first, so that anything left over from the old name would show after the
    // failed parse.
    locale_data d("fr_FR.UTF-8@euro");
    d.parse("en1");
    EXPECT_EQ(d.lang_code, "C");
    EXPECT_EQ(d.country_code, "");
    EXPECT_EQ(d.variant_tag, "");
    EXPECT_EQ(d.charset_name, "us-ascii");
    EXPECT_FALSE(d.is_utf8);
}

TEST(locale_name_parse_more, tells_a_given_encoding_from_the_default)
{
    // "en_US.us-ascii@x" names the very charset that is the default and still counts as given:
    // what matters is that the name has a valid encoding part, not its value.
    for (const char* given : {"de_DE.ISO-8859-1", "C.UTF-8", "en_US.us-ascii@x", "ja.eucJP"})
        EXPECT_TRUE(locale_data(given).names_encoding()) << given;
    for (const char* none : {"de_DE", "de_DE@euro", "C", "", "en_US.@euro", "en_U1.UTF-8"})
        EXPECT_FALSE(locale_data(none).names_encoding()) << none;
    locale_data d("de_DE.UTF-8");
    d.parse("de_DE");
    EXPECT_FALSE(d.names_encoding());
    // set_encoding changes the charset and the UTF-8 flag, but names_encoding() goes on answering
    // for the parsed name, which had no encoding.
    d.set_encoding("ISO-8859-15");
    EXPECT_EQ(d.charset_name, "iso-8859-15");
    EXPECT_FALSE(d.is_utf8);
    EXPECT_FALSE(d.names_encoding());
    d.set_encoding("UTF-8");
    EXPECT_TRUE(d.is_utf8);
}

TEST(locale_name_parse_more, very_long_parts_are_kept_whole)
{
    const std::string lang(10000, 'x');
    const std::string country(10000, 'Y');
    const std::string charset(10000, '9');
    // Digits are allowed in the encoding, though not in the language or country, and the variant
    // is put into lower case.
    locale_data d(lang + "_" + country + "." + charset + "@" + std::string(5000, 'V'));
    EXPECT_EQ(d.lang_code, lang);
    EXPECT_EQ(d.country_code, country);
    EXPECT_EQ(d.charset_name, charset);
    EXPECT_EQ(d.variant_tag, std::string(5000, 'v'));
}

TEST(locale_name_parse_more, random_bytes_never_throw)
{
    // The fixed seed yields the same names on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    const std::string alphabet = "aZ_-.@9\xc3\xff\x01 ";
    for (int round = 0; round < 20000; ++round) {
        // Lengths run from 0 to 23, so empty names are tried as well.
        std::string name(rng() % 24, '\0');
        // One byte in three is drawn from all 256 values. The others come from a small set rich in
        // separators and letters, so that more names get past the language part.
        for (char& c : name)
            c = (rng() % 3 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
        locale_data d;
        ASSERT_NO_THROW(d.parse(name)) << name;
        // Whatever came in, the fields keep their documented shapes.
        for (char c : d.country_code)
            ASSERT_TRUE(c >= 'A' && c <= 'Z') << name;
        // A rejected language falls back to "C", so this field is never empty.
        ASSERT_FALSE(d.lang_code.empty());
    }
}

} // namespace
