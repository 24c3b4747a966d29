#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_ICU_MONEYPUNCT_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_ICU_MONEYPUNCT_HPP

#include "backend_icu/icu_codec.hpp"
#include "backend_icu/icu_punctuation.hpp"

#include "formatting/moneypunct_text.hpp"

#include <memory>
#include <string>

namespace halyx {
namespace locale {
namespace impl_icu {

/// std::moneypunct from ICU's currency data, so that std::money_put
/// (std::put_money) writes amounts as ICU lays them out: its symbol (the ISO
/// code followed by a space for `Intl`, as std::moneypunct spells it, and
/// where a narrow code set lacks the symbol), monetary separators and group
/// sizes, the currency's fraction digits, and the pattern's order of
/// symbol, sign and digits. std::money_put writes the first character of a
/// sign where the pattern puts the sign and the rest after the amount, so
/// the negative sign is one character: ICU's minus without its bidi marks,
/// '-' where a narrow one would take several bytes (U+2212 in UTF-8).
template<typename CharType, bool Intl>
class icu_moneypunct : public util::impl::moneypunct_text<CharType, Intl> {
public:
    using string_type = std::basic_string<CharType>;
    using pattern = std::money_base::pattern;

    icu_moneypunct(std::shared_ptr<const icu_punctuation> p, const icu_codec& codec, std::size_t refs = 0);

protected:
    CharType do_decimal_point() const override { return decimal_point_; }
    CharType do_thousands_sep() const override { return thousands_sep_; }
    std::string do_grouping() const override { return grouping_; }
    string_type do_curr_symbol() const override { return symbol_; }
    string_type do_positive_sign() const override { return string_type(); }
    string_type do_negative_sign() const override { return negative_sign_; }
    int do_frac_digits() const override { return this->texts_.frac_digits; }
    pattern do_pos_format() const override { return positive_; }
    pattern do_neg_format() const override { return negative_; }

private:
    CharType decimal_point_;
    CharType thousands_sep_;
    std::string grouping_;
    string_type symbol_;
    string_type negative_sign_;
    pattern positive_;
    pattern negative_;
};

extern template class icu_moneypunct<char, false>;
extern template class icu_moneypunct<char, true>;
extern template class icu_moneypunct<wchar_t, false>;
extern template class icu_moneypunct<wchar_t, true>;

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
