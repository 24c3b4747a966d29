// Numbers, currency, dates and character classes through generated locales,
// checked against what the C library itself answers.
#include "test_locales.hpp"

#include <halyx/locale/formatting.hpp>
#include <halyx/locale/generator.hpp>

#include <gtest/gtest.h>

#include <ctime>
#include <iomanip>
#include <locale.h>
#include <locale>
#include <monetary.h>
#include <sstream>
#include <string>
#include <time.h>

namespace hl = halyx::locale;

namespace {

// Writes and reads numbers, money and dates and queries character classes through locales
// generated for formatting and parsing, then compares the results with fixed texts or with
// strfmon_l and strftime_l. The writing helpers imbue a new string stream; for numbers and
// currency they set display flags in the stream's ios_info before inserting the value, while
// put_time calls the time_put facet directly. Tables pair a locale name with its narrow and wide
// results, which can differ because a separator that is one wide character may take several bytes
// in narrow text.
std::locale formatting_locale(const std::string& name)
{
    hl::generator gen;
    gen.categories(hl::cat_formatting | hl::cat_parsing);
    return gen(name);
}

// ---- punctuation -------------------------------------------------------

struct punct_case {
    const char* locale;
    char decimal;
    // In the numpunct form: each char is a group size as a number, counted from the right, and the
    // last one repeats. So "\3\3" and "\3" both group by threes, yet the test tells them apart
    // because it compares the strings themselves. Empty means no grouping.
    std::string grouping;
    wchar_t wide_decimal;
    // L'\0' where the locale has no separator.
    wchar_t wide_sep;
    std::string wide_grouping;
};

// GoogleTest finds this by argument-dependent lookup and prints the locale name for a parameter
// instead of its raw bytes.
void PrintTo(const punct_case& c, std::ostream* os) { *os << c.locale; }

class posix_numpunct : public ::testing::TestWithParam<punct_case> {};

TEST_P(posix_numpunct, holds_one_character_per_separator)
{
    const punct_case& c = GetParam();
    HALYX_REQUIRE_LOCALE(c.locale);
    const std::locale l = formatting_locale(c.locale);
    const auto& n = std::use_facet<std::numpunct<char>>(l);
    EXPECT_EQ(n.decimal_point(), c.decimal);
    EXPECT_EQ(n.grouping(), c.grouping);
    // The names of the boolean values stay English in every locale of the table.
    EXPECT_EQ(n.truename(), "true");
    EXPECT_EQ(n.falsename(), "false");
    const auto& w = std::use_facet<std::numpunct<wchar_t>>(l);
    EXPECT_EQ(w.decimal_point(), c.wide_decimal);
    EXPECT_EQ(w.thousands_sep(), c.wide_sep);
    EXPECT_EQ(w.grouping(), c.wide_grouping);
    EXPECT_EQ(w.truename(), L"true");
}

// In ps_AF.UTF-8 even the decimal point, U+066B, takes two bytes. One char cannot hold it, so the
// narrow facet answers '.' while the wide one keeps the real character.
INSTANTIATE_TEST_SUITE_P(
    locales, posix_numpunct,
    ::testing::Values(punct_case{"C", '.', "", L'.', L'\0', ""},
                      punct_case{"de_DE.UTF-8", ',', "\3\3", L',', L'.', "\3\3"},
                      punct_case{"de_DE.ISO-8859-1", ',', "\3\3", L',', L'.', "\3\3"},
                      // Multi-byte separators: narrow grouping off, wide kept.
                      punct_case{"fr_FR.UTF-8", ',', "", L',', L'\u202f', "\3"},
                      punct_case{"ru_RU.UTF-8", ',', "", L',', L'\u202f', "\3\3"},
                      punct_case{"de_CH.UTF-8", '.', "", L'.', L'\u2019', "\3\3"},
                      punct_case{"ps_AF.UTF-8", '.', "", L'\u066b', L'\u066c', "\3"},
                      // KOI8-R's no-break space is the one byte 9A.
                      punct_case{"ru_RU.KOI8-R", ',', "\3\3", L',', L'\u00a0', "\3\3"},
                      punct_case{"ja_JP.EUC-JP", '.', "\3", L'.', L',', "\3"},
                      // An empty separator means no grouping.
                      punct_case{"bg_BG.UTF-8", ',', "", L',', L'\0', ""},
                      punct_case{"bg_BG.CP1251", ',', "", L',', L'\0', ""}));

TEST(posix_numpunct, narrow_separator_of_single_byte_code_sets)
{
    HALYX_REQUIRE_LOCALE("ru_RU.KOI8-R");
    // The temporary locale lives to the end of the full expression, long enough for this one call
    // on its facet.
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(formatting_locale("ru_RU.KOI8-R")).thousands_sep(), '\x9a');
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(formatting_locale("C")).thousands_sep(), '\0');
}

