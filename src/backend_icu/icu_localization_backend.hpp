#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_ICU_LOCALIZATION_BACKEND_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_ICU_LOCALIZATION_BACKEND_HPP

#include "skeleton/backend_base.hpp"

namespace halyx {
namespace locale {
namespace impl_icu {

/// The "icu" backend: facets over ICU's data for the ICU locale a POSIX
/// name maps to, and ICU's calendars and text boundaries.
class icu_localization_backend final : public impl::backend_base {
public:
    localization_backend* clone() const override;

private:
    impl::backend_locale open(const impl::opened_locale& locale) const override;
};

/// A new "icu" backend with no options; the caller owns it.
localization_backend* create_localization_backend();

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
