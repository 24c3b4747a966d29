#include "backend_posix/factories.hpp"

#include "backend_posix/codeset_text.hpp"
#include "backend_posix/multibyte_converter.hpp"
#include "backend_posix/std_converter.hpp"
#include "backend_posix/utf8_converter.hpp"

#include <halyx/locale/categories.hpp>

#include <stdexcept>

namespace halyx {
namespace locale {
namespace impl_posix {

std::locale create_convert(const std::locale& in, posix_locale lc, unsigned type)
{
    switch (type) {
    case chars_narrow:
        if (!lc)
            throw std::invalid_argument("case converter needs an open POSIX locale");
        if (is_utf8_codeset(lc.codeset()))
            return std::locale(in, new utf8_converter(std::move(lc)));
        // Byte by byte suits single-byte code sets only.
        if (lc.max_char_length() > 1)
            return std::locale(in, new multibyte_converter(std::move(lc)));
        return std::locale(in, new std_converter<char>(std::move(lc)));
    case chars_wide: return std::locale(in, new std_converter<wchar_t>(std::move(lc)));
    default: return in;
    }
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
