#ifndef HALYX_LOCALE_SRC_CALENDAR_ENGINE_OF_HPP
#define HALYX_LOCALE_SRC_CALENDAR_ENGINE_OF_HPP

#include <halyx/locale/date_time_facet.hpp>

#include <locale>
#include <memory>
#include <string>

namespace halyx {
namespace locale {
namespace impl {

/// A new engine from `l`'s calendar facet, set to `zone`; category_not_served
/// when `l` has no calendar facet.
std::unique_ptr<abstract_calendar> engine_of(const std::locale& l, const std::string& zone);

} // namespace impl
} // namespace locale
} // namespace halyx

#endif
