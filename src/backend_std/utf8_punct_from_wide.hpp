#ifndef HALYX_LOCALE_SRC_BACKEND_STD_UTF8_PUNCT_FROM_WIDE_HPP
#define HALYX_LOCALE_SRC_BACKEND_STD_UTF8_PUNCT_FROM_WIDE_HPP

#include <halyx/locale/config.hpp>

#include "formatting/moneypunct_text.hpp"
#include "formatting/numpunct_text.hpp"

#include <locale>
#include <string>

namespace halyx {
namespace locale {
namespace impl_std {

/// Narrow number punctuation for a UTF-8 locale, taken from the wide facet
/// of the same standard locale: names as UTF-8, separators as one byte each
/// (narrow_from_wide), and the
/// separators' whole UTF-8 texts kept for the library's number facets when
/// they take more than one byte.
class utf8_numpunct_from_wide : public util::impl::numpunct_text<char> {
public:
    explicit utf8_numpunct_from_wide(const std::locale& wide_source, std::size_t refs = 0);

    /// Whether the whole texts need more than the single characters.
    bool multibyte() const { return texts() != nullptr; }
    /// The name of the locale it was derived from.
    const std::string& source_name() const { return source_name_; }

protected:
    char do_decimal_point() const override { return decimal_char_; }
    char do_thousands_sep() const override { return thousands_char_; }
    std::string do_grouping() const override { return group_sizes_; }
    std::string do_truename() const override { return true_name_; }
    std::string do_falsename() const override { return false_name_; }

private:
    std::string source_name_;
    std::string true_name_;
    std::string false_name_;
    char thousands_char_;
    char decimal_char_;
    std::string group_sizes_;
};

/// Narrow monetary punctuation for a UTF-8 locale, taken from the wide
/// facet of the same standard locale in the same way, with the whole UTF-8
/// texts kept for the library's currency reader.
template<bool Intl>
class utf8_moneypunct_from_wide : public util::impl::moneypunct_text<char, Intl> {
public:
    using pattern = std::money_base::pattern;

    explicit utf8_moneypunct_from_wide(const std::locale& wide_source, std::size_t refs = 0);

    /// The name of the locale it was derived from.
    const std::string& source_name() const { return source_name_; }

protected:
    char do_decimal_point() const override { return decimal_char_; }
    char do_thousands_sep() const override { return thousands_char_; }
    std::string do_grouping() const override { return group_sizes_; }
    std::string do_curr_symbol() const override { return currency_symbol_; }
    std::string do_positive_sign() const override { return positive_text_; }
    std::string do_negative_sign() const override { return negative_text_; }
    int do_frac_digits() const override { return fraction_digits_; }
    pattern do_pos_format() const override { return positive_pattern_; }
    pattern do_neg_format() const override { return negative_pattern_; }

private:
    std::string source_name_;
    char thousands_char_;
    char decimal_char_;
    std::string group_sizes_;
    std::string currency_symbol_;
    std::string positive_text_;
    std::string negative_text_;
    int fraction_digits_;
    pattern positive_pattern_;
    pattern negative_pattern_;
};

/// The narrow separators and grouping that stand for wide ones.
struct narrow_separators {
    char decimal_char;
    char thousands_char;
    std::string group_sizes;
};

/// The wide separators' UTF-8 texts as single_char_punct_of holds them.
narrow_separators narrow_from_wide(wchar_t decimal, wchar_t thousands, const std::string& grouping);

} // namespace impl_std
} // namespace locale
} // namespace halyx

#endif
