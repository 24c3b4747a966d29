#ifndef HALYX_LOCALE_SRC_FORMATTING_NUMPUNCT_TEXT_HPP
#define HALYX_LOCALE_SRC_FORMATTING_NUMPUNCT_TEXT_HPP

#include <locale>
#include <optional>
#include <string>
#include <type_traits>

namespace halyx {
namespace locale {
namespace util {
namespace impl {

/// A locale's number punctuation as whole texts.
template<typename CharType>
struct basic_number_texts {
    std::basic_string<CharType> decimal_point;
    std::basic_string<CharType> thousands_sep; ///< empty: no separators, whatever the grouping
    std::string grouping;                      ///< std::numpunct format
};

using number_texts = basic_number_texts<char>;

/// The texts of a numpunct's single characters.
template<typename CharType>
basic_number_texts<CharType> single_char_texts(const std::numpunct<CharType>& np)
{
    basic_number_texts<CharType> t;
    t.decimal_point.assign(1, np.decimal_point());
    t.grouping = np.grouping();
    if (!t.grouping.empty() && np.thousands_sep() != CharType())
        t.thousands_sep.assign(1, np.thousands_sep());
    return t;
}

/// The single characters std::numpunct and std::moneypunct hold.
template<typename CharType>
struct single_char_punct {
    CharType decimal_point;
    CharType thousands_sep;
    std::string grouping;
};

/// The single characters that stand for whole texts, one rule for every
/// backend: separators of one character each are kept (a control character
/// is no separator); a narrow no-break space of several bytes (U+00A0 in
/// UTF-8) becomes a plain space. Otherwise grouping is off, with ',' in
/// place of the thousands separator and '.' for a decimal point that is not
/// one character: a '.' standing in for the decimal point must not meet a
/// '.' that groups.
template<typename CharType>
single_char_punct<CharType> single_char_punct_of(const basic_number_texts<CharType>& whole)
{
    const auto one = [](const std::basic_string<CharType>& s, CharType& c) {
        if (s.size() == 1) {
            const auto code = static_cast<std::make_unsigned_t<CharType>>(s[0]);
            c = s[0];
            return code >= 0x20 && code != 0x7F;
        }
        if (std::is_same<CharType, char>::value && s.size() == 2 && s[0] == CharType('\xC2') &&
            s[1] == CharType('\xA0')) {
            c = CharType(' ');
            return true;
        }
        return false;
    };
    CharType decimal{};
    CharType thousands{};
    const bool decimal_held = one(whole.decimal_point, decimal);
    if (decimal_held && one(whole.thousands_sep, thousands))
        return {decimal, thousands, whole.grouping};
    return {decimal_held ? decimal : CharType('.'), CharType(','), std::string()};
}

/// A std::numpunct that also knows its separators as whole texts.
/// std::numpunct<char> holds one byte per separator, which cannot say U+202F
/// or U+066B in UTF-8: a backend's numpunct derives from this, keeps in the
/// single-character interface what std::num_put can use, and hands the
/// library's number facets the texts the locale really writes.
template<typename CharType>
class numpunct_text : public std::numpunct<CharType> {
public:
    /// The whole texts when the single characters cannot say them, else null.
    const number_texts* texts() const { return texts_ ? &*texts_ : nullptr; }

protected:
    explicit numpunct_text(std::size_t refs) : std::numpunct<CharType>(refs) {}

    /// Keeps the texts when a separator takes more than one byte.
    void keep_texts_if_multibyte(number_texts t)
    {
        if (t.decimal_point.size() > 1 || t.thousands_sep.size() > 1)
            texts_ = std::move(t);
    }

private:
    std::optional<number_texts> texts_;
};

/// A numpunct_text that answers with the single characters a backend sets
/// once, and "true" and "false" for names, as the C library's locales have
/// no others.
template<typename CharType>
class single_char_numpunct : public numpunct_text<CharType> {
protected:
    using string_type = std::basic_string<CharType>;

    explicit single_char_numpunct(std::size_t refs) : numpunct_text<CharType>(refs) {}

    CharType do_decimal_point() const override { return chars_.decimal_point; }
    CharType do_thousands_sep() const override { return chars_.thousands_sep; }
    std::string do_grouping() const override { return chars_.grouping; }
    string_type do_truename() const override { return string_type{'t', 'r', 'u', 'e'}; }
    string_type do_falsename() const override { return string_type{'f', 'a', 'l', 's', 'e'}; }

    single_char_punct<CharType> chars_{};
};

/// The texts of the stream's numpunct when it has any, else null.
template<typename CharType>
const number_texts* stream_number_texts(const std::locale& loc)
{
    const auto* np = dynamic_cast<const numpunct_text<CharType>*>(&std::use_facet<std::numpunct<CharType>>(loc));
    return np ? np->texts() : nullptr;
}

} // namespace impl
} // namespace util
} // namespace locale
} // namespace halyx

#endif
