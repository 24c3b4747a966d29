#ifndef HALYX_LOCALE_TIME_ZONE_HPP
#define HALYX_LOCALE_TIME_ZONE_HPP

#include <halyx/locale/config.hpp>

#include <optional>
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

/// The offset from UTC in seconds (east positive) of a fixed-offset name:
/// "GMT" or "UTC" alone or followed by a sign and h, hh, hmm, hhmm, h:mm or
/// hh:mm (seconds too: hhmmss, hh:mm:ss), the sign applying to the whole
/// offset ("UTC-3:30" is -12600), at most 24:00. Empty for any other name:
/// every backend reads such names as this does.
HALYX_LOCALE_API std::optional<int> fixed_offset(const std::string& name);

} // namespace time_zone
} // namespace locale
} // namespace halyx

#endif
