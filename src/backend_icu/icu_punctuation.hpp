#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_ICU_PUNCTUATION_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_ICU_PUNCTUATION_HPP

#include "backend_icu/formatters.hpp"
#include "backend_icu/icu_codec.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>

namespace halyx {
namespace locale {
namespace impl_icu {

/// What ICU writes numbers and amounts of one locale with, in UTF-16: the
/// symbols of its DecimalFormatSymbols and the group sizes and currency
/// pattern of the number formats NumberFormat::createInstance makes.
struct icu_punctuation {
    icu::UnicodeString digits; ///< zero to nine of the locale's numbering system
    icu::UnicodeString decimal;
    icu::UnicodeString group;
    std::string grouping; ///< std::numpunct format; empty: ICU does not group
    icu::UnicodeString money_decimal;
    icu::UnicodeString money_group;
    std::string money_grouping;
    icu::UnicodeString symbol;   ///< the currency's symbol in the locale
    icu::UnicodeString iso_code; ///< "EUR"
    icu::UnicodeString minus;
    int frac_digits = 2; ///< of the locale's currency
    /// The currency pattern's positive and negative halves (the negative
    /// one "-" and the positive one when the pattern has none).
    icu::UnicodeString positive_pattern;
    icu::UnicodeString negative_pattern;
    /// Where ICU's currency spacing puts a space between the digits and
    /// the symbol (or the ISO code) in a pattern that has none: after the
    /// symbol when the digits follow it, before it when they precede it.
    struct spacing {
        bool after_symbol = false;
        bool before_symbol = false;
    } symbol_spacing, iso_spacing;

    static icu_punctuation read(const icu::Locale& locale);
};

/// `text` as a facet of CharType holds it: UTF-32, or narrow text in the
/// codec's encoding as the nearest form the encoding holds.
template<typename CharType>
std::basic_string<CharType> punctuation_text(const icu_codec& codec, const icu::UnicodeString& text);
template<>
std::string punctuation_text<char>(const icu_codec& codec, const icu::UnicodeString& text);
template<>
std::wstring punctuation_text<wchar_t>(const icu_codec& codec, const icu::UnicodeString& text);

/// The punctuation of one generated locale, read from ICU when a facet
/// first needs it and then shared by its narrow and wide, formatting and
/// parsing facets (which are made one after the other, as the formatters
/// are).
class shared_punctuation {
public:
    /// For text of one character type: the locale's own numbering system,
    /// or ASCII digits' where a narrow code set lacks the locale's digits
    /// (what the number writer shows there).
    std::shared_ptr<const icu_punctuation> get(const formatters& f, const icu_codec& codec, bool narrow);

private:
    std::shared_ptr<const icu_punctuation> own_;
    std::shared_ptr<const icu_punctuation> ascii_;
};

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
