// std::numpunct and std::moneypunct of the icu backend against ICU's own
// symbols and currency data, and what std::num_put and std::money_put
// write with them.
#include "backend_icu/currency_layout.hpp"
#include "icu_oracle.hpp"

#include <gtest/gtest.h>

#include <unicode/dcfmtsym.h>
#include <unicode/numfmt.h>
#include <unicode/uchar.h>
#include <unicode/ucurr.h>

#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

using symbols = icu::DecimalFormatSymbols;

namespace {

// ICU holds each separator and symbol as a string, which may be longer than one character, so
// UnicodeString keeps the full value for the comparisons that follow.
struct icu_currency {
    icu::UnicodeString decimal, group, money_decimal, money_group, symbol, iso;
    // Starts at -1, a count no currency has, because the braced initialiser in currency_of fills
    // only the six strings and the number is set afterwards.
    int frac_digits = -1;
};

// Failures are reported with EXPECT because the function returns a value; a fatal ASSERT can only
// be used in a function returning void.
icu_currency currency_of(const char* icu_name)
{
    UErrorCode status = U_ZERO_ERROR;
    const symbols s(icu::Locale(icu_name), status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    // The initialisers must follow the order of the members in icu_currency. All six are strings,
    // so two swapped lines would still compile and only the comparisons would show it.
    icu_currency c{s.getSymbol(symbols::kDecimalSeparatorSymbol),
                   s.getSymbol(symbols::kGroupingSeparatorSymbol),
                   s.getSymbol(symbols::kMonetarySeparatorSymbol),
                   s.getSymbol(symbols::kMonetaryGroupingSeparatorSymbol),
                   s.getSymbol(symbols::kCurrencySymbol),
                   s.getSymbol(symbols::kIntlCurrencySymbol)};
    // The digit count belongs to the currency, not to the locale, so it is looked up by the ISO
    // code just stored in `c`. The lookup needs a terminated UTF-16 string, hence
    // getTerminatedBuffer.
    c.frac_digits = ucurr_getDefaultFractionDigits(c.iso.getTerminatedBuffer(), &status);
    return c;
}

struct punct_row {
    const char* posix;
    const char* icu;
    // What a narrow facet holds, where ICU's separator takes several bytes.
    char decimal;
    // Holds a usable character even in rows whose `grouping` is empty. There it is only what the
    // facet returns, since no groups are written with it.
    char thousands;
    // In the encoding of std::numpunct: each char is a group size counted from the right and the
    // last one repeats, so "\3\2" gives 12,34,567. An empty string means no grouping.
    const char* grouping;
    // Differs from `grouping` where the separator fits one wchar_t but has no one-byte form. The
    // put_money test compares the two strings to decide whether narrow output can match ICU.
    const char* wide_grouping;
    const wchar_t* wide_minus; ///< ICU's minus without bidi marks; a narrow one is "-"
};

// A separator of several UTF-8 bytes ends in one of two ways: the U+00A0 of ru_RU and sv_SE
// becomes a plain space and the groups stay, while de_CH, fr_FR and ar_EG lose their narrow
// groups.
const punct_row utf8_rows[] = {
    {"en_US.UTF-8", "en_US", '.', ',', "\3", "\3", L"-"},
    {"de_DE.UTF-8", "de_DE", ',', '.', "\3", "\3", L"-"},
    {"de_CH.UTF-8", "de_CH", '.', ',', "", "\3", L"-"},   // U+2019
    {"fr_FR.UTF-8", "fr_FR", ',', ',', "", "\3", L"-"},   // U+202F
    {"hi_IN.UTF-8", "hi_IN", '.', ',', "\3\2", "\3\2", L"-"},
    {"ar_EG.UTF-8", "ar_EG", '.', ',', "", "\3", L"-"},   // U+066B, U+066C; minus U+061C '-'
    {"ja_JP.UTF-8", "ja_JP", '.', ',', "\3", "\3", L"-"},
    {"ru_RU.UTF-8", "ru_RU", ',', ' ', "\3", "\3", L"-"}, // U+00A0
    {"sv_SE.UTF-8", "sv_SE", ',', ' ', "\3", "\3", L"\u2212"},
};

// Narrow punctuation is checked against the table, since ICU's value may not fit one byte, while
// wide punctuation is checked against ICU's own strings. Symbols and digit counts come from ICU
// for both.
TEST(icu_standard_punctuation, holds_icu_symbols_in_both_character_types)
{
    for (const punct_row& r : utf8_rows) {
        SCOPED_TRACE(r.posix);
        const std::locale l = icu_test::icu_locale(r.posix);
        const icu_currency icu = currency_of(r.icu);

        const auto& n = std::use_facet<std::numpunct<char>>(l);
        EXPECT_EQ(n.decimal_point(), r.decimal);
        EXPECT_EQ(n.thousands_sep(), r.thousands);
        EXPECT_EQ(n.grouping(), r.grouping);
        EXPECT_EQ(n.truename(), "true");
        EXPECT_EQ(n.falsename(), "false");
        const auto& w = std::use_facet<std::numpunct<wchar_t>>(l);
        // The single character is made into a string so that all of ICU's separator is compared; a
        // separator of two characters would not pass by its first one alone.
        EXPECT_EQ(std::wstring(1, w.decimal_point()), icu_test::wide(icu.decimal));
        EXPECT_EQ(std::wstring(1, w.thousands_sep()), icu_test::wide(icu.group));
        EXPECT_EQ(w.grouping(), r.wide_grouping);
        EXPECT_EQ(w.truename(), L"true");

        const auto& m = std::use_facet<std::moneypunct<char, false>>(l);
        const auto& mi = std::use_facet<std::moneypunct<char, true>>(l);
        EXPECT_EQ(m.curr_symbol(), icu_test::utf8(icu.symbol));
        // The international form carries its own trailing space, so en_US gives "USD " with four
        // characters. The layout cases with `ends_in_space` at the end of the file depend on this.
        EXPECT_EQ(mi.curr_symbol(), icu_test::utf8(icu.iso) + " ");
        EXPECT_EQ(m.frac_digits(), icu.frac_digits);
        EXPECT_EQ(mi.frac_digits(), icu.frac_digits);
        EXPECT_EQ(m.positive_sign(), "");
        EXPECT_EQ(m.negative_sign(), "-");
        EXPECT_EQ(m.grouping(), r.grouping);
        const auto& wm = std::use_facet<std::moneypunct<wchar_t, false>>(l);
        const auto& wmi = std::use_facet<std::moneypunct<wchar_t, true>>(l);
        EXPECT_EQ(wm.curr_symbol(), icu_test::wide(icu.symbol));
        EXPECT_EQ(wmi.curr_symbol(), icu_test::wide(icu.iso) + L" ");
        EXPECT_EQ(wm.frac_digits(), icu.frac_digits);
        // ICU keeps monetary separators apart from those of plain numbers, so these are compared
        // with money_decimal and money_group, not with the pair used for numpunct above.
        EXPECT_EQ(std::wstring(1, wm.decimal_point()), icu_test::wide(icu.money_decimal));
        EXPECT_EQ(std::wstring(1, wm.thousands_sep()), icu_test::wide(icu.money_group));
        EXPECT_EQ(wm.grouping(), r.wide_grouping);
        EXPECT_EQ(wm.negative_sign(), r.wide_minus);
    }
}

TEST(icu_standard_punctuation, narrow_legacy_code_sets_hold_the_nearest_form)
{
    struct row {
        const char* posix;
        char thousands;
        const char* symbol; ///< the ISO code where the code set lacks the symbol
        const wchar_t* wide_symbol;
    };
    // All three locales write a decimal comma and groups of three, which is why the loop checks
    // those as constants and the rows hold only what differs.
    const row rows[] = {
        {"de_DE.ISO-8859-1", '.', "EUR", L"\u20ac"},
        // U+00A0 is KOI8-R's 9A; U+20BD is not in KOI8-R.
        {"ru_RU.KOI8-R", '\x9a', "RUB", L"\u20bd"},
        // U+202F becomes the code set's no-break space.
        {"fr_FR.ISO-8859-1", '\xa0', "EUR", L"\u20ac"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.posix);
        const std::locale l = icu_test::icu_locale(r.posix);
        const auto& n = std::use_facet<std::numpunct<char>>(l);
        EXPECT_EQ(n.decimal_point(), ',');
        EXPECT_EQ(n.thousands_sep(), r.thousands);
        EXPECT_EQ(n.grouping(), "\3");
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ((std::use_facet<std::moneypunct<char, false>>(l).curr_symbol()), r.symbol);
        // Here the local and the international symbol differ only by the trailing space, since
        // both fall back on the ISO code. The std::string is needed because two character pointers
        // cannot be added.
        EXPECT_EQ((std::use_facet<std::moneypunct<char, true>>(l).curr_symbol()), r.symbol + std::string(" "));
        EXPECT_EQ((std::use_facet<std::moneypunct<char, false>>(l).thousands_sep()), r.thousands);
        // Wide text has no code set to limit it, so the real symbol is expected even where the
        // narrow facet holds the ISO code.
        EXPECT_EQ((std::use_facet<std::moneypunct<wchar_t, false>>(l).curr_symbol()), r.wide_symbol);
    }
    // The ISO code standing for the symbol is spaced from the digits as ICU
    // spaces it; "C" is ICU's en_US_POSIX, `¤ 0.00`.
    const std::pair<const char*, const char*> amounts[] = {
        {"de_DE.ISO-8859-1", "-1.234,56 EUR"}, {"tr_TR.ISO-8859-9", "-TRY 1.234,56"}, {"C", "-$ 1234.56"}};
    for (const auto& [name, amount] : amounts) {
        std::ostringstream out;
        out.imbue(icu_test::icu_locale(name));
        // put_money takes the amount in the smallest unit, so -123456 is 1234.56 with two fraction
        // digits. Without showbase the currency symbol would be left out.
        out << std::showbase << std::put_money(-123456.0L);
        EXPECT_EQ(out.str(), amount) << name;
    }
    // A code set without the locale's digits gets the punctuation of ASCII digits, as the writer shows them.
    const std::locale ar = icu_test::icu_locale("ar_EG.ISO-8859-6");
    // In contrast to the ar_EG.UTF-8 row, whose narrow grouping is empty, groups of three are
    // expected here, because the ASCII comma fits one byte.
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(ar).decimal_point(), '.');
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(ar).thousands_sep(), ',');
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(ar).grouping(), "\3");
    EXPECT_EQ(std::use_facet<std::numpunct<wchar_t>>(ar).decimal_point(), L'\u066b');
}

