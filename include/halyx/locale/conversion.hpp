#ifndef HALYX_LOCALE_CONVERSION_HPP
#define HALYX_LOCALE_CONVERSION_HPP

#include <halyx/locale/config.hpp>

#include <cstddef>
#include <locale>
#include <string>

namespace halyx {
namespace locale {

/// Carries the kinds of case conversion.
class converter_base {
public:
    enum conversion_type {
        normalization = 0,      ///< not performed: text is returned unchanged
        to_upper_case = 1,
        to_lower_case = 2,
        to_lower_case_alt = 3,  ///< performed exactly as to_lower_case
        to_title_case = 4,      ///< not performed: text is returned unchanged
    };
};

/// The case-conversion facet, installed by every backend for char and wchar_t.
template<typename CharType>
class HALYX_LOCALE_API converter : public converter_base, public std::locale::facet {
public:
    static std::locale::id id;

    explicit converter(std::size_t refs = 0) : std::locale::facet(refs) {}

    /// The converted copy of [begin, end). `flags` is reserved.
    virtual std::basic_string<CharType>
    convert(conversion_type how, const CharType* begin, const CharType* end, int flags = 0) const = 0;
};

template<> HALYX_LOCALE_API std::locale::id converter<char>::id;
template<> HALYX_LOCALE_API std::locale::id converter<wchar_t>::id;

// Case conversion of whole strings through the locale's `converter` facet.
// A locale without that facet (one not made by the generator) makes them
// throw std::bad_cast.

template<typename CharType>
std::basic_string<CharType> to_upper(const CharType* begin, const CharType* end, const std::locale& loc = std::locale())
{
    return std::use_facet<converter<CharType>>(loc).convert(converter_base::to_upper_case, begin, end);
}
template<typename CharType>
std::basic_string<CharType> to_upper(const std::basic_string<CharType>& s, const std::locale& loc = std::locale())
{
    return to_upper(s.data(), s.data() + s.size(), loc);
}
template<typename CharType>
std::basic_string<CharType> to_upper(const CharType* s, const std::locale& loc = std::locale())
{
    return to_upper(std::basic_string<CharType>(s), loc);
}

template<typename CharType>
std::basic_string<CharType> to_lower(const CharType* begin, const CharType* end, const std::locale& loc = std::locale())
{
    return std::use_facet<converter<CharType>>(loc).convert(converter_base::to_lower_case, begin, end);
}
template<typename CharType>
std::basic_string<CharType> to_lower(const std::basic_string<CharType>& s, const std::locale& loc = std::locale())
{
    return to_lower(s.data(), s.data() + s.size(), loc);
}
template<typename CharType>
std::basic_string<CharType> to_lower(const CharType* s, const std::locale& loc = std::locale())
{
    return to_lower(std::basic_string<CharType>(s), loc);
}

/// The alternative lower case, meant for caseless matching.
template<typename CharType>
std::basic_string<CharType> fold_case(const CharType* begin, const CharType* end, const std::locale& loc = std::locale())
{
    return std::use_facet<converter<CharType>>(loc).convert(converter_base::to_lower_case_alt, begin, end);
}
template<typename CharType>
std::basic_string<CharType> fold_case(const std::basic_string<CharType>& s, const std::locale& loc = std::locale())
{
    return fold_case(s.data(), s.data() + s.size(), loc);
}
template<typename CharType>
std::basic_string<CharType> fold_case(const CharType* s, const std::locale& loc = std::locale())
{
    return fold_case(std::basic_string<CharType>(s), loc);
}

} // namespace locale
} // namespace halyx

#endif
