// Everything the library must do while it loads, in one place so that the
// order holds by construction rather than by link order.
#include "ids.hpp"

#include "backend_posix/posix_localization_backend.hpp"
#include "backend_std/std_backend.hpp"
#ifdef HALYX_LOCALE_HAVE_ICU
#include "backend_icu/icu_localization_backend.hpp"
#endif

#include <halyx/locale/formatting.hpp>
#include <halyx/locale/localization_backend.hpp>

namespace halyx {
namespace locale {
namespace impl {
namespace {

struct load_time_initialiser {
    load_time_initialiser()
    {
        ios_prop<ios_info>::get_id();
        number_facet_ids();
        register_backends();
    }

    static void register_backends()
    {
        // The first backend registered serves every category.
        localization_backend_manager registry;
        registry.adopt_backend("posix", impl_posix::create_localization_backend());
        // Serves nothing until an application selects it.
        registry.adopt_backend("std", impl_std::create_localization_backend());
#ifdef HALYX_LOCALE_HAVE_ICU
        registry.adopt_backend("icu", impl_icu::create_localization_backend());
#endif
        localization_backend_manager::global(registry);
    }
};

const load_time_initialiser initialiser;

} // namespace
} // namespace impl
} // namespace locale
} // namespace halyx
