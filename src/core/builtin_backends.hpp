#ifndef HALYX_LOCALE_SRC_CORE_BUILTIN_BACKENDS_HPP
#define HALYX_LOCALE_SRC_CORE_BUILTIN_BACKENDS_HPP

#include <halyx/locale/localization_backend.hpp>

#include <vector>

namespace halyx {
namespace locale {
namespace impl {

struct builtin_backend {
    const char* name;
    /// A new backend with no options; the caller owns it.
    localization_backend* (*create)();
};

/// The backends this build of the library has, in the order they are
/// registered at load time (the first serves every category). Defined above
/// core, beside the backends, so that core includes none of them.
const std::vector<builtin_backend>& builtin_backends();

} // namespace impl
} // namespace locale
} // namespace halyx

#endif
