/*
 * Checks the std backend's create_formatting and create_parsing: which facets they put on the
 * classic locale, and how numbers, money and dates come out when streams go through them. The
 * helpers build such a locale, imbue a string stream, set its ios_info and return the text.
 * Parameterised tables cover numbers in both directions, while separate tests look at the
 * narrowing of wide separators and at time_put_from_base, alone and across threads. Settings in
 * ios_info belong to the stream and must be in place before a value is written or read.
 */
#include "backend_std/formatting.hpp"
#include "backend_std/time_put_from_base.hpp"
#include "backend_std/utf8_punct_from_wide.hpp"
#include "test_locales.hpp"

#include <halyx/locale/formatting.hpp>

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

namespace hl = halyx::locale;
namespace is = halyx::locale::impl_std;
using is::utf8_support;

namespace {

const std::locale classic = std::locale::classic();

// Looks for the exact spelling "UTF-8" anywhere in the name, so "ru_RU.UTF-8@nbsp" counts as
// UTF-8, while "de_DE.ISO-8859-1" and "C" do not. A name spelled with "utf8" would be taken as not
// UTF-8.
utf8_support mode_of(const std::string& name)
{
    return name.find("UTF-8") != std::string::npos ? utf8_support::utf8_wide_assisted : utf8_support::not_utf8;
}

template<typename CharType>
std::locale formatting(const std::string& name)
{
    return is::create_formatting(classic, name, sizeof(CharType) == 1 ? hl::chars_narrow : hl::chars_wide,
                                 mode_of(name));
}

/// `value` written to a stream of `l` with the given display flags.
template<typename CharType, typename T>
std::basic_string<CharType> write(const std::locale& l, std::uint64_t display, T value, const char* tz = "GMT")
{
    std::basic_ostringstream<CharType> os;
    os.imbue(l);
    hl::ios_info::get(os).display_flags(display);
    // The zone defaults to GMT so that the value 0 prints as 1 January 1970 wherever the test
    // runs.
    hl::ios_info::get(os).time_zone(tz);
    os << value;
    return os.str();
}

TEST(std_narrow_separators, forced_into_printable_ascii)
{
    struct row {
        wchar_t decimal, thousands;
        const char* grouping;
        char want_decimal, want_thousands;
        const char* want_grouping;
    };
    // Each row holds the wide decimal point, thousands separator and grouping, then the three
    // expected narrow values. When grouping is switched off the thousands character still gets a
    // value, the comma, even beside a decimal comma; with empty group sizes it is not written. A
    // replaced decimal point switches grouping off whatever the thousands separator is: 0x66B with
    // a plain comma gives '.', ',' and no groups, though that comma would have been kept beside an
    // ASCII decimal point.
    const row rows[] = {
        {L'.', L',', "\3", '.', ',', "\3"},
        {L',', L'.', "\3\3", ',', '.', "\3\3"},
        {L',', L' ', "\3", ',', ' ', "\3"},
        // The no-break space becomes a plain space and keeps the grouping.
        {L',', 0xA0, "\3\3", ',', ' ', "\3\3"},
        // Any other separator, or none, switches grouping off.
        {L',', 0x202F, "\3\3", ',', ',', ""},
        {L'.', 0x2019, "\3", '.', ',', ""},
        {L',', 0, "\3", ',', ',', ""},
        {L',', 0x7F, "\3", ',', ',', ""},
        // A decimal point outside printable ASCII becomes '.'.
        {0x66B, 0x66C, "\3", '.', ',', ""},
        {0x66B, L',', "\3", '.', ',', ""},
        {0x66B, 0xA0, "\3", '.', ',', ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::Message() << std::hex << "decimal " << int(r.decimal) << " thousands " << int(r.thousands));
        const is::narrow_separators s = is::narrow_from_wide(r.decimal, r.thousands, r.grouping);
        EXPECT_EQ(s.decimal_char, r.want_decimal);
        EXPECT_EQ(s.thousands_char, r.want_thousands);
        EXPECT_EQ(s.group_sizes, r.want_grouping);
    }
}

struct number_case {
    const char* locale;
    long long integer;
    double real;
    std::string integer_text;
    std::string real_text;
};

// Lets GoogleTest name a failing parameter by its locale; without a printer it would dump the
// bytes of the struct.
void PrintTo(const number_case& c, std::ostream* os)
{
    *os << c.locale;
}

class narrow_numbers : public ::testing::TestWithParam<number_case> {};

TEST_P(narrow_numbers, use_the_locale_punctuation)
{
    const number_case& c = GetParam();
    HALYX_REQUIRE_LOCALE(c.locale);
    const std::locale l = formatting<char>(c.locale);
    EXPECT_EQ(write<char>(l, hl::display_number, c.integer), c.integer_text);
    EXPECT_EQ(write<char>(l, hl::display_number, c.real), c.real_text);
    // Classic display ignores the locale.
    EXPECT_EQ(write<char>(l, hl::display_classic, c.integer), std::to_string(c.integer));
}

INSTANTIATE_TEST_SUITE_P(
    std_formatting, narrow_numbers,
    ::testing::Values(
        // Separators of more than one byte are written whole: U+00A0, U+202F, U+2019.
        number_case{"ru_RU.UTF-8@nbsp", 1234567, 1234.5, "1\u00a0" "234\u00a0" "567", "1\u00a0" "234,5"},
        number_case{"ru_RU.UTF-8", 1234567, 1234.5, "1\u202f" "234\u202f" "567", "1\u202f" "234,5"},
        number_case{"fr_FR.UTF-8", 1234567, 2.5, "1\u202f" "234\u202f" "567", "2,5"},
        number_case{"de_CH.UTF-8", 1234567, 2.5, "1\u2019" "234\u2019" "567", "2.5"},
        number_case{"de_DE.UTF-8", 1234567, 2.5, "1.234.567", "2,5"},
        number_case{"en_US.UTF-8", 1234567, 2.5, "1,234,567", "2.5"},
        number_case{"de_DE.ISO-8859-1", 1234567, 2.5, "1.234.567", "2,5"},
        // So is a decimal point outside ASCII; no separator at all means no grouping.
        number_case{"ps_AF.UTF-8", 1234567, 2.5, "1\u066c" "234\u066c" "567", "2\u066b" "5"},
        number_case{"bg_BG.UTF-8", 1234567, 2.5, "1234567", "2,5"},
        number_case{"C", 1234567, 2.5, "1234567", "2.5"}));

TEST(std_formatting, wide_numbers_keep_the_wide_separators)
{
    HALYX_REQUIRE_LOCALE("fr_FR.UTF-8");
    HALYX_REQUIRE_LOCALE("de_CH.UTF-8");
    EXPECT_EQ(write<wchar_t>(formatting<wchar_t>("fr_FR.UTF-8"), hl::display_number, 1234567), L"1\u202F234\u202F567");
    EXPECT_EQ(write<wchar_t>(formatting<wchar_t>("de_CH.UTF-8"), hl::display_number, 1234567), L"1\u2019234\u2019567");
}

TEST(std_formatting, utf8_punctuation_comes_from_the_wide_facets)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    HALYX_REQUIRE_LOCALE("ru_RU.UTF-8@nbsp");
    const std::locale de = formatting<char>("de_DE.UTF-8");
    const auto& np = std::use_facet<std::numpunct<char>>(de);
    EXPECT_NE(dynamic_cast<const is::utf8_numpunct_from_wide*>(&np), nullptr);
    EXPECT_EQ(np.truename(), "true");
    EXPECT_EQ(np.falsename(), "false");
    // A currency symbol outside ASCII comes out as its UTF-8 bytes.
    EXPECT_EQ((std::use_facet<std::moneypunct<char, false>>(de).curr_symbol()), "\xE2\x82\xAC");
    // The international form gives the ISO code; its fourth character, the space, is part of the
    // symbol and shows up in formatted amounts.
    EXPECT_EQ((std::use_facet<std::moneypunct<char, true>>(de).curr_symbol()), "EUR ");
    EXPECT_EQ((std::use_facet<std::moneypunct<char, false>>(de).frac_digits()), 2);
    const std::locale nb = formatting<char>("ru_RU.UTF-8@nbsp");
    const auto& mp = std::use_facet<std::moneypunct<char, false>>(nb);
    // U+00A0 takes two bytes in UTF-8 but thousands_sep returns a single char, so the facet
    // reports a plain space and keeps the grouping.
    EXPECT_EQ(mp.thousands_sep(), ' ');
    EXPECT_EQ(mp.grouping(), "\3\3");
    EXPECT_EQ(mp.curr_symbol(), "\xE2\x82\xBD");
    EXPECT_EQ(mp.negative_sign(), "-");
    // No narrow by-name punctuation or ctype is installed for a UTF-8 locale.
    EXPECT_TRUE(&std::use_facet<std::ctype<char>>(de) == &std::use_facet<std::ctype<char>>(classic));
}

