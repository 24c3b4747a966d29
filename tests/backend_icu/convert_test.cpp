#include "backend_icu/icu_locale.hpp"
#include "icu_oracle.hpp"
#include "test_locales.hpp"

#include <halyx/locale/conversion.hpp>
#include <halyx/locale/encoding.hpp>

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace hl = halyx::locale;
namespace hi = halyx::locale::impl_icu;

namespace {

const char* const samples[] = {
    "Stra\xc3\x9f" "e und \xc3\x84rger",                  // Straße und Ärger
    "istanbul D\xc4\xb0YARBAKIR Iyi",                      // istanbul DİYARBAKIR Iyi
    "\xce\x9f\xce\x94\xce\x9f\xce\xa3 \xcf\x83\xce\xbf\xcf\x86\xcf\x8c\xcf\x82", // ΟΔΟΣ σοφός
    "hello wORLD. it's ijssel \xef\xac\x81nal",            // ... ﬁnal
    "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xd0\xbc\xd0\xb8\xd1\x80", // Привет мир
    "\xc7\x85" "emal \xc7\x86",                             // ǅemal ǆ
};

class icu_case_oracle : public ::testing::TestWithParam<icu_test::locale_case> {};

TEST_P(icu_case_oracle, every_mapping_is_icus_for_both_character_types)
{
    const std::string name = GetParam().posix;
    const std::locale l = icu_test::icu_locale(name);
    const icu::Locale icu_loc = hi::icu_locale::from_name(name).locale();
    const std::string lang = icu_loc.getLanguage();
    const uint32_t fold = (lang == "tr" || lang == "az") ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu_loc, err));
    ASSERT_TRUE(U_SUCCESS(err));
    for (const char* s : samples) {
        const icu::UnicodeString u = icu_test::unicode(s);
        const icu::UnicodeString upper = icu::UnicodeString(u).toUpper(icu_loc);
        const icu::UnicodeString lower = icu::UnicodeString(u).toLower(icu_loc);
        const icu::UnicodeString folded = icu::UnicodeString(u).foldCase(fold);
        const icu::UnicodeString title = icu::UnicodeString(u).toTitle(words.get(), icu_loc);
        EXPECT_EQ(hl::to_upper(std::string(s), l), icu_test::utf8(upper)) << name << ": " << s;
        EXPECT_EQ(hl::to_lower(std::string(s), l), icu_test::utf8(lower)) << name << ": " << s;
        EXPECT_EQ(hl::fold_case(std::string(s), l), icu_test::utf8(folded)) << name << ": " << s;
        EXPECT_EQ(hl::to_title(std::string(s), l), icu_test::utf8(title)) << name << ": " << s;
        const std::wstring w = icu_test::wide(u);
        EXPECT_EQ(hl::to_upper(w, l), icu_test::wide(upper)) << name << ": " << s;
        EXPECT_EQ(hl::to_lower(w, l), icu_test::wide(lower)) << name << ": " << s;
        EXPECT_EQ(hl::fold_case(w, l), icu_test::wide(folded)) << name << ": " << s;
        EXPECT_EQ(hl::to_title(w, l), icu_test::wide(title)) << name << ": " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(locales, icu_case_oracle, ::testing::ValuesIn(icu_test::oracle_locales),
                         [](const ::testing::TestParamInfo<icu_test::locale_case>& info) {
                             std::string n;
                             for (const char* p = info.param.posix; *p; ++p) {
                                 const char c = *p;
                                 n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return n;
                         });

TEST(icu_case, tricky_cases_map_as_their_languages_want)
{
    struct row {
        const char* locale;
        hl::converter_base::conversion_type how;
        const char* in;
        const char* out;
    };
    using cb = hl::converter_base;
    // ß, Turkish upper case and Greek final sigma are rows of the contract table.
    const row rows[] = {
        {"tr_TR.UTF-8", cb::to_lower_case, "DIYARBAKIR", "d\xc4\xb1yarbak\xc4\xb1r"},
        {"az_AZ.UTF-8", cb::to_lower_case_alt, "I", "\xc4\xb1"},
        {"en_US.UTF-8", cb::to_lower_case_alt, "I", "i"},
        {"en_US.UTF-8", cb::to_upper_case, "istanbul", "ISTANBUL"},
        // Greek: no accents in upper case.
        {"el_GR.UTF-8", cb::to_upper_case, "\xce\xbf\xce\xb4\xcf\x8c\xcf\x82", "\xce\x9f\xce\x94\xce\x9f\xce\xa3"},
        // Lithuanian keeps the dot of i under an accent.
        {"lt_LT.UTF-8", cb::to_lower_case, "\xc3\x8c", "i\xcc\x87\xcc\x80"},
        {"nl_NL.UTF-8", cb::to_title_case, "ijssel en ijmuiden", "IJssel En IJmuiden"},
        {"en_US.UTF-8", cb::to_title_case, "hello wORLD. it's", "Hello World. It's"},
    };
    for (const row& r : rows) {
        const std::locale l = icu_test::icu_locale(r.locale);
        const std::string in = r.in;
        EXPECT_EQ(std::use_facet<hl::converter<char>>(l).convert(r.how, in.data(), in.data() + in.size()), r.out)
            << r.locale << ": " << r.in;
    }
}

TEST(icu_normalization, the_flag_chooses_the_form)
{
    using cb = hl::converter_base;
    struct row {
        cb::normalization_form form;
        const char* in;
        const char* out;
    };
    const row rows[] = {
        {cb::norm_nfc, "e\xcc\x81", "\xc3\xa9"},
        {cb::norm_nfd, "\xc3\xa9", "e\xcc\x81"},
        {cb::norm_nfc, "\xef\xac\x81", "\xef\xac\x81"}, // ﬁ stays in NFC
        {cb::norm_nfkc, "\xef\xac\x81", "fi"},
        {cb::norm_nfkd, "\xe2\x91\xa0\xc3\xa9", "1e\xcc\x81"}, // ①é
        // Canonical reordering of combining marks.
        {cb::norm_nfd, "a\xcc\x81\xcc\xa3", "a\xcc\xa3\xcc\x81"},
    };
    const std::locale l = icu_test::icu_locale("en_US.UTF-8");
    for (const row& r : rows) {
        EXPECT_EQ(hl::normalize(std::string(r.in), r.form, l), r.out) << r.in;
        const std::wstring w = icu_test::wide(icu_test::unicode(r.in));
        EXPECT_EQ(hl::normalize(w, r.form, l), icu_test::wide(icu_test::unicode(r.out))) << r.in;
    }
    EXPECT_EQ(std::use_facet<hl::converter<char>>(l).convert(cb::normalization, "e\xcc\x81", "e\xcc\x81" + 3), "\xc3\xa9")
        << "flags 0 is NFC";
    const std::string s = "x";
    EXPECT_THROW(std::use_facet<hl::converter<char>>(l).convert(cb::normalization, s.data(), s.data() + 1, 7),
                 std::invalid_argument);
}

// Case conversion keeps the units that are not valid where they are and maps
// the text between them, as every backend does; normalization refuses.
TEST(icu_case, invalid_text_keeps_its_bytes_in_case_and_stops_normalization)
{
    using cb = hl::converter_base;
    const std::locale utf8 = icu_test::icu_locale("de_DE.UTF-8");
    HALYX_REQUIRE_LOCALE("ja_JP.EUC-JP");
    const std::locale eucjp = icu_test::icu_locale("ja_JP.EUC-JP");
    struct row {
        const std::locale& loc;
        cb::conversion_type how;
        std::string in, out;
    };
    // Invalid bytes anywhere in and after runs of ASCII that the check skips a word at a time.
    const row rows[] = {
        {utf8, cb::to_upper_case, "ab\xff" "cd", "AB\xff" "CD"},
        {utf8, cb::to_upper_case, "abcdefghij\xc3", "ABCDEFGHIJ\xc3"},
        {utf8, cb::to_lower_case, "ABCDEFG\xe2\x82" "ABCDEFGH", "abcdefg\xe2\x82" "abcdefgh"},
        {utf8, cb::to_upper_case, "abcdefgh\xc3\xa4" "abcde\xed\xa0\x80" "fgh", "ABCDEFGH\xc3\x84" "ABCDE\xed\xa0\x80" "FGH"},
        {utf8, cb::to_title_case, "ab\xff" "cd", "Ab\xff" "Cd"},
        {utf8, cb::to_lower_case_alt, "\xc3\x9f\xff", "ss\xff"},
        // In a legacy encoding: a byte that starts no character, a cut-off one.
        {eucjp, cb::to_upper_case, "ab\xff" "cd", "AB\xff" "CD"},
        {eucjp, cb::to_upper_case, "ab\xa4", "AB\xa4"},
    };
    for (const row& r : rows) {
        const auto& c = std::use_facet<hl::converter<char>>(r.loc);
        EXPECT_EQ(c.convert(r.how, r.in.data(), r.in.data() + r.in.size()), r.out) << r.in;
        EXPECT_THROW(c.convert(cb::normalization, r.in.data(), r.in.data() + r.in.size()), hl::conv::conversion_error)
            << r.in;
    }
    const auto& n = std::use_facet<hl::converter<char>>(utf8);
    const std::string good = "abcdefgh\xc3\xa4" "abcdefghijklmn\xe2\x82\xac";
    EXPECT_NO_THROW(n.convert(cb::normalization, good.data(), good.data() + good.size()));
}

// Wide units that are no character pass through case mapping and
// normalization where they stand, as in ICU's UTF-16 functions; values
// beyond U+10FFFF behave as a lone surrogate does there.
TEST(icu_case, wide_units_that_are_no_character_pass_through_as_icu_keeps_lone_surrogates)
{
    using cb = hl::converter_base;
    const std::locale l = icu_test::icu_locale("en_US.UTF-8");
    const auto& w = std::use_facet<hl::converter<wchar_t>>(l);
    const wchar_t lead = static_cast<wchar_t>(0xD800), trail = static_cast<wchar_t>(0xDC00);
    const wchar_t beyond = static_cast<wchar_t>(0x110000);
    const std::wstring inputs[] = {
        {L'a', lead, L'z'},
        {L'\u00df', trail, L'x', L'\u0301'},          // ß, a combining mark after the unit
        {L'e', beyond, L'\u0301', L'\u0323', L'i'},   // nothing composes or reorders across it
        {L'A', L'\u030a', lead},
        {L'h', L'i', trail, L'y', L'o', beyond},         // title case around it
        {lead, trail},                                  // two lone units in UTF-32 are not a pair
        {beyond, static_cast<wchar_t>(0x7FFFFFFF)},
    };
    struct mode {
        cb::conversion_type how;
        int form;
    };
    const mode modes[] = {{cb::to_upper_case, 0},         {cb::to_lower_case, 0},     {cb::to_lower_case_alt, 0},
                          {cb::to_title_case, 0},         {cb::normalization, cb::norm_nfc},
                          {cb::normalization, cb::norm_nfd}, {cb::normalization, cb::norm_nfkc},
                          {cb::normalization, cb::norm_nfkd}};
    UErrorCode err = U_ZERO_ERROR;
    const icu::Normalizer2* forms[] = {icu::Normalizer2::getNFCInstance(err), icu::Normalizer2::getNFDInstance(err),
                                       icu::Normalizer2::getNFKCInstance(err), icu::Normalizer2::getNFKDInstance(err)};
    ASSERT_TRUE(U_SUCCESS(err));
    for (const std::wstring& in : inputs) {
        // ICU sees each unit that is no character as one lone surrogate of
        // its own (none of the inputs has them side by side but the last two).
        icu::UnicodeString u;
        for (wchar_t c : in)
            u.append(static_cast<UChar32>(c >= 0xD800 && c <= 0xDFFF ? c : c > 0x10FFFF ? 0xDFFF : c));
        for (const mode& m : modes) {
            SCOPED_TRACE(testing::Message() << "mode " << m.how << " form " << m.form << " input " << in.size());
            icu::UnicodeString want = u;
            if (m.how == cb::to_upper_case)
                want.toUpper(icu::Locale("en_US"));
            else if (m.how == cb::to_lower_case)
                want.toLower(icu::Locale("en_US"));
            else if (m.how == cb::to_lower_case_alt)
                want.foldCase();
            else if (m.how == cb::to_title_case)
                want.toTitle(nullptr, icu::Locale("en_US"));
            else
                want = forms[m.form - cb::norm_nfc]->normalize(u, err);
            std::wstring expected;
            std::size_t next = 0;
            for (int32_t i = 0; i < want.length(); i = want.moveIndex32(i, 1)) {
                const UChar32 c = want.char32At(i);
                if (U_IS_SURROGATE(c)) { // the input's own unit, in order
                    while (next < in.size() && !(in[next] >= 0xD800 && (in[next] <= 0xDFFF || in[next] > 0x10FFFF)))
                        ++next;
                    expected.push_back(next < in.size() ? in[next++] : static_cast<wchar_t>(c));
                } else {
                    expected.push_back(static_cast<wchar_t>(c));
                }
            }
            if (in.front() == lead) // ICU would pair these two; kept apart they stay as they are
                expected = in;
            ASSERT_TRUE(U_SUCCESS(err));
            EXPECT_EQ(w.convert(m.how, in.data(), in.data() + in.size(), m.form), expected);
        }
    }
}

TEST(icu_case, legacy_encodings_keep_characters_whose_mapping_they_cannot_hold)
{
    HALYX_REQUIRE_LOCALE("de_DE.ISO-8859-1");
    const std::locale l = icu_test::icu_locale("de_DE.ISO-8859-1");
    // ß becomes SS; µ and ÿ have no upper case in Latin-1 and stay.
    EXPECT_EQ(hl::to_upper(std::string("stra\xdf" "e \xb5 \xff \xe4"), l), "STRASSE \xb5 \xff \xc4");
    // NFD of é needs a combining accent that Latin-1 lacks: é stays composed.
    EXPECT_EQ(hl::normalize(std::string("\xe9t\xe9"), hl::converter_base::norm_nfd, l), "\xe9t\xe9");
    HALYX_REQUIRE_LOCALE("ru_RU.KOI8-R");
    const std::locale koi8 = icu_test::icu_locale("ru_RU.KOI8-R");
    EXPECT_EQ(hl::to_upper(std::string("\xd0\xd2\xc9\xd7\xc5\xd4"), koi8), "\xf0\xf2\xe9\xf7\xe5\xf4"); // ПРИВЕТ
}

} // namespace
