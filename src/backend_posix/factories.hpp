#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_FACTORIES_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_FACTORIES_HPP

#include "backend_posix/posix_locale.hpp"

#include <halyx/locale/config.hpp>

#include <locale>

namespace halyx {
namespace locale {
namespace impl_posix {

// Each returns `in` plus the facets of one category for one character type
// (chars_narrow or chars_wide) over the shared `lc`; any other type returns
// `in` unchanged. `lc` must hold a locale.

/// std::collate in the locale's order.
std::locale create_collate(const std::locale& in, posix_locale lc, unsigned type);
/// converter<CharType>: case conversion; UTF-8 text when the code set is UTF-8.
std::locale create_convert(const std::locale& in, posix_locale lc, unsigned type);
/// numpunct, ctype, time_put and the library's num_put (currency by strfmon_l).
std::locale create_formatting(const std::locale& in, posix_locale lc, unsigned type);
/// numpunct, ctype and the library's num_get.
std::locale create_parsing(const std::locale& in, posix_locale lc, unsigned type);

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