TEST(std_formatting, currency_through_the_money_facets)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    HALYX_REQUIRE_LOCALE("ru_RU.UTF-8@nbsp");
    std::ostringstream os;
    os.imbue(formatting<char>("de_DE.UTF-8"));
    hl::ios_info::get(os).display_flags(hl::display_currency);
    os << 1234.5;
    // The flags stay on the stream, so changing just the currency style keeps display_currency for
    // the second amount. The trailing space in the expected text belongs to "EUR ", and 1234.5
    // gains its last zero because the locale asks for two fraction digits.
    hl::ios_info::get(os).currency_flags(hl::currency_style_iso);
    os << '|' << 1234.5;
    EXPECT_EQ(os.str(), "1.234,50 \xE2\x82\xAC|1.234,50 EUR ");
    // Unlike display_number, which writes U+00A0 whole, currency shows the plain space that the
    // money facet reports.
    EXPECT_EQ(write<char>(formatting<char>("ru_RU.UTF-8@nbsp"), hl::display_currency, 1234.5),
              "1 234,50 \xE2\x82\xBD");
    EXPECT_EQ(write<wchar_t>(formatting<wchar_t>("de_DE.UTF-8"), hl::display_currency, 1234.5), L"1.234,50 \u20AC");
}

TEST(std_formatting, dates_through_the_named_time_put)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    HALYX_REQUIRE_LOCALE("ru_RU.UTF-8");
    HALYX_REQUIRE_LOCALE("ru_RU.KOI8-R");
    EXPECT_EQ(write<char>(formatting<char>("de_DE.UTF-8"), hl::display_date, 0), "01.01.1970");
    std::ostringstream os;
    os.imbue(formatting<char>("ru_RU.UTF-8"));
    hl::ios_info::get(os).display_flags(hl::display_pattern);
    hl::ios_info::get(os).time_zone("GMT");
    // The value 0 is Thursday, 1 January 1970. The Russian month is expected in the genitive, the
    // form used after a day number.
    hl::ios_info::get(os).date_time_pattern_set().set("%A %d %B");
    os << 0;
    EXPECT_EQ(os.str(), "\xD0\xA7\xD0\xB5\xD1\x82\xD0\xB2\xD0\xB5\xD1\x80\xD0\xB3 01 "
                        "\xD1\x8F\xD0\xBD\xD0\xB2\xD0\xB0\xD1\x80\xD1\x8F");
    std::wostringstream wos;
    wos.imbue(formatting<wchar_t>("ru_RU.KOI8-R"));
    hl::ios_info::get(wos).display_flags(hl::display_pattern);
    hl::ios_info::get(wos).time_zone("GMT");
    hl::ios_info::get(wos).date_time_pattern_set().set(L"%B");
    wos << 0;
    EXPECT_EQ(wos.str(), L"\u044F\u043D\u0432\u0430\u0440\u044F");
}