/// Amounts as std::money_put can write them, to compare ours with ICU's:
/// ASCII digits, the stream's fill (a plain space) for the pattern's space,
/// no bidi marks (ICU writes some outside the symbol). Group separators
/// stay, unless narrow, where a no-break space is a plain one.
icu::UnicodeString comparable(const icu::UnicodeString& s, bool narrow)
{
    icu::UnicodeString out;
    // Steps by code point, not by UTF-16 unit, so a digit or symbol outside the basic plane is
    // looked at whole.
    for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) {
        const UChar32 c = s.char32At(i);
        const int32_t next = s.moveIndex32(i, 1);
        // Looks at the neighbours in the input, not in the text built so far. In "1 234 €" with
        // no-break spaces, the first has a digit on both sides and counts as a group separator,
        // the second does not. The index checks keep a space at either end from counting.
        const bool between_digits = i > 0 && u_isdigit(s.char32At(i - 1)) && next < s.length() &&
                                    u_isdigit(s.char32At(next));
        if (u_charType(c) == U_FORMAT_CHAR)
            continue;
        // In wide text only spaces outside the digits are made plain, so a wrong group separator
        // such as U+00A0 in place of U+202F still fails the comparison.
        if (u_charType(c) == U_SPACE_SEPARATOR && (narrow || !between_digits))
            out.append(u' ');
        else if (u_isdigit(c))
            out.append(static_cast<UChar>(u'0' + u_charDigitValue(c)));
        else
            out.append(c);
    }
    return out;
}