// What stands for a separator of several bytes, as in the other backends:
// a no-break space is a plain space, anything else no separator.
TEST(posix_numpunct, narrow_separator_of_several_bytes)
{
    struct row {
        const char* locale;
        char thousands;
        const char* grouping;
    };
    // With an empty grouping the ',' of fr_FR is never inserted. The @nbsp row keeps its grouping,
    // because the plain space can stand in for the separator.
    const row rows[] = {{"fr_FR.UTF-8", ',', ""}, {"ru_RU.UTF-8@nbsp", ' ', "\3\3"}};
    for (const row& r : rows) {
        HALYX_REQUIRE_LOCALE(r.locale);
        SCOPED_TRACE(r.locale);
        const std::locale l = formatting_locale(r.locale);
        EXPECT_EQ(std::use_facet<std::numpunct<char>>(l).thousands_sep(), r.thousands);
        EXPECT_EQ(std::use_facet<std::numpunct<char>>(l).grouping(), r.grouping);
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ((std::use_facet<std::moneypunct<char, false>>(l).thousands_sep()), r.thousands);
        EXPECT_EQ((std::use_facet<std::moneypunct<char, false>>(l).grouping()), r.grouping);
    }
}

// ---- numbers -----------------------------------------------------------

struct number_case {
    const char* locale;
    // Bytes in the locale's own code set, so not UTF-8 in every row: KOI8-R has 9A for its
    // separator.
    std::string narrow;
    std::wstring wide;
};

void PrintTo(const number_case& c, std::ostream* os) { *os << c.locale; }

class posix_numbers : public ::testing::TestWithParam<number_case> {};

// Three fixed decimals make 1234567.891 come out with all its digits, where the default precision
// of six would round it.
template<typename CharType>
std::basic_string<CharType> write_number(const std::locale& l, double v)
{
    std::basic_ostringstream<CharType> ss;
    ss.imbue(l);
    hl::ios_info::get(ss).display_flags(hl::display_number);
    ss << std::fixed << std::setprecision(3) << v;
    return ss.str();
}

TEST_P(posix_numbers, write_with_the_locale_punctuation)
{
    const number_case& c = GetParam();
    HALYX_REQUIRE_LOCALE(c.locale);
    const std::locale l = formatting_locale(c.locale);
    EXPECT_EQ(write_number<char>(l, 1234567.891), c.narrow);
    EXPECT_EQ(write_number<wchar_t>(l, 1234567.891), c.wide);
}

INSTANTIATE_TEST_SUITE_P(
    locales, posix_numbers,
    ::testing::Values(number_case{"C", "1234567.891", L"1234567.891"},
                      number_case{"de_DE.UTF-8", "1.234.567,891", L"1.234.567,891"},
                      // Separators of more than one byte are written whole, as printf's %'f writes them.
                      number_case{"fr_FR.UTF-8", "1\u202f" "234\u202f" "567,891", L"1\u202f234\u202f567,891"},
                      number_case{"ru_RU.UTF-8", "1\u202f" "234\u202f" "567,891", L"1\u202f234\u202f567,891"},
                      number_case{"de_CH.UTF-8", "1\u2019" "234\u2019" "567.891", L"1\u2019" L"234\u2019" L"567.891"},
                      number_case{"ps_AF.UTF-8", "1\u066c" "234\u066c" "567\u066b" "891",
                                  L"1\u066c" L"234\u066c" L"567\u066b" L"891"},
                      number_case{"bg_BG.UTF-8", "1234567,891", L"1234567,891"},
                      number_case{"ru_RU.KOI8-R", "1\x9a" "234\x9a" "567,891", L"1\u00a0" L"234\u00a0" L"567,891"}));

TEST(posix_numbers, read_back_with_the_locale_punctuation)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale l = formatting_locale("de_DE.UTF-8");
    // The points must be skipped as group separators and the comma taken as the decimal mark: a
    // parser with C punctuation would stop at "1.234".
    std::istringstream in("1.234.567,5");
    in.imbue(l);
    hl::ios_info::get(in).display_flags(hl::display_number);
    double v = 0;
    in >> v;
    EXPECT_FALSE(in.fail());
    EXPECT_DOUBLE_EQ(v, 1234567.5);
    std::wistringstream win(L"1.234,25");
    win.imbue(l);
    hl::ios_info::get(win).display_flags(hl::display_number);
    win >> v;
    EXPECT_FALSE(win.fail());
    EXPECT_DOUBLE_EQ(v, 1234.25);
}

