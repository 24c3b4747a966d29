#ifndef HALYX_LOCALE_CONVERSION_HPP
#define HALYX_LOCALE_CONVERSION_HPP

#include <halyx/locale/category_not_served.hpp>
#include <halyx/locale/config.hpp>
#include <halyx/locale/text_argument.hpp>

#include <cstddef>
#include <locale>
#include <string>
#include <string_view>

namespace halyx {
namespace locale {

/// Carries the kinds of case conversion.
///
/// The "icu" backend performs them all with ICU's full, locale-sensitive
/// mappings (upper-case ß is SS; Turkish and Azeri dotted i; Greek final
/// sigma; title case by word); its normalization throws
/// conv::conversion_error for text that is not valid in the locale's
/// encoding. The "posix" and "std" backends map one character to one, treat
/// to_lower_case_alt as to_lower_case, and return the text unchanged for
/// normalization and to_title_case. In every backend a case conversion
/// keeps bytes (or wchar_t units) that are not valid text where they are.
class converter_base {
public:
    /// What converter::convert does.
    enum conversion_type {
        normalization = 0,      ///< Unicode normalization; the form is the `flags` value
        to_upper_case = 1,
        to_lower_case = 2,
        to_lower_case_alt = 3,  ///< case folding, for caseless matching
        to_title_case = 4,      ///< the first letter of each word upper (title) case, the rest lower
    };

    /// The `flags` of a normalization: which Unicode normalization form.
    enum normalization_form {
        norm_nfc = 0,  ///< canonical composition (the default)
        norm_nfd = 1,  ///< canonical decomposition
        norm_nfkc = 2, ///< compatibility composition
        norm_nfkd = 3, ///< compatibility decomposition
    };
};

/// The case-conversion facet, installed by every backend for char and wchar_t.
template<typename CharType>
class HALYX_LOCALE_API converter : public converter_base, public std::locale::facet {
public:
    /// The facet identity.
    static std::locale::id id;

    /// `refs` as std::locale::facet takes it.
    explicit converter(std::size_t refs = 0) : std::locale::facet(refs) {}

    /// The converted copy of [begin, end). `flags` is the normalization_form
    /// of a normalization and is ignored by the other conversions.
    virtual std::basic_string<CharType>
    convert(conversion_type how, const CharType* begin, const CharType* end, int flags = 0) const = 0;
};

/// The identities, defined in the library.
///@{
template<> HALYX_LOCALE_API std::locale::id converter<char>::id;
template<> HALYX_LOCALE_API std::locale::id converter<wchar_t>::id;

///@}
// Case conversion of whole strings through the locale's `converter` facet.
// A locale without that facet (generated without cat_convert, or not by the
// generator) makes them throw category_not_served. Each takes its text as a
// [begin, end) range or as one argument: a std::basic_string_view, a
// std::basic_string or a NUL-terminated string (a null pointer is the empty
// text).

namespace details {
template<typename CharType>
const converter<CharType>& converter_of(const std::locale& loc)
{
    return use_served_facet<converter<CharType>>(loc, cat_convert);
}

template<typename CharType>
std::basic_string<CharType> convert_text(converter_base::conversion_type how, std::basic_string_view<CharType> text,
                                         const std::locale& loc, int flags = 0)
{
    return converter_of<CharType>(loc).convert(how, text.data(), text.data() + text.size(), flags);
}
} // namespace details

template<typename CharType>
std::basic_string<CharType> to_upper(const CharType* begin, const CharType* end, const std::locale& loc = std::locale())
{
    return details::converter_of<CharType>(loc).convert(converter_base::to_upper_case, begin, end);
}
template<typename CharType = void, typename Text, typename C = details::call_char_t<CharType, Text>>
std::basic_string<C> to_upper(const Text& text, const std::locale& loc = std::locale())
{
    return details::convert_text<C>(converter_base::to_upper_case, details::text_view(text), loc);
}

template<typename CharType>
std::basic_string<CharType> to_lower(const CharType* begin, const CharType* end, const std::locale& loc = std::locale())
{
    return details::converter_of<CharType>(loc).convert(converter_base::to_lower_case, begin, end);
}
template<typename CharType = void, typename Text, typename C = details::call_char_t<CharType, Text>>
std::basic_string<C> to_lower(const Text& text, const std::locale& loc = std::locale())
{
    return details::convert_text<C>(converter_base::to_lower_case, details::text_view(text), loc);
}

/// Title case: each word starts upper (title) case, the rest is lower case.
template<typename CharType>
std::basic_string<CharType> to_title(const CharType* begin, const CharType* end, const std::locale& loc = std::locale())
{
    return details::converter_of<CharType>(loc).convert(converter_base::to_title_case, begin, end);
}
template<typename CharType = void, typename Text, typename C = details::call_char_t<CharType, Text>>
std::basic_string<C> to_title(const Text& text, const std::locale& loc = std::locale())
{
    return details::convert_text<C>(converter_base::to_title_case, details::text_view(text), loc);
}

/// The text in Unicode normalization form `form` (NFC by default).
template<typename CharType>
std::basic_string<CharType> normalize(const CharType* begin, const CharType* end,
                                      converter_base::normalization_form form = converter_base::norm_nfc,
                                      const std::locale& loc = std::locale())
{
    return details::converter_of<CharType>(loc).convert(converter_base::normalization, begin, end, form);
}
template<typename CharType = void, typename Text, typename C = details::call_char_t<CharType, Text>>
std::basic_string<C> normalize(const Text& text, converter_base::normalization_form form = converter_base::norm_nfc,
                               const std::locale& loc = std::locale())
{
    return details::convert_text<C>(converter_base::normalization, details::text_view(text), loc, form);
}

/// Case folding, meant for caseless matching (lower case in "posix" and "std").
template<typename CharType>
std::basic_string<CharType> fold_case(const CharType* begin, const CharType* end, const std::locale& loc = std::locale())
{
    return details::converter_of<CharType>(loc).convert(converter_base::to_lower_case_alt, begin, end);
}
template<typename CharType = void, typename Text, typename C = details::call_char_t<CharType, Text>>
std::basic_string<C> fold_case(const Text& text, const std::locale& loc = std::locale())
{
    return details::convert_text<C>(converter_base::to_lower_case_alt, details::text_view(text), loc);
}

} // namespace locale
} // namespace halyx

#endif
