#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_CODECVT_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_CODECVT_HPP

#include <halyx/locale/config.hpp>

#include <locale>
#include <string>

namespace halyx {
namespace locale {
namespace impl_posix {

/// `in` plus the codecvt facet for `encoding` (the locale's code set) and
/// character type `type`: UTF-8, one of the single-byte encodings, or any
/// other through iconv; an encoding iconv does not know gets the ASCII
/// converter.
std::locale create_codecvt(const std::locale& in, const std::string& encoding, unsigned type);

/// The same for a code set whose longest character is `max_char_length`
/// bytes (the C library's MB_CUR_MAX for a locale of it; 0 when unknown):
/// beyond two bytes the general multibyte converter serves it, otherwise
/// the double-byte one.
std::locale create_codecvt(const std::locale& in, const std::string& encoding, unsigned type,
                           int max_char_length);

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