// ---- currency ----------------------------------------------------------

std::string c_strfmon(const char* locale, const char* format, double v)
{
    // A locale_t of its own leaves the process-wide C locale untouched. The name must be one the
    // system has; the callers require it beforehand.
    locale_t l = newlocale(LC_ALL_MASK, locale, static_cast<locale_t>(0));
    char buf[4096];
    const ssize_t n = strfmon_l(buf, sizeof(buf), l, format, v);
    freelocale(l);
    // strfmon_l answers -1 when the text does not fit the buffer; that becomes an empty string.
    return n < 0 ? std::string() : std::string(buf, static_cast<std::size_t>(n));
}

// Writes v in the given currency style, padded with '*' to the width, and closes it with a bar.
template<typename CharType>
std::basic_string<CharType> write_currency(const std::locale& l, double v, std::uint64_t style, int width = 0,
                                           std::ios_base::fmtflags adjust = std::ios_base::right)
{
    std::basic_ostringstream<CharType> ss;
    ss.imbue(l);
    hl::ios_info::get(ss).display_flags(hl::display_currency);
    hl::ios_info::get(ss).currency_flags(style);
    ss.setf(adjust, std::ios_base::adjustfield);
    // The width holds for one insertion, so the bar itself goes out unpadded and shows where the
    // field ends, as in "$12.50*******|".
    ss << std::setw(width) << std::setfill(CharType('*')) << v << CharType('|');
    return ss.str();
}

TEST(posix_currency, national_and_international_forms_come_from_strfmon)
{
    struct row {
        const char* locale;
        std::string national;
        std::wstring wide_national;
        std::string iso;
    };
    // ISO-8859-1 has no euro sign, so there the national form spells EUR and matches the
    // international one.
    const row rows[] = {
        {"de_DE.UTF-8", "1.234,50 \xe2\x82\xac", L"1.234,50 \u20ac", "1.234,50 EUR"},
        {"en_US.UTF-8", "$1,234.50", L"$1,234.50", "USD 1,234.50"},
        {"de_DE.ISO-8859-1", "1.234,50 EUR", L"1.234,50 EUR", "1.234,50 EUR"},
    };
    for (const row& r : rows) {
        HALYX_REQUIRE_LOCALE(r.locale);
        const std::locale l = formatting_locale(r.locale);
        // Checks the table against the C library first, so a changed system locale is not mistaken
        // for a fault in the facet.
        ASSERT_EQ(c_strfmon(r.locale, "%n", 1234.5), r.national) << "the C library changed";
        EXPECT_EQ(write_currency<char>(l, 1234.5, hl::currency_style_default), r.national + "|") << r.locale;
        EXPECT_EQ(write_currency<char>(l, 1234.5, hl::currency_style_iso), r.iso + "|") << r.locale;
        EXPECT_EQ(write_currency<wchar_t>(l, 1234.5, hl::currency_style_national), r.wide_national + L"|")
            << r.locale;
    }
}

TEST(posix_currency, width_fill_and_adjustment_apply_as_to_other_values)
{
    HALYX_REQUIRE_LOCALE("en_US.UTF-8");
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale us = formatting_locale("en_US.UTF-8");
    const std::locale de = hl::generator()("de_DE.UTF-8"); // with the info facet: UTF-8 is counted in code points
    // "$12.50" has six characters, so a width of 13 leaves seven stars. A width of 3, below, is
    // too small and must not cut the amount.
    EXPECT_EQ(write_currency<char>(us, 12.5, hl::currency_style_default, 13), "*******$12.50|");
    EXPECT_EQ(write_currency<char>(us, 12.5, hl::currency_style_default, 13, std::ios_base::left), "$12.50*******|");
    EXPECT_EQ(write_currency<char>(us, 12.5, hl::currency_style_default, 3), "$12.50|");
    // Counted in code points: "12,50 €" is seven.
    EXPECT_EQ(write_currency<char>(de, 12.5, hl::currency_style_default, 10), "***12,50 \xe2\x82\xac|");
    // The wide text has the same seven characters and so the same three stars. Counting the nine
    // bytes of the narrow text would leave one.
    EXPECT_EQ(write_currency<wchar_t>(de, 12.5, hl::currency_style_default, 10), L"***12,50 \u20ac|");
}