TEST(std_time_put_from_base, ignores_the_stream_locale)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const is::time_put_from_base<char> facet(std::locale("de_DE.UTF-8"), 1);
    // This is 1 January 2024, a Monday. The weekday is set by hand, since formatting reads tm_wday
    // and does not work it out from the date.
    std::tm t{};
    t.tm_year = 124;
    t.tm_mday = 1;
    t.tm_wday = 1;
    std::ostringstream os;  // classic locale
    facet.put(std::ostreambuf_iterator<char>(os), os, '*', &t, 'A');
    os << '|';
    // The O modifier asks for the locale's alternative digits; German has none, so the result is a
    // plain 01. The fill character '*' is not expected in the output.
    facet.put(std::ostreambuf_iterator<char>(os), os, '*', &t, 'd', 'O');
    EXPECT_EQ(os.str(), "Montag|01");
}

TEST(std_time_put_from_base, alternating_locales_and_threads)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    HALYX_REQUIRE_LOCALE("fr_FR.UTF-8");
    const std::locale de = formatting<char>("de_DE.UTF-8");
    const std::locale fr = formatting<char>("fr_FR.UTF-8");
    const std::locale wde = formatting<wchar_t>("de_DE.UTF-8");
    auto month = [](const std::locale& l) {
        std::ostringstream os;
        os.imbue(l);
        hl::ios_info::get(os).display_flags(hl::display_pattern);
        hl::ios_info::get(os).time_zone("GMT");
        hl::ios_info::get(os).date_time_pattern_set().set("%B");
        os << 0;
        return os.str();
    };
    auto check = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            EXPECT_EQ(month(de), "Januar");
            EXPECT_EQ(month(fr), "janvier");
            EXPECT_EQ(write<wchar_t>(wde, hl::display_date, 0), L"01.01.1970");
            // Every facet but time_put comes from the German locale here, so the French month
            // shows that the facet's own locale decides. A fresh facet is made in each round while
            // other threads are formatting.
            EXPECT_EQ(month(std::locale(de, new is::time_put_from_base<char>(std::locale("fr_FR.UTF-8")))), "janvier");
        }
    };
    check(2);
    // The check lambda refers to locals of this function, so the threads must be joined before
    // those go out of scope. Destroying a std::thread that is still joinable would also end the
    // process.
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back(check, 50);
    for (auto& t : threads)
        t.join();
}

