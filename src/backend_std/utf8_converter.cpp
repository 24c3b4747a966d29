/*
 * Changes the case of UTF-8 text by decoding it to wide characters, mapping those in place and
 * encoding them again, so the result may differ in byte length.
 */
#include "backend_std/utf8_converter.hpp"

#include "backend_std/case_mapping.hpp"

#include <halyx/locale/encoding.hpp>

namespace halyx {
namespace locale {
namespace impl_std {

utf8_converter::utf8_converter(const std::locale& ctype_locale, std::size_t refs)
    : converter<char>(refs), ctype_locale_(ctype_locale)
{
}

std::string utf8_converter::convert(converter_base::conversion_type how, const char* begin, const char* end,
                                    int /*flags*/) const
{
    // This path copies bytes without decoding, so invalid sequences are kept here, while the path
    // below drops them.
    if (!changes_case(how))
        return std::string(begin, end);
    std::wstring wide = conv::to_utf<wchar_t>(begin, end, "UTF-8", conv::skip_invalid);
    if (!wide.empty())
        map_case(std::use_facet<std::ctype<wchar_t>>(ctype_locale_), how, &wide[0], &wide[0] + wide.size());
    return conv::from_utf<wchar_t>(wide.data(), wide.data() + wide.size(), "UTF-8", conv::skip_invalid);
}

} // namespace impl_std
} // namespace locale
} // namespace halyx
