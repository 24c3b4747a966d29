#ifndef HALYX_LOCALE_SRC_FORMATTING_PARSE_TZ_HPP
#define HALYX_LOCALE_SRC_FORMATTING_PARSE_TZ_HPP

#include <halyx/locale/config.hpp>

#include <optional>
#include <string>

namespace halyx {
namespace locale {
namespace util {

/// Offset from UTC in seconds (east positive) of a fixed-offset zone name:
/// GMT or UTC alone, or followed by a sign and hours, minutes and seconds as
/// ±h, ±hh, ±hmm, ±hhmm, ±hmmss, ±hhmmss, ±h:mm, ±hh:mm, ±h:mm:ss or
/// ±hh:mm:ss (minutes and seconds 00 to 59, at most 24:00 in all). The sign
/// applies to the whole offset ("UTC-3:30" is -12600). Letters are matched
/// case-insensitively and spaces ignored ("gmt + 5:30" is 19800). Any other
/// name, malformed or beyond 24 hours, is no fixed-offset zone: empty.
std::optional<int> utc_offset(const std::string& tz);

/// utc_offset(tz), or 0 for a name that is no fixed-offset zone.
int parse_tz(const std::string& tz);

} // namespace util
} // namespace locale
} // namespace halyx

#endif
