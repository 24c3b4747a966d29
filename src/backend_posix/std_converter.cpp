/*
 * Converts case unit by unit, with map_one choosing the byte or the wide mapping by character
 * type.
 */
#include "backend_posix/std_converter.hpp"

#include "backend_posix/case_mapping.hpp"

#include <stdexcept>

namespace halyx {
namespace locale {
namespace impl_posix {
namespace {

char map_one(char c, bool upper, locale_t l) { return map_byte(c, upper, l); }
wchar_t map_one(wchar_t c, bool upper, locale_t l) { return map_wide(c, upper, l); }

} // namespace

template<typename CharType>
std_converter<CharType>::std_converter(posix_locale lc, std::size_t refs)
    : converter<CharType>(refs), lc_(std::move(lc))
{
    // Tests the member, since the parameter has already been moved from.
    if (!lc_)
        throw std::invalid_argument("case converter needs an open POSIX locale");
}

template<typename CharType>
std::basic_string<CharType> std_converter<CharType>::convert(conversion_type how, const CharType* begin,
                                                             const CharType* end, int /*flags*/) const
{
    const int direction = case_direction(how);
    // A negative direction copies the text unchanged; below, 1 maps to upper case and any other
    // value to lower.
    if (direction < 0)
        return std::basic_string<CharType>(begin, end);
    std::basic_string<CharType> out;
    // Each unit maps to exactly one unit, so five in give five out and this reservation is enough.
    out.reserve(static_cast<std::size_t>(end - begin));
    const locale_t l = *lc_;
    for (const CharType* p = begin; p != end; ++p)
        out += map_one(*p, direction == 1, l);
    return out;
}

template class std_converter<char>;
template class std_converter<wchar_t>;

} // namespace impl_posix
} // namespace locale
} // namespace halyx
