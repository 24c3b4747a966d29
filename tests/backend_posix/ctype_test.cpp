// The posix backend's ctype facets against the standard library's named
// locale of the same name: every byte, and every code point below U+10000
// for the wide facet, for every class, case mapping, widening and narrowing.
#include "test_locales.hpp"

#include <halyx/locale/generator.hpp>

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>

namespace hl = halyx::locale;
using cb = std::ctype_base;

namespace {

// Puts the same questions to the ctype facets of a generated locale and of std::locale built from
// the same name, and reports each disagreement up to a limit. The fixture's SetUp makes both
// locales from the test parameter; the parameterized tests then walk all bytes, or all code points
// up to U+FFFF, and try these masks one at a time. The last test leaves the comparison aside and
// checks fixed results through a stream and the free functions of <locale>.
const cb::mask single_masks[] = {cb::space, cb::print, cb::cntrl, cb::upper, cb::lower, cb::alpha,
                                 cb::digit, cb::xdigit, cb::punct, cb::blank, cb::alnum, cb::graph};

std::locale generated(const std::string& name)
{
    hl::generator gen;
    gen.categories(hl::cat_formatting);
    return gen(name);
}

class posix_ctype_peer : public ::testing::TestWithParam<const char*> {
protected:
    // The requirement comes first because the std::locale constructor throws std::runtime_error
    // for a name the system does not have.
    void SetUp() override
    {
        HALYX_REQUIRE_LOCALE(GetParam());
        ours = generated(GetParam());
        peer = std::locale(GetParam());
    }
    std::locale ours, peer;
};

TEST_P(posix_ctype_peer, narrow_facet_agrees_on_every_byte)
{
    const auto& a = std::use_facet<std::ctype<char>>(ours);
    const auto& b = std::use_facet<std::ctype<char>>(peer);
    // If both locales shared one facet, every comparison below would hold trivially.
    ASSERT_NE(&a, &b);
    int differences = 0;
    // Mask mismatches alone count towards the limit of 20, and the masks of the current byte are
    // finished first, so slightly more may be reported.
    for (int i = 0; i < 256 && differences < 20; ++i) {
        const char c = static_cast<char>(i);
        for (cb::mask m : single_masks)
            if (a.is(m, c) != b.is(m, c)) {
                ADD_FAILURE() << "byte " << i << " mask " << m << ": " << a.is(m, c);
                ++differences;
            }
        EXPECT_EQ(a.toupper(c), b.toupper(c)) << "byte " << i;
        EXPECT_EQ(a.tolower(c), b.tolower(c)) << "byte " << i;
        EXPECT_EQ(a.widen(c), b.widen(c)) << "byte " << i;
        EXPECT_EQ(a.narrow(c, '?'), b.narrow(c, '?')) << "byte " << i;
    }
}

TEST_P(posix_ctype_peer, wide_facet_agrees_on_every_byte_and_code_point)
{
    const auto& a = std::use_facet<std::ctype<wchar_t>>(ours);
    const auto& b = std::use_facet<std::ctype<wchar_t>>(peer);
    int differences = 0;
    // Counts every mismatch but prints the first 20, so a wholly wrong table does not flood the
    // log; the total is asserted at the end.
    auto differ = [&](const std::string& what) {
        if (++differences <= 20)
            ADD_FAILURE() << what;
    };
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>(i);
        if (a.widen(c) != b.widen(c))
            differ("widen of byte " + std::to_string(i));
    }
    // Starting at 0 without gaps makes the index equal to the code point, which is why ma[w] below
    // is the mask of w. The loop needs a wchar_t wider than 16 bits, or w would wrap to 0 and
    // never reach the bound.
    std::wstring all;
    for (wchar_t w = 0; w < 0x10000; ++w)
        all += w;
    std::vector<cb::mask> ma(all.size()), mb(all.size());
    // The range form of is() is a separate virtual function from the one-character form, so both
    // are compared.
    a.is(all.data(), all.data() + all.size(), ma.data());
    b.is(all.data(), all.data() + all.size(), mb.data());
    for (wchar_t w = 0; w < 0x10000; ++w) {
        const std::string at = "U+" + std::to_string(static_cast<unsigned>(w));
        for (cb::mask m : single_masks) {
            if (a.is(m, w) != b.is(m, w))
                differ(at + " mask " + std::to_string(m));
            // Compares whether the class is present, not the raw masks, so bits outside
            // single_masks do not matter.
            if (((ma[w] & m) != 0) != ((mb[w] & m) != 0))
                differ(at + " mask " + std::to_string(m) + " of the range");
        }
        if (a.toupper(w) != b.toupper(w) || a.tolower(w) != b.tolower(w))
            differ(at + " case");
        if (a.narrow(w, '?') != b.narrow(w, '?'))
            differ(at + " narrow");
    }
    EXPECT_EQ(differences, 0);
}

INSTANTIATE_TEST_SUITE_P(locales, posix_ctype_peer,
                         ::testing::Values("de_DE.ISO-8859-1", "de_DE@euro", "ru_RU.KOI8-R", "uk_UA.KOI8-U",
                                           "bg_BG.CP1251", "de_DE.UTF-8", "tr_TR.UTF-8", "ru_RU.UTF-8",
                                           "ja_JP.UTF-8", "zh_CN.GBK", "ja_JP.EUC-JP", "C"));

// What a user sees of it on streams and through the standard functions.
TEST(posix_ctype, streams_and_functions_follow_the_locale)
{
    HALYX_REQUIRE_LOCALE("de_DE.ISO-8859-1");
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale latin1 = generated("de_DE.ISO-8859-1");
    std::wostringstream out;
    out.imbue(latin1);
    // Inserting narrow text into a wide stream widens each char through the imbued ctype<wchar_t>:
    // byte FC becomes U+00FC and DF becomes U+00DF.
    out << "Gr\xfc\xdf" "e";
    EXPECT_EQ(out.str(), L"Gr\u00fc\u00dfe");
    EXPECT_TRUE(std::isalpha('\xe9', latin1));
    EXPECT_EQ(std::toupper(L'\u00e9', generated("de_DE.UTF-8")), L'\u00c9');
    EXPECT_TRUE(std::isblank(L' ', latin1));
}

} // namespace
