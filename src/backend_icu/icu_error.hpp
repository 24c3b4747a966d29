#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_ICU_ERROR_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_ICU_ERROR_HPP

#include <halyx/locale/config.hpp>

#include <unicode/utypes.h>

namespace halyx {
namespace locale {
namespace impl_icu {

/// Throws std::runtime_error naming `what` and ICU's name of `code`
/// (std::bad_alloc when ICU ran out of memory).
[[noreturn]] void throw_icu_error(UErrorCode code, const char* what);

/// Throws as above when `code` is a failure; warnings pass.
inline void check_icu(UErrorCode code, const char* what)
{
    if (U_FAILURE(code))
        throw_icu_error(code, what);
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
