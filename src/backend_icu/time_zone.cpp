#include "backend_icu/time_zone.hpp"

#include "formatting/parse_tz.hpp"

#include <unicode/simpletz.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

namespace halyx {
namespace locale {
namespace impl_icu {
namespace {

std::unique_ptr<icu::TimeZone> utc_zone(const std::string& id)
{
    return std::unique_ptr<icu::TimeZone>(new icu::SimpleTimeZone(0, icu::UnicodeString::fromUTF8(id)));
}

/// The IANA zone `id`, null when ICU does not know it.
std::unique_ptr<icu::TimeZone> known_zone(const std::string& id)
{
    std::unique_ptr<icu::TimeZone> z(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id)));
    if (z && *z == icu::TimeZone::getUnknown())
        z.reset();
    return z;
}

/// The local zone, looked up once per value of TZ: ICU would otherwise keep
/// the zone it saw first while the C library follows TZ after tzset().
std::string tz_variable()
{
    const char* env = std::getenv("TZ");
    std::string tz = env ? env : "";
    if (!tz.empty() && tz[0] == ':')
        tz.erase(0, 1);
    return tz;
}

std::unique_ptr<icu::TimeZone> local_zone()
{
    const std::string tz = tz_variable();
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<icu::TimeZone>> zones;
    const std::lock_guard<std::mutex> guard(lock);
    auto it = zones.find(tz);
    if (it == zones.end()) {
        std::unique_ptr<icu::TimeZone> z;
        if (!tz.empty())
            z = known_zone(tz);
        if (!z)
            z.reset(icu::TimeZone::detectHostTimeZone());
        if (!z)
            z = utc_zone("UTC");
        // A process sets TZ a few times at most; the map stays small.
        it = zones.emplace(tz, std::move(z)).first;
    }
    return std::unique_ptr<icu::TimeZone>(it->second->clone());
}

} // namespace

std::unique_ptr<icu::TimeZone> create_time_zone(const std::string& name)
{
    if (name.empty())
        return local_zone();
    // Fixed offsets are read as the other backends read them (lower case,
    // spaces, the sign over the whole offset), whatever ICU would make of them.
    if (const std::optional<int> offset = util::utc_offset(name))
        return std::unique_ptr<icu::TimeZone>(
            new icu::SimpleTimeZone(static_cast<int32_t>(*offset * 1000), icu::UnicodeString::fromUTF8(name)));
    std::unique_ptr<icu::TimeZone> z = known_zone(name);
    return z ? std::move(z) : utc_zone(name);
}

bool is_iana_zone(const std::string& name)
{
    return !name.empty() && known_zone(name) != nullptr;
}

std::string time_zone_key(const std::string& name)
{
    // No zone name holds a NUL, so the local key cannot meet a real name.
    return name.empty() ? std::string(1, '\0') + tz_variable() : name;
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
