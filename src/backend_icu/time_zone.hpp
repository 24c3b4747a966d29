#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_TIME_ZONE_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_TIME_ZONE_HPP

#include <unicode/timezone.h>

#include <memory>
#include <string>

namespace halyx {
namespace locale {
namespace impl_icu {

/// The ICU zone a stream's or calendar's time-zone name stands for: empty is
/// the process's local zone (TZ, else the system's), GMT or UTC with an
/// offset a fixed offset, any other name an IANA zone ICU knows; a name it
/// does not know is UTC, as in the other backends.
std::unique_ptr<icu::TimeZone> create_time_zone(const std::string& name);

/// Whether ICU knows `name` as an IANA zone.
bool is_iana_zone(const std::string& name);

/// Equal for two names while they stand for the same zone: the empty name
/// follows TZ, so its key carries TZ's value.
std::string time_zone_key(const std::string& name);

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
