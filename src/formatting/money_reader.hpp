#ifndef HALYX_LOCALE_SRC_FORMATTING_MONEY_READER_HPP
#define HALYX_LOCALE_SRC_FORMATTING_MONEY_READER_HPP

#include "formatting/moneypunct_text.hpp"
#include "formatting/number_text.hpp"

#include <string>
#include <vector>

namespace halyx {
namespace locale {
namespace util {
namespace impl {

/// Spaces that may stand between an amount's parts: the plain one and, as
/// UTF-8 or UTF-32, the no-break ones locales write.
template<typename CharType>
struct money_spaces;

template<>
struct money_spaces<char> {
    static const std::string& nbsp() { static const std::string s("\xC2\xA0"); return s; }
    static const std::string& narrow_nbsp() { static const std::string s("\xE2\x80\xAF"); return s; }
};

template<>
struct money_spaces<wchar_t> {
    static const std::wstring& nbsp() { static const std::wstring s(1, L'\u00A0'); return s; }
    static const std::wstring& narrow_nbsp() { static const std::wstring s(1, L'\u202F'); return s; }
};

/// Reads a currency amount written with `texts`: sign and symbol where the
/// locale puts them (the symbol optional), spaces around them, grouped
/// digits and exactly the locale's number of fraction digits, or none.
/// Gives the amount in currency units in its classic spelling (exact, no
/// floating point on the way); invalid on anything whose digits could give
/// another value than the text means, bad_grouping when only the groups are
/// wrong. Text after a complete amount stays in the input.
template<typename CharType, typename Iter>
read_status read_money(Iter& in, Iter end, const money_texts<CharType>& t, std::string& classic)
{
    using string_type = std::basic_string<CharType>;
    static const string_type open(1, CharType('(')), close(1, CharType(')')), space(1, CharType(' '));
    enum { symbol, positive, negative, opening, closing, blank, nbsp, narrow_nbsp, separator, point, point_alt, count };
    const bool sep_is_space = t.thousands_sep == space || t.thousands_sep == money_spaces<CharType>::nbsp() ||
                              t.thousands_sep == money_spaces<CharType>::narrow_nbsp();
    const string_type* around[count] = {&t.symbol,
                                        &t.positive_sign,
                                        &t.negative_sign,
                                        t.negative_in_parentheses ? &open : nullptr,
                                        nullptr,
                                        &space,
                                        &money_spaces<CharType>::nbsp(),
                                        &money_spaces<CharType>::narrow_nbsp(),
                                        sep_is_space ? &t.thousands_sep : nullptr,
                                        t.frac_digits > 0 ? &t.decimal_point : nullptr,
                                        t.frac_digits > 0 && !t.decimal_point_alt.empty() ? &t.decimal_point_alt : nullptr};
    bool have_symbol = false, have_sign = false, is_negative = false, parenthesised = false, closed = false;
    // Applies one of the texts around the digits; false when it cannot be there.
    auto take = [&](int m) {
        switch (m) {
        case symbol:
            if (have_symbol)
                return false;
            have_symbol = true;
            return true;
        case positive:
        case negative:
            if (have_sign)
                return false;
            have_sign = true;
            is_negative = m == negative;
            return true;
        case opening:
            if (parenthesised)
                return false;
            parenthesised = true;
            return true;
        case closing:
            if (!parenthesised || closed)
                return false;
            closed = true;
            return true;
        case blank:
        case nbsp:
        case narrow_nbsp:
        case separator: return true;
        default: return false;
        }
    };

    // Before the digits: a sign only when the locale writes it there.
    if (t.positive_sign_after_value)
        around[positive] = nullptr;
    if (t.negative_sign_after_value)
        around[negative] = nullptr;
    // std::money_put writes amounts below one unit without an integer digit (",07 €").
    bool decimal = false;
    for (;;) {
        if (in == end)
            return read_status::invalid;
        if (is_ascii_digit(*in))
            break;
        bool consumed = false;
        const int m = match_text(in, end, around, count, consumed);
        if (m == point || m == point_alt) {
            decimal = true;
            break;
        }
        if (!take(m))
            return read_status::invalid;
    }

    std::string digits;
    digit_groups groups;
    unsigned current = 0;
    const string_type* inside[3] = {t.grouping.empty() ? nullptr : &t.thousands_sep,
                                    t.frac_digits > 0 ? &t.decimal_point : nullptr,
                                    t.frac_digits > 0 ? &t.decimal_point_alt : nullptr};
    while (!decimal && in != end) {
        if (is_ascii_digit(*in)) {
            digits += static_cast<char>(*in);
            ++in;
            ++current;
            continue;
        }
        bool consumed = false;
        const int m = match_text(in, end, inside, 3, consumed);
        if (m == 0) {
            if (in != end && is_ascii_digit(*in)) {
                groups.push_back(current);
                current = 0;
                continue;
            }
            if (!sep_is_space) // a separator is not where an amount ends
                return read_status::invalid;
            break; // the space after the amount
        }
        if (m == 1 || m == 2)
            decimal = true;
        else if (consumed)
            return read_status::invalid;
        break;
    }
    bool grouping_ok = true;
    if (!groups.empty()) {
        groups.push_back(current);
        grouping_ok = grouping_matches(t.grouping, groups);
    }
    const std::size_t integer_digits = digits.size();
    const int frac = t.frac_digits > 0 ? t.frac_digits : 0;
    if (decimal) {
        int n = 0;
        for (; in != end && is_ascii_digit(*in); ++in, ++n)
            digits += static_cast<char>(*in);
        if (n != frac)
            return read_status::invalid;
    } else {
        digits.append(static_cast<std::size_t>(frac), '0');
    }

    // After the digits: a sign only when the locale writes it there.
    around[positive] = t.positive_sign_after_value ? &t.positive_sign : nullptr;
    around[negative] = t.negative_sign_after_value ? &t.negative_sign : nullptr;
    around[opening] = nullptr;
    around[closing] = parenthesised ? &close : nullptr;
    around[point] = nullptr;
    around[point_alt] = nullptr;
    while (in != end) {
        bool consumed = false;
        const int m = match_text(in, end, around, count, consumed);
        if (m < 0) {
            if (consumed)
                return read_status::invalid;
            break;
        }
        if (!take(m))
            return read_status::invalid;
    }
    if (parenthesised != closed || (parenthesised && have_sign))
        return read_status::invalid;
    if (parenthesised || is_negative)
        classic += '-';
    if (integer_digits == 0)
        classic += '0';
    classic.append(digits, 0, integer_digits);
    if (digits.size() > integer_digits) {
        classic += '.';
        classic.append(digits, integer_digits, std::string::npos);
    }
    return grouping_ok ? read_status::ok : read_status::bad_grouping;
}

} // namespace impl
} // namespace util
} // namespace locale
} // namespace halyx

#endif
