/*
 * Reads a POSIX locale's monetary conventions with nl_langinfo_l and stores them in two forms. The
 * texts_ member of the base keeps full strings and flags for where the sign goes, while the
 * facet's own members hold what std::moneypunct can express: single-character separators and
 * four-field patterns. The constructor does all the work, replacing unspecified values with
 * defaults before anything is derived from them.
 */
#include "backend_posix/money_punct_posix.hpp"

#include "backend_posix/codeset_text.hpp"
#include "formatting/numpunct_text.hpp"

#include <climits>
#include <utility>
#include <langinfo.h>

namespace halyx {
namespace locale {
namespace impl_posix {
namespace {

std::string text(nl_item item, locale_t lc)
{
    const char* s = nl_langinfo_l(item, lc);
    return s != nullptr ? std::string(s) : std::string();
}

/// A one-byte field; CHAR_MAX (unspecified, as in "C") and junk become `fallback`.
int number(nl_item item, locale_t lc, int low, int high, int fallback)
{
    const char* s = nl_langinfo_l(item, lc);
    // Reading the byte as signed char makes 0xFF -1, so both 127 and 255, the possible values of
    // CHAR_MAX, fall outside the ranges used here. An unspecified FRAC_DIGITS of 127, for example,
    // becomes the fallback 2.
    const int v = s != nullptr ? static_cast<signed char>(*s) : fallback;
    return v >= low && v <= high ? v : fallback;
}

// The unused pointer parameter only selects the overload by string type, so the constructor
// template can make the same call for char and wchar_t.
std::string to_str(const std::string& narrow, std::string*, locale_t) { return narrow; }
std::wstring to_str(const std::string& narrow, std::wstring*, locale_t lc)
{
    return codeset_to_wide(narrow.data(), narrow.data() + narrow.size(), lc);
}

/// The standard pattern for POSIX's cs_precedes, sep_by_space and sign_posn.
std::money_base::pattern pattern_of(bool cs_precedes, int sep_by_space, int sign_posn)
{
    using mb = std::money_base;
    // Values 1 and 2 of sep_by_space both give a space. The gap is placed second or third in each
    // pattern below, as the standard bars space and none from the first field and space from the
    // last.
    const mb::part gap = sep_by_space != 0 ? mb::space : mb::none;
    std::money_base::pattern p;
    auto set = [&p](mb::part a, mb::part b, mb::part c, mb::part d) {
        p.field[0] = static_cast<char>(a);
        p.field[1] = static_cast<char>(b);
        p.field[2] = static_cast<char>(c);
        p.field[3] = static_cast<char>(d);
    };
    switch (sign_posn) {
    case 2: // sign after quantity and symbol
        cs_precedes ? set(mb::symbol, gap, mb::value, mb::sign) : set(mb::value, gap, mb::symbol, mb::sign);
        break;
    case 3: // sign right before the symbol
        cs_precedes ? set(mb::sign, mb::symbol, gap, mb::value) : set(mb::value, gap, mb::sign, mb::symbol);
        break;
    case 4: // sign right after the symbol
        cs_precedes ? set(mb::symbol, mb::sign, gap, mb::value) : set(mb::value, gap, mb::symbol, mb::sign);
        break;
    default: // 0 (parentheses) and 1: sign before quantity and symbol
        cs_precedes ? set(mb::sign, mb::symbol, gap, mb::value) : set(mb::sign, mb::value, gap, mb::symbol);
        break;
    }
    return p;
}

/// Whether an amount's sign comes after its digits.
bool sign_after_value(bool cs_precedes, int sign_posn)
{
    // Must agree with the layouts in pattern_of. With the symbol after the value, positions 3 and
    // 4 put the sign next to that symbol and so behind the digits; with the symbol first, only
    // position 2 does.
    return sign_posn == 2 || (!cs_precedes && (sign_posn == 3 || sign_posn == 4));
}

} // namespace

template<typename CharType, bool Intl>
money_punct_posix<CharType, Intl>::money_punct_posix(locale_t lc, std::size_t refs)
    : util::impl::moneypunct_text<CharType, Intl>(refs)
{
    string_type* const as = nullptr;
    util::impl::money_texts<CharType>& t = this->texts_;
    // symbol_ keeps the text as the locale gives it, while t.symbol is trimmed: an international
    // symbol usually carries a separator at its end, as in "USD ".
    symbol_ = to_str(text(Intl ? INT_CURR_SYMBOL : CURRENCY_SYMBOL, lc), as, lc);
    t.symbol = util::impl::trim_spaces(symbol_);
    t.positive_sign = to_str(text(POSITIVE_SIGN, lc), as, lc);
    t.negative_sign = to_str(text(NEGATIVE_SIGN, lc), as, lc);
    if (t.negative_sign.empty()) // strfmon_l writes a '-' then, as in "C"
        t.negative_sign.assign(1, CharType('-'));
    t.decimal_point = to_str(text(MON_DECIMAL_POINT, lc), as, lc);
    t.thousands_sep = to_str(text(MON_THOUSANDS_SEP, lc), as, lc);
    t.grouping = text(MON_GROUPING, lc);
    // A first byte of CHAR_MAX or more means that no grouping applies.
    if (!t.grouping.empty() && static_cast<unsigned char>(t.grouping[0]) >= CHAR_MAX)
        t.grouping.clear();
    // Without a separator there is nothing to put between groups.
    if (t.thousands_sep.empty())
        t.grouping.clear();
    // Unspecified (CHAR_MAX, as in "C"): strfmon_l writes two digits and a '.'.
    t.frac_digits = number(Intl ? INT_FRAC_DIGITS : FRAC_DIGITS, lc, 0, 20, 2);
    if (t.decimal_point.empty())
        t.decimal_point.assign(1, CharType('.'));
    const bool p_cs = number(Intl ? INT_P_CS_PRECEDES : P_CS_PRECEDES, lc, 0, 1, 1) == 1;
    const bool n_cs = number(Intl ? INT_N_CS_PRECEDES : N_CS_PRECEDES, lc, 0, 1, 1) == 1;
    const int p_sep = number(Intl ? INT_P_SEP_BY_SPACE : P_SEP_BY_SPACE, lc, 0, 2, 0);
    const int n_sep = number(Intl ? INT_N_SEP_BY_SPACE : N_SEP_BY_SPACE, lc, 0, 2, 0);
    const int p_sign = number(Intl ? INT_P_SIGN_POSN : P_SIGN_POSN, lc, 0, 4, 1);
    const int n_sign = number(Intl ? INT_N_SIGN_POSN : N_SIGN_POSN, lc, 0, 4, 1);
    t.negative_in_parentheses = n_sign == 0;
    t.positive_sign_after_value = sign_after_value(p_cs, p_sign);
    t.negative_sign_after_value = sign_after_value(n_cs, n_sign);
    // Has to come after the default '-' is filled in above, or the emptied sign would be set
    // again.
    if (t.negative_in_parentheses)
        t.negative_sign.clear();
    // std::money_put writes the first character of the sign string at the sign field and the rest
    // after the whole amount, so "()" encloses it. Position 0 uses the pattern with the sign
    // first, which puts '(' in front.
    negative_sign_ = t.negative_in_parentheses ? string_type{CharType('('), CharType(')')} : t.negative_sign;
    positive_ = pattern_of(p_cs, p_sep, p_sign);
    negative_ = pattern_of(n_cs, n_sep, n_sign);

    // Derived from the texts after their defaults and clearing, so the single-character form
    // starts from the same values.
    util::impl::single_char_punct<CharType> one =
        util::impl::single_char_punct_of<CharType>({t.decimal_point, t.thousands_sep, t.grouping});
    decimal_char_ = one.decimal_point;
    thousands_char_ = one.thousands_sep;
    grouping_ = std::move(one.grouping);
}

// The constructor template is defined in this source file, so other sources can link only to the
// four combinations instantiated here.
template class money_punct_posix<char, false>;
template class money_punct_posix<char, true>;
template class money_punct_posix<wchar_t, false>;
template class money_punct_posix<wchar_t, true>;

} // namespace impl_posix
} // namespace locale
} // namespace halyx
