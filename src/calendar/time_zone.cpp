/*
 * Keeps one zone name for the whole process behind a mutex, and looks up fixed offsets by name.
 */
#include <halyx/locale/time_zone.hpp>

#include "formatting/parse_tz.hpp"

#include <mutex>

namespace halyx {
namespace locale {
namespace time_zone {
namespace {

std::string& tz_id()
{
    // Built on first use, so static initializers elsewhere can call in.
    static std::string id;
    return id;
}

std::mutex& tz_mutex()
{
    static std::mutex m;
    return m;
}

} // namespace

std::optional<int> fixed_offset(const std::string& name)
{
    return util::utc_offset(name);
}

std::string global()
{
    std::lock_guard<std::mutex> lock(tz_mutex());
    return tz_id();
}

std::string global(const std::string& new_tz)
{
    std::lock_guard<std::mutex> lock(tz_mutex());
    // One lock spans read and write, so no other change slips between.
    std::string previous = tz_id();
    tz_id() = new_tz;
    return previous;
}

} // namespace time_zone
} // namespace locale
} // namespace halyx
