#ifndef HALYX_LOCALE_SRC_FORMATTING_PARSE_TZ_HPP
#define HALYX_LOCALE_SRC_FORMATTING_PARSE_TZ_HPP

#include <halyx/locale/config.hpp>

#include <string>

namespace halyx {
namespace locale {
namespace util {

/// Offset from UTC in seconds (east positive) of a time zone name of the form
/// GMT or UTC, optionally followed by signed hours and ":minutes"; letters
/// are matched case-insensitively and spaces ignored ("gmt + 5:30" is 19800).
/// Any other name, and an offset that does not fit an int, gives 0.
int parse_tz(const std::string& tz);

} // namespace util
} // namespace locale
} // namespace halyx

#endif
