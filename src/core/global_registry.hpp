#ifndef HALYX_LOCALE_SRC_CORE_GLOBAL_REGISTRY_HPP
#define HALYX_LOCALE_SRC_CORE_GLOBAL_REGISTRY_HPP

#include <halyx/locale/localization_backend.hpp>

namespace halyx {
namespace locale {
namespace impl {

/// localization_backend_manager::global(in) without first setting the
/// process-wide state up: the step of that set-up which fills the registry.
localization_backend_manager replace_global_registry(const localization_backend_manager& in);

} // namespace impl
} // namespace locale
} // namespace halyx

#endif
