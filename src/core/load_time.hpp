#ifndef HALYX_LOCALE_SRC_CORE_LOAD_TIME_HPP
#define HALYX_LOCALE_SRC_CORE_LOAD_TIME_HPP

namespace halyx {
namespace locale {
namespace impl {

/// What the library sets up once per process.
struct load_time_state {
    int ios_info_slot;  ///< the iostream slot of the formatting state
};

/// Sets the process-wide state up on the first call, in a fixed order: the
/// formatting state's iostream slot, the facet identities, the built-in
/// backends. Runs while the library loads, and again (as a no-op) wherever
/// that state is first used, so that a static link without every object
/// file, or a caller's own static initialiser, still finds it ready.
const load_time_state& loaded_state();

} // namespace impl
} // namespace locale
} // namespace halyx

#endif
