#ifndef HALYX_LOCALE_SRC_CALENDAR_GREGORIAN_FACET_HPP
#define HALYX_LOCALE_SRC_CALENDAR_GREGORIAN_FACET_HPP

#include <halyx/locale/date_time_facet.hpp>

#include "calendar/week_rule.hpp"

#include <cstddef>
#include <string>

namespace halyx {
namespace locale {
namespace util {

/// Creates Gregorian engines with one week rule.
class gregorian_facet : public calendar_facet {
public:
    explicit gregorian_facet(const week_rule& weeks, std::size_t refs = 0) : calendar_facet(refs), weeks_(weeks) {}
    abstract_calendar* create_calendar() const override;

private:
    week_rule weeks_;
};

/// `in` with a Gregorian calendar facet whose weeks follow `weeks`.
std::locale install_gregorian_calendar(const std::locale& in, const week_rule& weeks);

} // namespace util
} // namespace locale
} // namespace halyx

#endif
