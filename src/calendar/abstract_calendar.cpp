/*
 * Holds the out-of-line constructor and destructor of date_time_error and the destructor of
 * abstract_calendar.
 */
#include <halyx/locale/date_time_facet.hpp>

namespace halyx {
namespace locale {

date_time_error::date_time_error(const std::string& message) : std::runtime_error(message) {}
date_time_error::~date_time_error() = default;

abstract_calendar::~abstract_calendar() = default;

} // namespace locale
} // namespace halyx
