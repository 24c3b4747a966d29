#ifndef HALYX_LOCALE_TIME_ZONE_HPP
#define HALYX_LOCALE_TIME_ZONE_HPP

#include <halyx/locale/config.hpp>

#include <string>

namespace halyx {
namespace locale {

/// The process-wide default time zone name. Empty means the process's local
/// time; "GMT" or "UTC" with an optional signed offset ("GMT+5:30") means a
/// fixed offset. Streams, calendars and date/time values copy it when they are
/// made, so a later change does not reach them.
namespace time_zone {

/// A copy of the current default.
HALYX_LOCALE_API std::string global();
/// Stores `new_tz` unchanged as the default and returns the previous one.
HALYX_LOCALE_API std::string global(const std::string& new_tz);

/// Whether `name` is an IANA time zone ("Europe/Berlin", "UTC") that the
/// "icu" backend knows and follows, daylight saving included; always false
/// when the library is built without ICU. The other backends read only the
/// GMT/UTC offset names.
HALYX_LOCALE_API bool is_iana_name(const std::string& name);

} // namespace time_zone
} // namespace locale
} // namespace halyx

#endif