TEST(posix_currency, long_amounts_are_written_whole)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale l = formatting_locale("de_DE.UTF-8");
    // The whole part has 301 digits and 100 separators, far more than an everyday amount, which
    // tests that the output grows with the text.
    const double big = 1e300;
    const std::string expected = c_strfmon("de_DE.UTF-8", "%n", big);
    // Also rules out the empty string that c_strfmon returns on failure, which would make the
    // comparison below meaningless.
    ASSERT_GT(expected.size(), 300u);
    EXPECT_EQ(write_currency<char>(l, big, hl::currency_style_default), expected + "|");
}

// ---- dates and times ---------------------------------------------------

std::tm sample_time()
{
    // The fields must agree with one another, because strftime prints them as given and normalizes
    // nothing. Months and year days count from 0: the 334 days before December plus 20 make day
    // 354, hence tm_yday 353, and that day is a Sunday, tm_wday 0.
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 20;
    t.tm_hour = 22;
    t.tm_min = 37;
    t.tm_sec = 9;
    t.tm_wday = 0;
    t.tm_yday = 353;
    return t;
}

std::string c_strftime(const char* locale, const char* format, const std::tm& t)
{
    locale_t l = newlocale(LC_ALL_MASK, locale, static_cast<locale_t>(0));
    char buf[512];
    // The count excludes the closing NUL. It is 0 when the text does not fit, so the result is
    // then empty.
    const std::size_t n = strftime_l(buf, sizeof(buf), format, &t, l);
    freelocale(l);
    return std::string(buf, n);
}

// Calls the facet over the whole pattern. This overload of put copies ordinary characters itself
// and calls do_put once per conversion, handing on an E or O modifier, whereas c_strftime gives
// the C library the pattern in one piece.
template<typename CharType>
std::basic_string<CharType> put_time(const std::locale& l, const std::basic_string<CharType>& pattern)
{
    std::basic_ostringstream<CharType> ss;
    ss.imbue(l);
    const std::tm t = sample_time();
    std::use_facet<std::time_put<CharType>>(l).put(std::ostreambuf_iterator<CharType>(ss), ss, CharType(' '), &t,
                                                   pattern.data(), pattern.data() + pattern.size());
    return ss.str();
}

TEST(posix_time_put, writes_exactly_what_strftime_writes)
{
    const std::tm t = sample_time();
    // Locales whose %x, %X and %c patterns hold names, eras, text and
    // other code sets; %Ex beside the plain ones.
    for (const char* locale : {"de_DE.UTF-8", "en_US.UTF-8", "fr_FR.UTF-8", "C", "ja_JP.EUC-JP", "ru_RU.KOI8-R",
                               "ar_EG.UTF-8", "th_TH.UTF-8", "ko_KR.UTF-8"}) {
        HALYX_REQUIRE_LOCALE(locale);
        const std::locale l = formatting_locale(locale);
        // The explicit template argument of put_time<char> lets these C strings convert to
        // std::string; deduction from a const char* would fail.
        for (const char* pattern : {"%x", "%X", "%c", "%A, %d. %B %Y %H:%M", "%Od|%Ey", "[%c|%x %X]", "%Ex %EX %Ec"})
            EXPECT_EQ(put_time<char>(l, pattern), c_strftime(locale, pattern, t)) << locale << " " << pattern;
    }
}

TEST(posix_time_put, wide_text_is_converted_from_the_code_set)
{
    struct row {
        const char* locale;
        std::wstring pattern;
        std::wstring expected;
    };
    // The pattern's own text must survive beside the converted names: the ä after %B is already
    // wide and has to come out unchanged.
    const row rows[] = {
        {"de_DE.UTF-8", L"%A %x", L"Sonntag 20.12.2026"},
        {"de_DE.UTF-8", L"%X|%c", L"22:37:09|So 20 Dez 2026 22:37:09 UTC"},
        {"de_DE.ISO-8859-1", L"%B \u00e4", L"Dezember \u00e4"},
        {"ru_RU.KOI8-R", L"%A, %x", L"\u0412\u043e\u0441\u043a\u0440\u0435\u0441\u0435\u043d\u044c\u0435, 20.12.2026"},
        {"ja_JP.EUC-JP", L"%x", L"2026\u5e7412\u670820\u65e5"},
    };
    for (const row& r : rows) {
        HALYX_REQUIRE_LOCALE(r.locale);
        EXPECT_EQ(put_time<wchar_t>(formatting_locale(r.locale), r.pattern), r.expected) << r.locale;
    }
}

