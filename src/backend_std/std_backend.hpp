#ifndef HALYX_LOCALE_SRC_BACKEND_STD_STD_BACKEND_HPP
#define HALYX_LOCALE_SRC_BACKEND_STD_STD_BACKEND_HPP

#include "skeleton/backend_base.hpp"

namespace halyx {
namespace locale {
namespace impl_std {

/// The "std" backend: facets built on the standard library's named locales.
/// A name the standard library rejects gives the facets of "C".
class std_localization_backend final : public impl::backend_base {
public:
    localization_backend* clone() const override;

private:
    impl::backend_locale open(const impl::opened_locale& locale) const override;
};

/// A new "std" backend; the caller owns it.
localization_backend* create_localization_backend();

} // namespace impl_std
} // namespace locale
} // namespace halyx

#endif
