#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_BASIC_NUMPUNCT_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_BASIC_NUMPUNCT_HPP

#include <halyx/locale/config.hpp>

#include <locale.h>

#include <string>

namespace halyx {
namespace locale {
namespace impl_posix {

/// The numeric punctuation of a locale_t, as the C library's localeconv
/// reports it for the current locale. glibc has no per-locale localeconv,
/// so the same fields are read through nl_langinfo_l.
struct basic_numpunct {
    std::string grouping;       ///< group sizes, one byte each; empty: no grouping
    std::string thousands_sep;  ///< narrow text in the locale's code set
    std::string decimal_point;  ///< narrow text in the locale's code set

    explicit basic_numpunct(locale_t lc);
};

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
