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

} // namespace locale
} // namespace halyx

#endif