// The standard library's own facets of the named locale, none of the library's.
template<typename Facet>
bool named_facet(const std::locale& l, const std::locale& named)
{
    const Facet& f = std::use_facet<Facet>(l);
    // typeid sees the dynamic type. A named locale's facet may have the same class as the classic
    // one, so the type alone proves little; the address check rules out that the classic facet was
    // simply left in place.
    return typeid(f) == typeid(std::use_facet<Facet>(named)) && &f != &std::use_facet<Facet>(classic);
}

TEST(std_formatting, not_utf8_uses_the_named_locales_facets)
{
    HALYX_REQUIRE_LOCALE("de_DE.ISO-8859-1");
    const std::locale named("de_DE.ISO-8859-1");
    const std::locale f = formatting<char>("de_DE.ISO-8859-1");
    EXPECT_TRUE(named_facet<std::numpunct<char>>(f, named));
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(f).decimal_point(), ',');
    EXPECT_NE(dynamic_cast<const is::time_put_from_base<char>*>(&std::use_facet<std::time_put<char>>(f)), nullptr);
    // Parsing alone installs punctuation, money punctuation and ctype, and the parser.
    const std::locale p = is::create_parsing(classic, "de_DE.ISO-8859-1", hl::chars_narrow, utf8_support::not_utf8);
    EXPECT_TRUE(named_facet<std::numpunct<char>>(p, named));
    EXPECT_TRUE((named_facet<std::moneypunct<char, true>>(p, named)));
    EXPECT_TRUE((named_facet<std::moneypunct<char, false>>(p, named)));
    EXPECT_TRUE(named_facet<std::ctype<char>>(p, named));
    using intl_punct = std::moneypunct<char, true>;
    EXPECT_EQ(std::use_facet<intl_punct>(p).curr_symbol(), std::use_facet<intl_punct>(named).curr_symbol());
    EXPECT_TRUE(std::use_facet<std::ctype<char>>(p).is(std::ctype_base::upper, '\xc4')); // Ä in Latin-1
    EXPECT_TRUE(&std::use_facet<std::time_put<char>>(p) == &std::use_facet<std::time_put<char>>(classic));
    EXPECT_TRUE(&std::use_facet<std::num_get<char>>(p) != &std::use_facet<std::num_get<char>>(classic));
}

