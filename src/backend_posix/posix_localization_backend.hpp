#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_POSIX_LOCALIZATION_BACKEND_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_POSIX_LOCALIZATION_BACKEND_HPP

#include "skeleton/backend_base.hpp"

namespace halyx {
namespace locale {
namespace impl_posix {

/// The "posix" backend: facets over the one locale_t opened for the name,
/// shared by every facet that calls the C library.
class posix_localization_backend final : public impl::backend_base {
public:
    localization_backend* clone() const override;

private:
    impl::backend_locale open(const impl::opened_locale& locale) const override;
};

/// A new "posix" backend with no options; the caller owns it.
localization_backend* create_localization_backend();

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
