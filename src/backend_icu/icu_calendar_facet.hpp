#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_ICU_CALENDAR_FACET_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_ICU_CALENDAR_FACET_HPP

#include <halyx/locale/date_time_facet.hpp>

#include <unicode/calendar.h>
#include <unicode/locid.h>

#include <cstddef>
#include <memory>
#include <mutex>

namespace halyx {
namespace locale {
namespace impl_icu {

/// Creates icu_calendar engines for one ICU locale (whose calendar keyword,
/// if any, picks the calendar system). The locale's ICU calendar is made
/// once, on first use; each engine is a copy of it at the current instant
/// in local time.
class icu_calendar_facet : public calendar_facet {
public:
    explicit icu_calendar_facet(const icu::Locale& locale, std::size_t refs = 0);
    abstract_calendar* create_calendar() const override;

private:
    icu::Locale locale_;
    mutable std::once_flag once_;
    mutable std::unique_ptr<const icu::Calendar> prototype_;
};

/// `in` with an icu_calendar_facet for `locale`.
std::locale install_calendar(const std::locale& in, const icu::Locale& locale);

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
