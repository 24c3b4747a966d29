/*
 * Builds narrow punctuation facets for UTF-8 locales out of the wide facets of a standard locale.
 * The constructors do all the reading and converting, and the virtual getters then only return
 * stored members. Separators go through narrow_from_wide to become single chars, while their full
 * UTF-8 texts are handed to the base classes.
 */
#include "backend_std/utf8_punct_from_wide.hpp"

#include <halyx/locale/encoding.hpp>

#include <climits>
#include <utility>

namespace halyx {
namespace locale {
namespace impl_std {
namespace {

std::string to_utf8(const std::wstring& s)
{
    return conv::from_utf<wchar_t>(s.data(), s.data() + s.size(), "UTF-8", conv::skip_invalid);
}

} // namespace

narrow_separators narrow_from_wide(wchar_t decimal, wchar_t thousands, const std::string& grouping)
{
    // A thousands separator of 0 becomes an empty text instead of a string holding one null
    // character.
    util::impl::single_char_punct<char> one = util::impl::single_char_punct_of<char>(
        {to_utf8(std::wstring(1, decimal)), thousands != 0 ? to_utf8(std::wstring(1, thousands)) : std::string(),
         grouping});
    return {one.decimal_point, one.thousands_sep, std::move(one.grouping)};
}

utf8_numpunct_from_wide::utf8_numpunct_from_wide(const std::locale& wide_source, std::size_t refs)
    : util::impl::numpunct_text<char>(refs), source_name_(wide_source.name())
{
    const auto& wide = std::use_facet<std::numpunct<wchar_t>>(wide_source);
    const wchar_t thousands = wide.thousands_sep();
    // The base gets the full texts here, before the separators are cut down to one char each
    // below.
    keep_texts_if_multibyte({to_utf8(std::wstring(1, wide.decimal_point())),
                             thousands != 0 ? to_utf8(std::wstring(1, thousands)) : std::string(), wide.grouping()});
    true_name_ = to_utf8(wide.truename());
    false_name_ = to_utf8(wide.falsename());
    narrow_separators sep = narrow_from_wide(wide.decimal_point(), wide.thousands_sep(), wide.grouping());
    thousands_char_ = sep.thousands_char;
    decimal_char_ = sep.decimal_char;
    group_sizes_ = std::move(sep.group_sizes);
}

template<bool Intl>
utf8_moneypunct_from_wide<Intl>::utf8_moneypunct_from_wide(const std::locale& wide_source, std::size_t refs)
    : util::impl::moneypunct_text<char, Intl>(refs), source_name_(wide_source.name())
{
    const auto& wide = std::use_facet<std::moneypunct<wchar_t, Intl>>(wide_source);
    // This has to come before the adjustments at the end of the constructor, which overwrite
    // frac_digits and may fill decimal_point_alt in the same object.
    this->texts_ = util::impl::money_texts_of<char>(wide, to_utf8);
    currency_symbol_ = to_utf8(wide.curr_symbol());
    positive_text_ = to_utf8(wide.positive_sign());
    negative_text_ = to_utf8(wide.negative_sign());
    // C.UTF-8 leaves the digits unspecified (CHAR_MAX): amounts would be
    // scaled by 10^127. The "C" locale's moneypunct says 0.
    const int digits = wide.frac_digits();
    // A count of 2 stays 2, while -1 and CHAR_MAX both become 0.
    fraction_digits_ = digits >= 0 && digits < CHAR_MAX ? digits : 0;
    positive_pattern_ = wide.pos_format();
    negative_pattern_ = wide.neg_format();
    narrow_separators sep = narrow_from_wide(wide.decimal_point(), wide.thousands_sep(), wide.grouping());
    thousands_char_ = sep.thousands_char;
    decimal_char_ = sep.decimal_char;
    group_sizes_ = std::move(sep.group_sizes);
    // What std::money_put writes with the single characters reads back too.
    this->texts_.frac_digits = fraction_digits_;
    // When the full text already equals the single char, as with a plain ".", no alternative is
    // needed.
    if (this->texts_.decimal_point != std::string(1, decimal_char_))
        this->texts_.decimal_point_alt.assign(1, decimal_char_);
}

template class utf8_moneypunct_from_wide<true>;
template class utf8_moneypunct_from_wide<false>;

} // namespace impl_std
} // namespace locale
} // namespace halyx
