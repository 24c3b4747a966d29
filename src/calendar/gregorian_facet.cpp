/*
 * Hands out Gregorian engines, either directly for a territory or through a facet that
 * install_gregorian_calendar adds to a copy of a locale.
 */
#include "calendar/gregorian_facet.hpp"

#include "calendar/gregorian_calendar.hpp"

namespace halyx {
namespace locale {
namespace util {

abstract_calendar* gregorian_facet::create_calendar() const
{
    return new gregorian_calendar(weeks_);
}

std::locale install_gregorian_calendar(const std::locale& in, const week_rule& weeks)
{
    // With refs left at 0, the locale owns the facet and deletes it.
    return std::locale(in, new gregorian_facet(weeks));
}

std::locale install_gregorian_calendar(const std::locale& in, const std::string& territory)
{
    return install_gregorian_calendar(in, territory_week_rule(territory));
}

abstract_calendar* create_gregorian_calendar(const std::string& territory)
{
    return new gregorian_calendar(territory);
}

} // namespace util
} // namespace locale
} // namespace halyx
