#include "backend_std/convert.hpp"

#include "backend_std/multibyte_converter.hpp"
#include "backend_std/std_converter.hpp"
#include "backend_std/utf8_converter.hpp"

#include <halyx/locale/util/locale_data.hpp>

namespace halyx {
namespace locale {
namespace impl_std {
namespace {

/// The classic locale with the by-name ctype facet of `name`.
template<typename CharType>
std::locale with_ctype(const std::string& name)
{
    return std::locale(std::locale::classic(), new std::ctype_byname<CharType>(name));
}

} // namespace

std::locale create_convert(const std::locale& in, const std::string& name, char_type_mask type, utf8_support mode)
{
    switch (type) {
    case chars_wide: return std::locale(in, new std_converter<wchar_t>(with_ctype<wchar_t>(name)));
    case chars_narrow:
        if (mode == utf8_support::utf8_wide_assisted)
            return std::locale(in, new utf8_converter(with_ctype<wchar_t>(name)));
        if (!util::locale_data(name).is_utf8) {
            // Byte by byte suits single-byte code sets only; the mode alone
            // decides for UTF-8.
            std::locale named(with_ctype<wchar_t>(name), new std::codecvt_byname<wchar_t, char, std::mbstate_t>(name));
            if (std::use_facet<std::codecvt<wchar_t, char, std::mbstate_t>>(named).max_length() > 1)
                return std::locale(in, new multibyte_converter(named));
        }
        return std::locale(in, new std_converter<char>(with_ctype<char>(name)));
    default: return in;
    }
}

} // namespace impl_std
} // namespace locale
} // namespace halyx