// Writes `units` through the locale's facets and returns the text already normalised by
// comparable, so the caller has to pass only ICU's side through it, with the same `narrow` value.
template<typename CharType>
icu::UnicodeString put_money(const std::locale& l, long double units)
{
    std::basic_ostringstream<CharType> out;
    out.imbue(l);
    out << std::showbase << std::put_money(units);
    const std::basic_string<CharType> s = out.str();
    // The narrow branch expects UTF-8, which holds because the caller uses only the UTF-8 rows.
    // The lines after it are still compiled for char but not reached.
    if constexpr (sizeof(CharType) == 1)
        return comparable(icu_test::unicode(s), true);
    // Each wchar_t is taken as one whole code point and copied into a 32-bit element, the form
    // fromUTF32 reads.
    std::u32string wide(s.begin(), s.end());
    return comparable(icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(wide.data()),
                                                    static_cast<int32_t>(wide.size())),
                      false);
}

TEST(icu_standard_punctuation, std_put_money_writes_icu_currency_layout)
{
    for (const punct_row& r : utf8_rows) {
        SCOPED_TRACE(r.posix);
        const std::locale l = icu_test::icu_locale(r.posix);
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> f(
            icu::NumberFormat::createInstance(icu::Locale(r.icu), UNUM_CURRENCY, status));
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        // Brings both sides to the same amount: with two digits 123456789 units become 1234567.89
        // for ICU, and with the yen's none they stay 123456789.
        const int digits = currency_of(r.icu).frac_digits;
        // Both signs are needed, since the sign has its own place in the layout and the positive
        // one is empty.
        for (const long double units : {-123456789.0L, 123456789.0L}) {
            double amount = static_cast<double>(units);
            for (int i = 0; i < digits; ++i)
                amount /= 10;
            icu::UnicodeString icu_text;
            f->format(amount, icu_text);
            EXPECT_EQ(icu_test::utf8(put_money<wchar_t>(l, units)), icu_test::utf8(comparable(icu_text, false)));
            // Narrow: where the separators and the sign fit one byte each.
            if (std::string(r.grouping) == r.wide_grouping && std::wstring(r.wide_minus) == L"-") {
                // The condition leaves out de_CH, fr_FR and ar_EG by their empty narrow grouping,
                // and sv_SE by its U+2212 minus. The other five rows are compared.
                EXPECT_EQ(icu_test::utf8(put_money<char>(l, units)), icu_test::utf8(comparable(icu_text, true)));
            }
        }
    }
}

