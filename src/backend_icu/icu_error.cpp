/*
 * Turns an ICU failure code into a C++ exception, testing for exhausted memory first so that it
 * keeps its standard type.
 */
#include "backend_icu/icu_error.hpp"

#include <new>
#include <stdexcept>
#include <string>

namespace halyx {
namespace locale {
namespace impl_icu {

void throw_icu_error(UErrorCode code, const char* what)
{
    if (code == U_MEMORY_ALLOCATION_ERROR)
        throw std::bad_alloc();
    throw std::runtime_error(std::string(what) + ": " + u_errorName(code));
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
