#ifndef HALYX_LOCALE_SRC_BACKEND_STD_CASE_MAPPING_HPP
#define HALYX_LOCALE_SRC_BACKEND_STD_CASE_MAPPING_HPP

#include <halyx/locale/conversion.hpp>

#include <locale>

namespace halyx {
namespace locale {
namespace impl_std {

/// Whether `how` is a conversion the standard ctype facets perform.
inline bool changes_case(converter_base::conversion_type how)
{
    return how == converter_base::to_upper_case || how == converter_base::to_lower_case ||
           how == converter_base::to_lower_case_alt;
}

/// Maps [begin, end) in place, one character to one; `how` is one of the
/// conversions changes_case() accepts.
template<typename CharType>
void map_case(const std::ctype<CharType>& ct, converter_base::conversion_type how, CharType* begin, CharType* end)
{
    if (how == converter_base::to_upper_case)
        ct.toupper(begin, end);
    else
        ct.tolower(begin, end);
}

} // namespace impl_std
} // namespace locale
} // namespace halyx

#endif
