/*
 * Builds calendar engines by cloning a prototype ICU calendar that the first call creates under
 * once_, so later calls skip the locale lookup and only set zone and time.
 */
#include "backend_icu/icu_calendar_facet.hpp"

#include "backend_icu/icu_calendar.hpp"
#include "backend_icu/icu_error.hpp"
#include "backend_icu/time_zone.hpp"

#include <new>

namespace halyx {
namespace locale {
namespace impl_icu {

icu_calendar_facet::icu_calendar_facet(const icu::Locale& locale, std::size_t refs)
    : calendar_facet(refs), locale_(locale)
{
}

abstract_calendar* icu_calendar_facet::create_calendar() const
{
    std::call_once(once_, [this] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> c(
            icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), locale_, status));
        // A throw inside call_once leaves once_ unset, so the next call tries again.
        check_icu(status, "icu calendar");
        if (!c)
            throw std::bad_alloc();
        prototype_ = std::move(c);
    });
    std::unique_ptr<icu::Calendar> c(prototype_->clone());
    if (!c)
        throw std::bad_alloc();
    // The clone adopts the released zone and is then set to now, because it still carries the
    // prototype's GMT zone and creation time.
    c->adoptTimeZone(create_time_zone("").release());
    UErrorCode status = U_ZERO_ERROR;
    c->setTime(icu::Calendar::getNow(), status);
    check_icu(status, "icu calendar");
    return new icu_calendar(std::move(c), std::string());
}

std::locale install_calendar(const std::locale& in, const icu::Locale& locale)
{
    return std::locale(in, new icu_calendar_facet(locale));
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