// hi_IN has uneven groups, 12,34,567, and de_DE swaps the point and the comma, so neither passes
// with the classic punctuation.
TEST(icu_standard_punctuation, std_num_put_groups_as_icu_does)
{
    for (const char* name : {"hi_IN.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(name);
        const std::locale l = icu_test::icu_locale(name);
        std::ostringstream narrow;
        // The standard num_put replaces whatever the locale holds for that facet, so the output
        // depends on numpunct alone. The new locale takes ownership of the facet, so it is not
        // deleted here.
        narrow.imbue(std::locale(l, new std::num_put<char>));
        // One fixed fraction digit makes 1234.5 come out as ICU's decimal style writes it; the
        // default fixed precision would add zeros. The integer is not affected by either setting.
        narrow << 1234567 << ' ' << std::fixed << std::setprecision(1) << 1234.5;
        std::wostringstream wide;
        wide.imbue(std::locale(l, new std::num_put<wchar_t>));
        wide << 1234567;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> f(icu::NumberFormat::createInstance(
            icu::Locale(std::string(name, 5).c_str()), UNUM_DECIMAL, status));
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        icu::UnicodeString integer, real;
        f->format(1234567.0, integer);
        f->format(1234.5, real);
        EXPECT_EQ(narrow.str(), icu_test::utf8(integer) + " " + icu_test::utf8(real));
        EXPECT_EQ(wide.str(), icu_test::wide(integer));
    }
}

// Turns the four fields of the resulting money pattern into four characters, so "-$v_" reads sign,
// symbol, value, none, and a failed case shows the whole layout at once.
std::string layout(const char* pattern, bool space_after_symbol, bool space_before_symbol, bool ends_in_space)
{
    const std::money_base::pattern p = halyx::locale::impl_icu::currency_layout(
        icu_test::unicode(pattern), space_after_symbol, space_before_symbol, ends_in_space);
    std::string s;
    // The characters stand in the order of the values of std::money_base::part, which run from
    // none as 0 to value as 4, so the field itself is the index.
    for (const char f : p.field)
        s += "_ $-v"[static_cast<int>(f)]; // none, space, symbol, sign, value
    return s;
}

TEST(icu_currency_layout, follows_the_pattern_and_icu_spacing)
{
    struct row {
        const char* pattern;
        bool space_after_symbol, space_before_symbol, ends_in_space;
        const char* want;
    };
    // Where a pattern has no minus, the sign is expected first, so the first two rows give the
    // same layout. In the fifth row the minus stands between symbol and digits, so no space is
    // added although both flags are set.
    const row rows[] = {
        {"\u00a4#,##0.00", false, false, false, "-$v_"},
        {"-\u00a4#,##0.00", false, false, false, "-$v_"},
        {"#,##0.00\u00a0\u00a4", false, false, false, "-v $"},
        {"\u00a4\u00a0#,##0.00", false, false, false, "-$ v"},
        {"\u00a4-#,##0.00", true, true, false, "$-v_"},
        {"\u00a4\u00a0-#,##0.00", false, false, false, "$ -v"},
        // Bidi marks and quoted text are no part of the layout.
        {"\u200f#,##0.00\u00a0\u00a4", false, false, false, "-v $"},
        {"'x'\u00a4#,##0.00'y'", false, false, false, "-$v_"},
        // ICU's spacing between a symbol of letters and the digits.
        {"\u00a4#,##0.00", true, true, false, "-$ v"},
        {"#,##0.00\u00a4", true, true, false, "-v $"},
        // "EUR " brings its own space after it, not before it.
        {"\u00a4\u00a4\u00a0#,##0.00", true, true, true, "-$v_"},
        {"#,##0.00\u00a0\u00a4\u00a4", true, true, true, "-v $"},
    };
    for (const row& r : rows)
        EXPECT_EQ(layout(r.pattern, r.space_after_symbol, r.space_before_symbol, r.ends_in_space), r.want)
            << r.pattern;
}

} // namespace
