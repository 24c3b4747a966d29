/*
 * Chooses the case converter for a base locale from the character type, the UTF-8 mode and the
 * code set. Wide text, assisted UTF-8 and multibyte code sets share one cached wide mapping and
 * differ in how text is read and written; what remains is mapped through a byte table.
 */
#include "backend_std/convert.hpp"

#include "backend_std/case_primitives.hpp"
#include "facets/case_codecs.hpp"
#include "facets/case_tables.hpp"

#include <halyx/locale/util/locale_data.hpp>

namespace halyx {
namespace locale {
namespace impl_std {

std::locale create_convert(const std::locale& in, const std::string& name, char_type_mask type, utf8_support mode)
{
    return create_convert(in, name, std::locale(name), type, mode);
}

std::locale create_convert(const std::locale& in, const std::string& name, const std::locale& named,
                           char_type_mask type, utf8_support mode)
{
    using facets::ascii_cached;
    using facets::case_converter;
    if (type != chars_narrow && type != chars_wide)
        return in;
    // The extra parentheses make this an object; without them the line would declare a function.
    const ascii_cached<wide_case> wide((wide_case(named)));
    if (type == chars_wide)
        return std::locale(in, new case_converter<facets::utf32_text, ascii_cached<wide_case>>({}, wide));
    if (mode == utf8_support::utf8_wide_assisted)
        return std::locale(in, new case_converter<facets::utf8_text, ascii_cached<wide_case>>({}, wide));
    // A maximum length of 1 falls through to the byte table, while 2 selects the codecvt route,
    // where a trail byte is not mapped by itself.
    if (!util::locale_data(name).is_utf8) {
        // Byte by byte suits single-byte code sets only; the mode alone
        // decides for UTF-8.
        if (std::use_facet<std::codecvt<wchar_t, char, std::mbstate_t>>(named).max_length() > 1)
            return std::locale(in, new case_converter<codecvt_text, ascii_cached<wide_case>>(codecvt_text(named), wide));
    }
    return std::locale(in, new case_converter<facets::byte_text, facets::byte_table>(
                               {}, facets::byte_table(byte_case(std::use_facet<std::ctype<char>>(named)))));
}

} // namespace impl_std
} // namespace locale
} // namespace halyx
