/*
 * Checks how a POSIX locale name becomes an ICU locale and a narrow encoding. Each table row is
 * one parameterised test: its name goes through icu_locale::from_name, and the ICU name, the
 * normalised encoding and the UTF-8 flag that come out are compared with the row. The rows share
 * no state, so a new one needs no change elsewhere.
 */
#include "backend_icu/icu_locale.hpp"
#include "encodings/normalize_encoding.hpp"
#include "test_locales.hpp"

#include <halyx/locale/encoding.hpp>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace hl = halyx::locale;
namespace hi = halyx::locale::impl_icu;

namespace {

struct mapping {
    const char* posix;
    const char* icu;      // icu::Locale::getName()
    const char* encoding; // normalised narrow encoding
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would show the struct's
// raw bytes, which are just pointers.
void PrintTo(const mapping& m, std::ostream* os) { *os << m.posix; }

class icu_locale_mapping : public ::testing::TestWithParam<mapping> {};

TEST_P(icu_locale_mapping, maps_language_country_variant_and_encoding)
{
    const mapping& m = GetParam();
    const hi::icu_locale l = hi::icu_locale::from_name(m.posix);
    EXPECT_STREQ(l.locale().getName(), m.icu);
    EXPECT_EQ(hl::conv::impl::normalize_encoding(l.encoding().c_str()), m.encoding);
    // The std::string makes this compare text; two const char* would compare addresses.
    EXPECT_EQ(l.is_utf8(), std::string(m.encoding) == "utf8");
}

INSTANTIATE_TEST_SUITE_P(
    names, icu_locale_mapping,
    ::testing::Values(
        mapping{"en_US.UTF-8", "en_US", "utf8"},
        mapping{"de_DE.ISO-8859-1", "de_DE", "iso88591"},
        mapping{"ja_JP.eucJP", "ja_JP", "eucjp"},
        // Script variants.
        mapping{"sr_RS.UTF-8@latin", "sr_Latn_RS", "utf8"},
        mapping{"sr_RS.UTF-8@cyrillic", "sr_Cyrl_RS", "utf8"},
        mapping{"sd_IN.UTF-8@devanagari", "sd_Deva_IN", "utf8"},
        // No encoding in the name: the C library's code set for it.
        mapping{"de_DE@euro", "de_DE@currency=EUR", "iso885915"},
        mapping{"ru_RU.koi8r", "ru_RU", "koi8r"},
        // Keywords pass through; other variants become ICU variants.
        mapping{"de_DE.UTF-8@calendar=buddhist", "de_DE@calendar=buddhist", "utf8"},
        mapping{"de_DE.UTF-8@calendar=buddhist;collation=phonebook", "de_DE@calendar=buddhist;collation=phonebook",
                "utf8"},
        mapping{"ca_ES.UTF-8@valencia", "ca_ES_VALENCIA", "utf8"},
        mapping{"C", "en_US_POSIX", "ansix341968"},
        mapping{"POSIX", "en_US_POSIX", "ansix341968"},
        mapping{"C.UTF-8", "en_US_POSIX", "utf8"},
        // Unknown to the C library: its "C" code set; unknown to ICU's converters: ASCII.
        mapping{"xx_YY", "xx_YY", "ansix341968"},
        mapping{"en_US.no-such-charset", "en_US", "usascii"}),
    [](const ::testing::TestParamInfo<mapping>& info) {
        std::string n;
        // GoogleTest accepts letters, digits and underscores here, so "sr_RS.UTF-8@latin" becomes
        // sr_RS_UTF_8_latin. Two rows that differ in punctuation alone would get the same name and
        // clash.
        for (const char* p = info.param.posix; *p; ++p)
            n += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
        return n;
    });

} // namespace
