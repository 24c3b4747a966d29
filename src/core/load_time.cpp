// Everything the library must do while it loads, in one place so that the
// order holds by construction rather than by link order.
#include "core/load_time.hpp"

#include "core/builtin_backends.hpp"
#include "core/global_registry.hpp"
#include "core/ids.hpp"

#include <halyx/locale/localization_backend.hpp>

#include <ios>
#include <memory>

namespace halyx {
namespace locale {
namespace impl {
namespace {

void register_backends()
{
    // The first backend registered serves every category; the others serve
    // nothing until an application selects them.
    localization_backend_manager registry;
    for (const builtin_backend& b : builtin_backends())
        registry.add_backend(b.name, std::unique_ptr<localization_backend>(b.create()));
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
