/*
 * Reads a locale's number and currency punctuation out of ICU and shares the result between
 * facets. shared_punctuation::get is the way in: it fetches the locale's data through a
 * process-wide store keyed by locale name, and icu_punctuation::read does the ICU work when the
 * store asks for it. The values stay in UTF-16 there; punctuation_text converts them later for one
 * codec and character type.
 */
#include "backend_icu/icu_punctuation.hpp"

#include "backend_icu/code_set_form.hpp"
#include "backend_icu/icu_error.hpp"
#include "encodings/kept_per_name.hpp"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>

#include <climits>
#include <string>
#include <utility>

namespace halyx {
namespace locale {
namespace impl_icu {
namespace {

using symbols = icu::DecimalFormatSymbols;

// Gives the locale's format as a DecimalFormat, which has the pattern and group size getters used
// below. A format of another class is reported as U_UNSUPPORTED_ERROR.
std::unique_ptr<icu::DecimalFormat> decimal_format(const icu::Locale& locale, UNumberFormatStyle style)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> f(icu::NumberFormat::createInstance(locale, style, status));
    check_icu(status, "icu number format");
    auto* decimal = dynamic_cast<icu::DecimalFormat*>(f.get());
    if (decimal == nullptr)
        throw_icu_error(U_UNSUPPORTED_ERROR, "icu number format");
    // Ownership passes over only once the cast has succeeded; until then `f` still deletes the
    // format if an error is thrown.
    f.release();
    return std::unique_ptr<icu::DecimalFormat>(decimal);
}

/// The group sizes as std::numpunct holds them: the primary, then the
/// secondary one where it differs (hi_IN groups 3, then 2).
std::string grouping_of(const icu::DecimalFormat& f)
{
    const int32_t primary = f.getGroupingSize();
    const int32_t secondary = f.getSecondaryGroupingSize();
    // Each size is stored as one char, so a size that does not fit, or is not positive, counts as
    // no grouping.
    if (!f.isGroupingUsed() || primary <= 0 || primary > CHAR_MAX)
        return std::string();
    std::string g(1, static_cast<char>(primary));
    // std::numpunct repeats the last size, so an equal secondary size adds nothing. Sizes 3 and 2
    // give "\3\2", which writes 1234567 as 12,34,567.
    if (secondary > 0 && secondary != primary && secondary <= CHAR_MAX)
        g += static_cast<char>(secondary);
    return g;
}

/// Where the positive half of a pattern ends: the first ';' outside quotes.
int32_t subpattern_end(const icu::UnicodeString& pattern)
{
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        // A doubled quote, a pattern's literal apostrophe, flips the state twice and so leaves it
        // as it was.
        if (pattern[i] == u'\'')
            quoted = !quoted;
        else if (pattern[i] == u';' && !quoted)
            return i;
    }
    return pattern.length();
}

// Whether `c` belongs to the set ICU describes with `set_pattern`. A pattern that is neither of
// the two tested directly is parsed as a UnicodeSet, and one that fails to parse matches nothing.
bool matches(const icu::UnicodeString& set_pattern, UChar32 c)
{
    // ICU's own patterns tested directly: building a set from properties
    // costs more than all the rest of reading the punctuation.
    if (set_pattern == u"[[:^S:]&[:^Z:]]")
        return (U_GET_GC_MASK(c) & (U_GC_S_MASK | U_GC_Z_MASK)) == 0;
    if (set_pattern == u"[:digit:]")
        return u_isdigit(c) != 0;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeSet set(set_pattern, status);
    return U_SUCCESS(status) && set.contains(c);
}

/// Whether ICU puts a space between `symbol` and the digits next to it.
bool spaced(const symbols& s, const icu::UnicodeString& symbol, UBool before_symbol, UChar32 zero)
{
    if (symbol.isEmpty())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString& edge = s.getPatternForCurrencySpacing(UNUM_CURRENCY_MATCH, before_symbol, status);
    const icu::UnicodeString& digits =
        s.getPatternForCurrencySpacing(UNUM_CURRENCY_SURROUNDING_MATCH, before_symbol, status);
    // The character touching the digits: the symbol's first when the digits precede it, its last
    // when they follow. char32At returns the whole code point even when the index falls on the
    // second half of a surrogate pair.
    const UChar32 c = before_symbol ? symbol.char32At(0) : symbol.char32At(symbol.length() - 1);
    return U_SUCCESS(status) && matches(edge, c) && matches(digits, zero);
}

// Checks both sides, as they can differ. With the set [[:^S:]&[:^Z:]] and ASCII digits, "US$" gets
// a space before it, because 'U' is a letter, but none after it, because '$' is a symbol.
icu_punctuation::spacing spacing_of(const symbols& s, const icu::UnicodeString& symbol, UChar32 zero)
{
    icu_punctuation::spacing sp;
    sp.after_symbol = spaced(s, symbol, false, zero);
    sp.before_symbol = spaced(s, symbol, true, zero);
    return sp;
}

} // namespace

icu_punctuation icu_punctuation::read(const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const symbols s(locale, status);
    check_icu(status, "icu number symbols");
    icu_punctuation p;
    p.digits = s.getSymbol(symbols::kZeroDigitSymbol);
    // ICU numbers the symbols for one to nine consecutively but keeps zero apart from them, hence
    // the separate first step.
    for (int i = 0; i < 9; ++i)
        p.digits += s.getSymbol(static_cast<symbols::ENumberFormatSymbol>(symbols::kOneDigitSymbol + i));
    p.decimal = s.getSymbol(symbols::kDecimalSeparatorSymbol);
    p.group = s.getSymbol(symbols::kGroupingSeparatorSymbol);
    p.money_decimal = s.getSymbol(symbols::kMonetarySeparatorSymbol);
    p.money_group = s.getSymbol(symbols::kMonetaryGroupingSeparatorSymbol);
    p.symbol = s.getSymbol(symbols::kCurrencySymbol);
    p.iso_code = s.getSymbol(symbols::kIntlCurrencySymbol);
    p.minus = s.getSymbol(symbols::kMinusSignSymbol);
    p.grouping = grouping_of(*decimal_format(locale, UNUM_DECIMAL));

    const std::unique_ptr<icu::DecimalFormat> currency = decimal_format(locale, UNUM_CURRENCY);
    p.money_grouping = grouping_of(*currency);
    p.frac_digits = currency->getMaximumFractionDigits();
    icu::UnicodeString pattern;
    currency->toPattern(pattern);
    const int32_t end = subpattern_end(pattern);
    // Copies: a moved tempSubString would still point into `pattern`.
    p.positive_pattern = icu::UnicodeString(pattern, 0, end);
    // `end` is the index of the ';' or the pattern's length. For "¤#,##0.00;(¤#,##0.00)" it is 9,
    // and the negative half starts at 10; without a ';' the negative half becomes "-¤#,##0.00".
    p.negative_pattern = end < pattern.length() ? icu::UnicodeString(pattern, end + 1)
                                                : icu::UnicodeString(u"-") + p.positive_pattern;
    // Read as a code point, because the digits of some numbering systems lie outside the BMP and
    // take two UTF-16 units each.
    const UChar32 zero = p.digits.char32At(0);
    p.symbol_spacing = spacing_of(s, p.symbol, zero);
    p.iso_spacing = spacing_of(s, p.iso_code, zero);
    return p;
}

template<>
std::string punctuation_text<char>(const icu_codec& codec, const icu::UnicodeString& text)
{
    // nearest_form comes first so that a character the code set lacks can be replaced by a similar
    // one; with skip_invalid the conversion would just drop it.
    return codec.from_unicode<char>(nearest_form(codec, text), conv::skip_invalid);
}

template<>
std::wstring punctuation_text<wchar_t>(const icu_codec& codec, const icu::UnicodeString& text)
{
    return codec.from_unicode<wchar_t>(text, conv::skip_invalid);
}

namespace {

/// ICU's data of a locale name does not change while the process runs, and
/// reading it is half the cost of generating an icu locale; so each name is
/// read once.
std::shared_ptr<const icu_punctuation> read_once(const icu::Locale& locale)
{
    // The key is ICU's full locale name including keywords, so the same language with another
    // numbering system gets an entry of its own.
    static impl::kept_per_name<icu_punctuation, 64> read;
    return read.get(locale.getName(),
                    [&] { return std::make_shared<const icu_punctuation>(icu_punctuation::read(locale)); });
}

} // namespace

// Fills own_ and ascii_ on first use without a lock, so calls on one object must not overlap. Once
// filled they are returned whatever `f` is passed, so each call has to bring the formatters of the
// same locale.
std::shared_ptr<const icu_punctuation> shared_punctuation::get(const formatters& f, const icu_codec& codec,
                                                               bool narrow)
{
    if (!own_)
        own_ = read_once(f.locale());
    if (!narrow || codec.holds(own_->digits))
        return own_;
    if (!ascii_) {
        const formatters& ascii = f.ascii_digits();
        // When ascii_digits() hands back `f` itself, there is no second locale to read and own_
        // serves for both.
        ascii_ = &ascii == &f ? own_ : read_once(ascii.locale());
    }
    return ascii_;
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
