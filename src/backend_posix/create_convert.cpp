/*
 * Adds a case converter to a copy of the given locale, picking the text decoder by character type
 * and code set. Wide, UTF-8 and other multibyte text map case by code point through the same
 * cached mapping, while single-byte text uses a table built from the locale's byte mapping.
 */
#include "backend_posix/factories.hpp"

#include "backend_posix/case_primitives.hpp"
#include "backend_posix/codeset_text.hpp"
#include "facets/case_codecs.hpp"
#include "facets/case_tables.hpp"

#include <halyx/locale/categories.hpp>

#include <stdexcept>

namespace halyx {
namespace locale {
namespace impl_posix {

std::locale create_convert(const std::locale& in, posix_locale lc, unsigned type)
{
    using facets::ascii_cached;
    using facets::case_converter;
    if (type != chars_narrow && type != chars_wide)
        return in;
    if (!lc)
        throw std::invalid_argument("case converter needs an open POSIX locale");
    const ascii_cached<wide_case> wide((wide_case(lc)));
    if (type == chars_wide)
        return std::locale(in, new case_converter<facets::utf32_text, ascii_cached<wide_case>>({}, wide));
    if (is_utf8_codeset(lc.codeset()))
        return std::locale(in, new case_converter<facets::utf8_text, ascii_cached<wide_case>>({}, wide));
    // UTF-8 characters also exceed one byte, so UTF-8 has to be picked out before this test.
    if (lc.max_char_length() > 1)
        return std::locale(in, new case_converter<mbrtowc_text, ascii_cached<wide_case>>(mbrtowc_text(lc), wide));
    return std::locale(in, new case_converter<facets::byte_text, facets::byte_table>(
                               {}, facets::byte_table(byte_case(*lc))));
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
