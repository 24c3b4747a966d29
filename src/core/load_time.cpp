// Everything the library must do while it loads, in one place so that the
// order holds by construction rather than by link order.
#include "core/load_time.hpp"

#include "core/global_registry.hpp"
#include "core/ids.hpp"

#include "backend_posix/posix_localization_backend.hpp"
#include "backend_std/std_backend.hpp"
#ifdef HALYX_LOCALE_HAVE_ICU
#include "backend_icu/icu_localization_backend.hpp"
#endif

#include <halyx/locale/localization_backend.hpp>

#include <ios>
#include <memory>

namespace halyx {
namespace locale {
namespace impl {
namespace {

void register_backends()
{
    // The first backend registered serves every category.
    localization_backend_manager registry;
    registry.add_backend("posix", std::unique_ptr<localization_backend>(impl_posix::create_localization_backend()));
    // Serves nothing until an application selects it.
    registry.add_backend("std", std::unique_ptr<localization_backend>(impl_std::create_localization_backend()));
#ifdef HALYX_LOCALE_HAVE_ICU
    registry.add_backend("icu", std::unique_ptr<localization_backend>(impl_icu::create_localization_backend()));
#endif
    replace_global_registry(registry);
}

load_time_state load()
{
    load_time_state state;
    state.ios_info_slot = std::ios_base::xalloc();
    number_facet_ids();
    register_backends();
    return state;
}

} // namespace

const load_time_state& loaded_state()
{
    static const load_time_state state = load();
    return state;
}

namespace {

// A shared library is set up as it loads; the accessors above cover the
// uses that come before this (other static initialisers) or without it.
const bool set_up_while_loading = (loaded_state(), true);

} // namespace
} // namespace impl
} // namespace locale
} // namespace halyx
