// Spelled-out numbers and ordinals written through the icu backend read back
// through it, narrow and wide, and leave what follows them on the stream.
#include "icu_oracle.hpp"

#include <halyx/locale/formatting.hpp>
#include <halyx/locale/manipulators.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace as = halyx::locale::as;

namespace {

using manip = std::ios_base& (*)(std::ios_base&);

// Turns each char into one CharType, which is right for ASCII alone: a multi-byte UTF-8 character
// would come out as several wrong ones.
template<typename CharType>
std::basic_string<CharType> widen(const char* ascii)
{
    return std::basic_string<CharType>(ascii, ascii + std::char_traits<char>::length(ascii));
}

// The last two repeat German and Russian in one-byte code sets, so the same words are also read
// from other bytes.
const char* const locales[] = {"en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8",      "ru_RU.UTF-8",
                               "es_ES.UTF-8", "ja_JP.UTF-8", "de_DE.ISO-8859-1", "ru_RU.KOI8-R"};

class icu_rules_read_back : public ::testing::TestWithParam<const char*> {
protected:
    template<typename CharType>
    void values_come_back()
    {
        const std::locale l = icu_test::icu_locale(GetParam());
        for (const manip mode : {as::spellout, as::ordinal}) {
            // Beyond its words the rules write digits (2^63 - 1).
            for (const long long v : {0LL, 7LL, 21LL, 101LL, 1234LL, -45LL, 1000000LL, 9223372036854775807LL}) {
                std::basic_ostringstream<CharType> out;
                out.imbue(l);
                // The trailing " 42" shows that the reader stops in time. It matters most where
                // the rules write digits, since the 42 could then be taken for more of the same
                // number.
                out << mode << v << widen<CharType>(" 42");
                std::basic_istringstream<CharType> in(out.str());
                in.imbue(l);
                long long back = 0;
                int following = 0;
                in >> mode >> back;
                EXPECT_FALSE(in.fail()) << v << (mode == as::spellout ? " spelled out" : " ordinal");
                EXPECT_EQ(back, v);
                in >> as::number >> following;
                EXPECT_EQ(following, 42) << v;
            }
        }
    }
};

TEST_P(icu_rules_read_back, narrow)
{
    values_come_back<char>();
}

TEST_P(icu_rules_read_back, wide)
{
    // The code set affects narrow bytes alone, so a wide run of ru_RU.KOI8-R would repeat the one
    // of ru_RU.UTF-8.
    if (std::string(GetParam()).find("UTF-8") == std::string::npos)
        GTEST_SKIP() << "wide text is the same as in UTF-8";
    values_come_back<wchar_t>();
}

INSTANTIATE_TEST_SUITE_P(locales, icu_rules_read_back, ::testing::ValuesIn(locales),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             std::string name = p.param;
                             // GoogleTest allows no dots or dashes in these names:
                             // "de_DE.ISO-8859-1" becomes de_DE_ISO_8859_1. Other punctuation,
                             // such as the @ of a variant, is not replaced, so a locale name with
                             // one needs another case here.
                             for (char& c : name)
                                 if (c == '.' || c == '-')
                                     c = '_';
                             return name;
                         });

// Texts that test the reader's edges: an apostrophe the code set shows as
// ', trail bytes in the ASCII range (BIG5), a zero BIG5 shows as 0, an
// ordinal of two words, marks and no-break spaces the code set lacks
// (U+200B between Thai words, digits grouped by blanks).
TEST(icu_rules_read_back_text, code_sets_and_words)
{
    struct row {
        const char* locale;
        manip mode;
        long long value;
    };
    const row rows[] = {
        {"uk_UA.KOI8-U", as::spellout, 99},    {"zh_TW.BIG5", as::spellout, 101},
        {"zh_HK.BIG5-HKSCS", as::spellout, -45}, {"vi_VN.UTF-8", as::ordinal, 7},
        {"th_TH.TIS-620", as::spellout, 21},     {"tg_TJ.KOI8-T", as::ordinal, -1234},
        {"zh_TW.BIG5", as::spellout, 0}, // the ideographic zero BIG5 lacks
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.locale);
        const std::locale l = icu_test::icu_locale(r.locale);
        std::ostringstream out;
        out.imbue(l);
        out << r.mode << r.value << " 42";
        // A '?' would stand for a character the code set has no nearer form for, and the word
        // could then no longer be told for certain.
        EXPECT_EQ(out.str().find('?'), std::string::npos) << out.str();
        std::istringstream in(out.str());
        in.imbue(l);
        long long back = 0;
        int following = 0;
        in >> r.mode >> back >> as::number >> following;
        EXPECT_FALSE(in.fail());
        EXPECT_EQ(back, r.value);
        EXPECT_EQ(following, 42);
    }
}

// Text as people type it, and where a spelled-out number ends.
TEST(icu_rules_read_back_text, typed_text_and_what_follows)
{
    struct row {
        const char* locale;
        manip mode;
        const char* text;
        bool ok;
        double value;
        const char* rest;
    };
    // The rows fix where reading stops. A blank can join two number words, as in "one point five",
    // so in "forty-two apples" it is already taken when "apples" proves to be no number, and rest
    // starts at the "a". A newline or a comma ends the number and stays on the stream. An ordinal
    // stops before the blank: "21st 22nd" leaves " 22nd". In the failing rows the whole text is
    // used up.
    const row rows[] = {
        {"en_US.UTF-8", as::spellout, "Twenty-One", true, 21, ""},
        {"en_US.UTF-8", as::spellout, "one point five", true, 1.5, ""},
        {"en_US.UTF-8", as::spellout, "forty-two apples", true, 42, "apples"},
        {"en_US.UTF-8", as::spellout, "forty-two\nthree", true, 42, "\nthree"},
        {"en_US.UTF-8", as::spellout, "forty-two, three", true, 42, ", three"},
        {"de_DE.UTF-8", as::spellout, "einundzwanzig", true, 21, ""},
        {"en_US.UTF-8", as::spellout, "seven tigers", false, 0, ""},
        {"en_US.UTF-8", as::spellout, "tiger", false, 0, ""},
        {"en_US.UTF-8", as::ordinal, "21st 22nd", true, 21, " 22nd"},
        {"en_US.UTF-8", as::ordinal, "21th", false, 0, ""},
        {"es_ES.UTF-8", as::ordinal, "7.\xc2\xba", true, 7, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        std::istringstream in(r.text);
        in.imbue(icu_test::icu_locale(r.locale));
        // No row expects -1, so the check on v also proves that a failed read stores 0 and does
        // not leave the variable alone.
        double v = -1;
        in >> r.mode >> v;
        EXPECT_EQ(!in.fail(), r.ok);
        EXPECT_EQ(v, r.value);
        // Resets the state after a failed read or the end of the text; r.ok has been checked by
        // now, so nothing is lost.
        in.clear();
        std::ostringstream rest;
        rest << in.rdbuf();
        EXPECT_EQ(rest.str(), r.rest);
    }
}

} // namespace