TEST(posix_time_put, numbers_as_dates_use_the_locale_patterns)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    std::ostringstream ss;
    ss.imbue(formatting_locale("de_DE.UTF-8"));
    hl::ios_info::get(ss).display_flags(hl::display_date);
    // Fixes the zone so that the result does not depend on the machine: west of Greenwich this
    // instant still falls on 31 December 1970.
    hl::ios_info::get(ss).time_zone("GMT");
    // 1970 has 365 days, so 31,536,000 seconds after the epoch is midnight on 1 January 1971.
    ss << 86400 * 365;  // 1971-01-01
    EXPECT_EQ(ss.str(), "01.01.1971");
}

// ---- character classes -------------------------------------------------

#if defined(__GLIBCXX__)
// The standard narrow ctype fills its widen and narrow tables on the first
// call; threads sharing a fresh locale made that call at once and raced on
// the tables. The facet must be complete before the locale is handed out.
struct ctype_tables : std::ctype<char> {
    // Reads protected members of libstdc++'s ctype<char>. Naming them through the derived struct
    // satisfies access control, while the member pointers still belong to the base class and so
    // apply to any ctype<char> object without a cast.
    static bool filled(const std::ctype<char>& ct)
    {
        return ct.*(&ctype_tables::_M_widen_ok) != 0 && ct.*(&ctype_tables::_M_narrow_ok) != 0;
    }
};

TEST(posix_ctype, narrow_tables_are_filled_before_first_use)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale l = formatting_locale("de_DE.UTF-8");
    const auto& ct = std::use_facet<std::ctype<char>>(l);
    // Must come before the widen and narrow calls below, since those would fill the tables
    // themselves.
    EXPECT_TRUE(ctype_tables::filled(ct));
    EXPECT_EQ(ct.widen('x'), 'x');
    EXPECT_EQ(ct.narrow('y', '?'), 'y');
}
#endif

TEST(posix_ctype, wide_classes_come_from_the_locale)
{
    HALYX_REQUIRE_LOCALE("ru_RU.UTF-8");
    const std::locale ct_locale = formatting_locale("ru_RU.UTF-8");
    const auto& ct = std::use_facet<std::ctype<wchar_t>>(ct_locale);
    using cb = std::ctype_base;
    EXPECT_TRUE(ct.is(cb::alpha, L'\u0436'));
    EXPECT_TRUE(ct.is(cb::upper, L'\u0416'));
    EXPECT_FALSE(ct.is(cb::lower, L'\u0416'));
    EXPECT_TRUE(ct.is(cb::alnum, L'7'));
    EXPECT_TRUE(ct.is(cb::blank, L' '));
    EXPECT_TRUE(ct.is(cb::space, L' '));

    // Seven characters of different kinds: a letter, a Cyrillic letter, a space, a digit, the
    // control character U+0001 at index 4, a comma and é.
    const std::wstring s = L"a\u0436 7\u0001,\u00e9";
    std::vector<cb::mask> masks(s.size());
    EXPECT_EQ(ct.is(s.data(), s.data() + s.size(), masks.data()), s.data() + s.size());
    // alnum and graph are left out because the standard defines them as combinations of classes
    // listed here.
    const cb::mask ten[] = {cb::space, cb::print, cb::cntrl, cb::upper,  cb::lower,
                            cb::alpha, cb::digit, cb::xdigit, cb::punct, cb::blank};
    for (std::size_t i = 0; i < s.size(); ++i)
        for (cb::mask m : ten)
            EXPECT_EQ((masks[i] & m) != 0, ct.is(m, s[i])) << "character " << i << " mask " << m;
    EXPECT_NE(masks[0] & cb::print, 0);
    EXPECT_NE(masks[4] & cb::cntrl, 0);

    const std::wstring abc1 = L"abc1", abc = L"abc";
    // scan_is returns the first character in the class and scan_not the first outside it, here the
    // '1' at index 3 both times. With nothing found the answer is the end pointer, which for an
    // empty range is also its start.
    EXPECT_EQ(ct.scan_is(cb::digit, abc1.data(), abc1.data() + 4), abc1.data() + 3);
    EXPECT_EQ(ct.scan_is(cb::digit, abc.data(), abc.data() + 3), abc.data() + 3);
    EXPECT_EQ(ct.scan_not(cb::alpha, abc.data(), abc.data() + 3), abc.data() + 3);
    EXPECT_EQ(ct.scan_not(cb::alpha, abc1.data(), abc1.data() + 4), abc1.data() + 3);
    EXPECT_EQ(ct.scan_is(cb::alpha, abc.data(), abc.data()), abc.data());
}

} // namespace
