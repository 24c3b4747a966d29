#ifndef HALYX_LOCALE_SRC_CALENDAR_GREGORIAN_FACET_HPP
#define HALYX_LOCALE_SRC_CALENDAR_GREGORIAN_FACET_HPP

#include <halyx/locale/date_time_facet.hpp>

#include <cstddef>
#include <string>

namespace halyx {
namespace locale {
namespace util {

/// Creates Gregorian engines for one territory.
class gregorian_facet : public calendar_facet {
public:
    explicit gregorian_facet(const std::string& territory, std::size_t refs = 0)
        : calendar_facet(refs), territory_(territory)
    {
    }
    abstract_calendar* create_calendar() const override;

private:
    std::string territory_;
};

} // namespace util
} // namespace locale
} // namespace halyx

#endif
