// The pieces behind the posix backend that a generated locale cannot show.
#include "test_locales.hpp"

#include "backend_posix/basic_numpunct.hpp"
#include "backend_posix/codeset_text.hpp"
#include "backend_posix/factories.hpp"
#include "backend_posix/posix_locale.hpp"
#include "backend_posix/time_put_posix.hpp"

#include <halyx/locale/categories.hpp>

#include <gtest/gtest.h>

#include <string>

namespace hl = halyx::locale;
namespace ip = halyx::locale::impl_posix;

namespace {

// Exercises the backend's building blocks directly: the shared posix_locale handle, the factories
// that add facets to a base locale, the code set name check, the strftime wrapper and the
// punctuation fields. A handle comes from posix_locale::open and goes to the create functions,
// whose facets take shares in it. An unknown name or default construction gives a handle that
// tests false, and create_collate refuses such a handle with std::invalid_argument.
TEST(posix_locale_handle, is_shared_by_facets_and_freed_by_the_last_owner)
{
    ip::posix_locale lc = ip::posix_locale::open("C");
    ASSERT_TRUE(lc);
    EXPECT_EQ(lc.use_count(), 1);
    std::locale l = ip::create_collate(std::locale::classic(), lc, hl::chars_narrow);
    // Built on the previous result, so l now holds the collation and the formatting facets
    // together.
    l = ip::create_formatting(l, lc, hl::chars_wide);
    EXPECT_GT(lc.use_count(), 2) << "each facet holds its own share";
    // Drops the last locale that held those facets; their shares go with them and the count
    // returns to that of lc alone.
    l = std::locale::classic();
    EXPECT_EQ(lc.use_count(), 1);
    EXPECT_FALSE(ip::posix_locale::open("xx_YY.UTF-8"));
    EXPECT_FALSE(ip::posix_locale());
}

TEST(posix_factories, leave_other_character_types_alone)
{
    const ip::posix_locale lc = ip::posix_locale::open("C");
    const std::locale base = std::locale::classic();
    for (unsigned type : {0u, 4u, 8u, 3u}) {
        // A locale built by adding a facet has no name and so differs from the classic one.
        // Equality therefore shows that base came back without additions.
        EXPECT_TRUE(ip::create_collate(base, lc, type) == base) << type;
        EXPECT_TRUE(ip::create_convert(base, lc, type) == base) << type;
        EXPECT_TRUE(ip::create_formatting(base, lc, type) == base) << type;
        EXPECT_TRUE(ip::create_parsing(base, lc, type) == base) << type;
    }
    EXPECT_THROW(ip::create_collate(base, ip::posix_locale(), hl::chars_narrow), std::invalid_argument);
}

TEST(posix_factories, parsing_brings_its_punctuation_when_formatting_did_not)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    HALYX_REQUIRE_LOCALE("en_US.UTF-8");
    const ip::posix_locale de = ip::posix_locale::open("de_DE.UTF-8");
    const ip::posix_locale en = ip::posix_locale::open("en_US.UTF-8");
    const std::locale alone = ip::create_parsing(std::locale::classic(), de, hl::chars_wide);
    // The classic locale answers L'.', so the comma can come only from punctuation that parsing
    // installed.
    EXPECT_EQ(std::use_facet<std::numpunct<wchar_t>>(alone).decimal_point(), L',');
    // Formatting facets over another locale_t are replaced, not reused.
    const std::locale mixed = ip::create_parsing(ip::create_formatting(std::locale::classic(), en, hl::chars_narrow),
                                                 de, hl::chars_narrow);
    // The English facets beneath answer '.', so the comma shows that the German ones took their
    // place.
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(mixed).decimal_point(), ',');
}

TEST(posix_codeset, utf8_spellings)
{
    // Case is ignored and one '-' or '_' may stand before the 8; a space or trailing characters
    // make the name a different one.
    for (const char* yes : {"UTF-8", "utf-8", "utf8", "Utf8", "UTF_8", "uTf_8"})
        EXPECT_TRUE(ip::is_utf8_codeset(yes)) << yes;
    for (const char* no : {"UTF 8", "UTF-8 ", "UTF8-", "ISO-8859-1", "", "utf-16"})
        EXPECT_FALSE(ip::is_utf8_codeset(no)) << no;
}

TEST(posix_ftime, gives_the_whole_text_or_nothing)
{
    const ip::posix_locale lc = ip::posix_locale::open("C");
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mday = 1;
    // tm_mon is left at 0 by the initializer, which is why %m below gives "01".
    EXPECT_EQ(ip::ftime_traits<char>::ftime("%Y", &t, *lc), "2026");
    EXPECT_EQ(ip::ftime_traits<wchar_t>::ftime(L"%Y-%m", &t, *lc), L"2026-01");
    // A pattern without conversions is copied as it is, so its length is the length of the output:
    // 1000 characters must pass and 1100 must not.
    const std::string fits(1000, 'x'), too_long(1100, 'x');
    EXPECT_EQ(ip::ftime_traits<char>::ftime(fits.c_str(), &t, *lc), fits);
    EXPECT_EQ(ip::ftime_traits<char>::ftime(too_long.c_str(), &t, *lc), "") << "never a truncated text";
    // An empty pattern gives the same answer as a text that is too long, so a caller cannot tell
    // the two apart by the result.
    EXPECT_EQ(ip::ftime_traits<char>::ftime("", &t, *lc), "");
}

TEST(posix_numpunct_fields, match_the_c_locale)
{
    const ip::posix_locale lc = ip::posix_locale::open("C");
    const ip::basic_numpunct np(*lc);
    // The fields are strings, not single characters, so a separator of several bytes can be held
    // whole.
    EXPECT_EQ(np.decimal_point, ".");
    EXPECT_EQ(np.thousands_sep, "");
    EXPECT_EQ(np.grouping, "");
}

} // namespace
