#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_MONEY_PUNCT_POSIX_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_MONEY_PUNCT_POSIX_HPP

#include "formatting/moneypunct_text.hpp"

#include <locale.h>

#include <locale>
#include <string>

namespace halyx {
namespace locale {
namespace impl_posix {

/// std::moneypunct from the C library's monetary fields (nl_langinfo_l), so
/// that currency input reads what strfmon_l writes. `Intl` takes the
/// international symbol, fraction digits and positions. The whole texts are
/// kept for the library's parser; the single-character interface follows
/// the number punctuation's rule (single_char_punct_of).
template<typename CharType, bool Intl>
class money_punct_posix : public util::impl::moneypunct_text<CharType, Intl> {
public:
    using string_type = std::basic_string<CharType>;
    using pattern = std::money_base::pattern;

    /// Reads the fields once; `lc` is not kept.
    explicit money_punct_posix(locale_t lc, std::size_t refs = 0);

protected:
    CharType do_decimal_point() const override { return decimal_char_; }
    CharType do_thousands_sep() const override { return thousands_char_; }
    std::string do_grouping() const override { return grouping_; }
    string_type do_curr_symbol() const override { return symbol_; }
    string_type do_positive_sign() const override { return this->texts_.positive_sign; }
    string_type do_negative_sign() const override { return negative_sign_; }
    int do_frac_digits() const override { return this->texts_.frac_digits; }
    pattern do_pos_format() const override { return positive_; }
    pattern do_neg_format() const override { return negative_; }

private:
    CharType decimal_char_;
    CharType thousands_char_;
    std::string grouping_;
    string_type symbol_;        ///< as the C library spells it ("EUR " for ISO)
    string_type negative_sign_; ///< "()" where amounts are parenthesised
    pattern positive_;
    pattern negative_;
};

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
