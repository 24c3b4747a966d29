#include "core/builtin_backends.hpp"

#include "backend_posix/posix_localization_backend.hpp"
#include "backend_std/std_backend.hpp"
#ifdef HALYX_LOCALE_HAVE_ICU
#include "backend_icu/icu_localization_backend.hpp"
#endif

namespace halyx {
namespace locale {
namespace impl {

const std::vector<builtin_backend>& builtin_backends()
{
    // "posix" first: it serves every category until an application selects
    // another backend for some of them.
    static const std::vector<builtin_backend> table = {
        {"posix", impl_posix::create_localization_backend},
        {"std", impl_std::create_localization_backend},
#ifdef HALYX_LOCALE_HAVE_ICU
        {"icu", impl_icu::create_localization_backend},
#endif
    };
    return table;
}

} // namespace impl
} // namespace locale
} // namespace halyx
