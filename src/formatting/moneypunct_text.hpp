#ifndef HALYX_LOCALE_SRC_FORMATTING_MONEYPUNCT_TEXT_HPP
#define HALYX_LOCALE_SRC_FORMATTING_MONEYPUNCT_TEXT_HPP

#include <locale>
#include <string>
#include <type_traits>

namespace halyx {
namespace locale {
namespace util {
namespace impl {

/// What a currency amount is written with, as whole texts.
template<typename CharType>
struct money_texts {
    using string_type = std::basic_string<CharType>;
    string_type symbol; ///< without surrounding spaces
    string_type positive_sign;
    string_type negative_sign;
    bool negative_in_parentheses = false;
    string_type decimal_point;
    string_type decimal_point_alt; ///< also read as the decimal point (what a single-character facet writes)
    string_type thousands_sep; ///< empty: no separators
    std::string grouping;
    int frac_digits = 0;
    bool positive_sign_after_value = false; ///< where a positive amount's sign goes
    bool negative_sign_after_value = false; ///< and a negative amount's
};

/// A std::moneypunct that also knows its texts whole, where the single
/// characters of the standard interface cannot say them (U+202F as a
/// narrow thousands separator).
template<typename CharType, bool Intl>
class moneypunct_text : public std::moneypunct<CharType, Intl> {
public:
    const money_texts<CharType>& texts() const { return texts_; }

protected:
    explicit moneypunct_text(std::size_t refs) : std::moneypunct<CharType, Intl>(refs) {}

    money_texts<CharType> texts_;
};

template<typename CharType>
std::basic_string<CharType> trim_spaces(std::basic_string<CharType> s)
{
    while (!s.empty() && s.back() == CharType(' '))
        s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && s[i] == CharType(' '))
        ++i;
    return s.substr(i);
}

/// Whether a pattern puts the sign after the digits.
inline bool sign_after_value(const std::money_base::pattern& p)
{
    int sign_at = 0;
    int value_at = 0;
    for (int i = 0; i < 4; ++i) {
        if (p.field[i] == std::money_base::sign)
            sign_at = i;
        if (p.field[i] == std::money_base::value)
            value_at = i;
    }
    return sign_at > value_at;
}

/// The texts of a std::moneypunct of any character type, each turned into
/// CharType text by `to_text` (a negative sign "()" standing for
/// parentheses). A thousands separator counts only with a grouping.
template<typename CharType, typename Source, typename ToText>
money_texts<CharType> money_texts_of(const Source& mp, ToText to_text)
{
    using source_string = std::remove_const_t<decltype(mp.curr_symbol())>;
    using source_char = typename source_string::value_type;
    money_texts<CharType> t;
    t.symbol = trim_spaces(to_text(mp.curr_symbol()));
    t.positive_sign = to_text(mp.positive_sign());
    const source_string negative = mp.negative_sign();
    if (negative.size() == 2 && negative[0] == source_char('(') && negative[1] == source_char(')'))
        t.negative_in_parentheses = true;
    else
        t.negative_sign = to_text(negative);
    t.decimal_point = to_text(source_string(1, mp.decimal_point()));
    t.grouping = mp.grouping();
    if (!t.grouping.empty() && mp.thousands_sep() != source_char())
        t.thousands_sep = to_text(source_string(1, mp.thousands_sep()));
    t.frac_digits = mp.frac_digits();
    t.positive_sign_after_value = sign_after_value(mp.pos_format());
    t.negative_sign_after_value = sign_after_value(mp.neg_format());
    return t;
}

/// The texts a locale's moneypunct writes amounts with: kept whole by the
/// library's own facets, else taken from the standard interface.
/// `storage` holds them when they have to be built.
template<typename CharType, bool Intl>
const money_texts<CharType>& stream_money_texts(const std::locale& loc, money_texts<CharType>& storage)
{
    const auto& mp = std::use_facet<std::moneypunct<CharType, Intl>>(loc);
    if (const auto* own = dynamic_cast<const moneypunct_text<CharType, Intl>*>(&mp))
        return own->texts();
    storage = money_texts_of<CharType>(mp, [](std::basic_string<CharType> s) { return s; });
    return storage;
}

} // namespace impl
} // namespace util
} // namespace locale
} // namespace halyx

#endif
