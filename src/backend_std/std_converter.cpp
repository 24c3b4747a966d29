/*
 * Copies the input range into a string and, when the conversion changes case, maps that copy in
 * place through the ctype facet of the stored locale.
 */
#include "backend_std/std_converter.hpp"

#include "backend_std/case_mapping.hpp"

namespace halyx {
namespace locale {
namespace impl_std {

template<typename CharType>
std_converter<CharType>::std_converter(const std::locale& ctype_locale, std::size_t refs)
    : converter<CharType>(refs), ctype_locale_(ctype_locale)
{
}

template<typename CharType>
std::basic_string<CharType> std_converter<CharType>::convert(converter_base::conversion_type how,
                                                             const CharType* begin, const CharType* end,
                                                             int /*flags*/) const
{
    std::basic_string<CharType> text(begin, end);
    // The empty test ensures the pointers passed to map_case span at least one character.
    if (changes_case(how) && !text.empty())
        map_case(std::use_facet<std::ctype<CharType>>(ctype_locale_), how, &text[0], &text[0] + text.size());
    return text;
}

// The member definitions are in this source file, so other character types need their own
// instantiation here.
template class std_converter<char>;
template class std_converter<wchar_t>;

} // namespace impl_std
} // namespace locale
} // namespace halyx
