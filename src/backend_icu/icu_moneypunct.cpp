/*
 * Fills a std::moneypunct facet from one locale's icu_punctuation. The constructor does the work:
 * it picks the symbol or the ISO code, derives both layouts from the currency patterns and
 * converts each text with the codec, so the virtual getters just return stored values. Whole texts
 * go to the base class's texts_, while the members hold the one-character forms std::moneypunct
 * can express.
 */
#include "backend_icu/icu_moneypunct.hpp"

#include "backend_icu/currency_layout.hpp"
#include "formatting/numpunct_text.hpp"

#include <unicode/uchar.h>

#include <utility>

namespace halyx {
namespace locale {
namespace impl_icu {
namespace {

// Drops format characters (category Cf) such as U+200E, then converts what is left. U+200E
// followed by '-' gives "-"; a result of no characters or of several, such as the three UTF-8
// bytes of U+2212, becomes '-'.
template<typename CharType>
std::basic_string<CharType> one_char_sign(const icu_codec& codec, const icu::UnicodeString& minus)
{
    icu::UnicodeString visible;
    for (int32_t i = 0; i < minus.length(); i = minus.moveIndex32(i, 1))
        if (u_charType(minus.char32At(i)) != U_FORMAT_CHAR)
            visible.append(minus.char32At(i));
    std::basic_string<CharType> sign = punctuation_text<CharType>(codec, visible);
    return sign.size() == 1 ? sign : std::basic_string<CharType>(1, CharType('-'));
}

} // namespace

template<typename CharType, bool Intl>
icu_moneypunct<CharType, Intl>::icu_moneypunct(std::shared_ptr<const icu_punctuation> source,
                                               const icu_codec& codec, std::size_t refs)
    : util::impl::moneypunct_text<CharType, Intl>(refs)
{
    const icu_punctuation& p = *source;
    // A symbol the narrow code set lacks is written as the ISO code, as the number writer does.
    const bool own_symbol = !Intl && (sizeof(CharType) > 1 || codec.holds(p.symbol));
    symbol_ = punctuation_text<CharType>(codec, own_symbol ? p.symbol : p.iso_code);
    if (Intl)
        symbol_ += CharType(' ');
    // The spacing has to belong to the text chosen above, since a symbol and an ISO code can
    // differ in whether ICU sets them apart from the digits.
    const icu_punctuation::spacing& sp = own_symbol ? p.symbol_spacing : p.iso_spacing;
    positive_ = currency_layout(p.positive_pattern, sp.after_symbol, sp.before_symbol, Intl);
    negative_ = currency_layout(p.negative_pattern, sp.after_symbol, sp.before_symbol, Intl);
    negative_sign_ = one_char_sign<CharType>(codec, p.minus);

    util::impl::money_texts<CharType>& t = this->texts_;
    t.symbol = util::impl::trim_spaces(symbol_);
    t.negative_sign = punctuation_text<CharType>(codec, p.minus);
    t.decimal_point = punctuation_text<CharType>(codec, p.money_decimal);
    const string_type group = punctuation_text<CharType>(codec, p.money_group);
    // Without group sizes the whole-text separator stays unset.
    if (!p.money_grouping.empty())
        t.thousands_sep = group;
    t.grouping = p.money_grouping;
    t.frac_digits = p.frac_digits;
    // Reads the layouts, so positive_ and negative_ must be set before this.
    t.positive_sign_after_value = util::impl::sign_after_value(positive_);
    t.negative_sign_after_value = util::impl::sign_after_value(negative_);

    util::impl::single_char_punct<CharType> one =
        util::impl::single_char_punct_of<CharType>({t.decimal_point, group, p.money_grouping});
    decimal_point_ = one.decimal_point;
    thousands_sep_ = one.thousands_sep;
    grouping_ = std::move(one.grouping);
}

template class icu_moneypunct<char, false>;
template class icu_moneypunct<char, true>;
template class icu_moneypunct<wchar_t, false>;
template class icu_moneypunct<wchar_t, true>;

} // namespace impl_icu
} // namespace locale
} // namespace halyx