#if defined(__GLIBCXX__)
// The standard narrow ctype fills its widen and narrow tables on the first
// call; threads sharing a fresh locale made that call at once and raced.
struct ctype_tables : std::ctype<char> {
    // The two flags are protected members of libstdc++'s ctype. Naming them through the derived
    // class is allowed and gives a pointer to member of std::ctype<char>, which applies to any
    // such facet without casting it. Zero means that the table has not been filled.
    static bool filled(const std::ctype<char>& ct)
    {
        return ct.*(&ctype_tables::_M_widen_ok) != 0 && ct.*(&ctype_tables::_M_narrow_ok) != 0;
    }
};

TEST(std_formatting, narrow_ctype_tables_are_filled_before_first_use)
{
    HALYX_REQUIRE_LOCALE("de_DE.ISO-8859-1");
    // The flags are read before the test widens or narrows anything through the facet, as such a
    // call would fill the tables itself.
    for (const std::locale& l :
         {formatting<char>("de_DE.ISO-8859-1"),
          is::create_parsing(classic, "de_DE.ISO-8859-1", hl::chars_narrow, utf8_support::not_utf8)})
        EXPECT_TRUE(ctype_tables::filled(std::use_facet<std::ctype<char>>(l)));
}
#endif

struct parse_case {
    const char* locale;
    std::string text;
    long long value;
};

void PrintTo(const parse_case& c, std::ostream* os)
{
    *os << c.locale << " \"" << c.text << '"';
}

class narrow_parsing : public ::testing::TestWithParam<parse_case> {};

TEST_P(narrow_parsing, reads_locale_numbers)
{
    const parse_case& c = GetParam();
    HALYX_REQUIRE_LOCALE(c.locale);
    // The variable and the namespace alias share the name "is". Before :: only namespaces and
    // types are looked up, so is::create_parsing below still finds the factory.
    std::istringstream is(c.text);
    is.imbue(is::create_parsing(classic, c.locale, hl::chars_narrow, mode_of(c.locale)));
    hl::ios_info::get(is).display_flags(hl::display_number);
    long long v = 0;
    is >> v;
    // Reading to the end of the text may set eofbit, which fail() ignores; good() would be too
    // strict.
    EXPECT_FALSE(is.fail());
    EXPECT_EQ(v, c.value);
}

// Without grouping, integer input would stop at the first separator: "1.234" would yield 1. The
// U+00A0 row has a two-byte separator, which a thousands separator of one char cannot match.
INSTANTIATE_TEST_SUITE_P(std_parsing, narrow_parsing,
                         ::testing::Values(parse_case{"de_DE.UTF-8", "1.234.567", 1234567},
                                           parse_case{"ru_RU.UTF-8@nbsp", "1\u00a0" "234\u00a0" "567", 1234567},
                                           parse_case{"en_US.UTF-8", "1,234", 1234},
                                           parse_case{"de_DE.ISO-8859-1", "1.234", 1234}));

TEST(std_parsing, currency_amounts)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    std::istringstream is("1.234,56 \xE2\x82\xAC");
    is.imbue(is::create_parsing(classic, "de_DE.UTF-8", hl::chars_narrow, utf8_support::utf8_wide_assisted));
    hl::ios_info::get(is).display_flags(hl::display_currency);
    double v = 0;
    is >> v;
    EXPECT_FALSE(is.fail());
    EXPECT_DOUBLE_EQ(v, 1234.56);
}

TEST(std_formatting, other_character_types_return_the_base)
{
    for (hl::char_type_mask type : {hl::chars_utf16, hl::chars_utf32}) {
        EXPECT_TRUE(is::create_formatting(classic, "C", type, utf8_support::not_utf8) == classic);
        EXPECT_TRUE(is::create_parsing(classic, "C", type, utf8_support::utf8_wide_assisted) == classic);
    }
}

} // namespace
