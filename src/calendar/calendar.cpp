/*
 * Implements calendar as a locale, a zone name and an engine made from the two. Queries about
 * fields and options go to the engine, while the locale and zone are kept to be handed back to
 * callers. Each calendar owns its engine, so copies clone it.
 */
#include <halyx/locale/date_time.hpp>

#include <halyx/locale/category_not_served.hpp>
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/time_zone.hpp>

#include "calendar/engine_of.hpp"

namespace halyx {
namespace locale {

namespace impl {

std::unique_ptr<abstract_calendar> engine_of(const std::locale& l, const std::string& zone)
{
    // The raw pointer from create_calendar is owned at once, so a throw from set_timezone does not
    // leak the engine.
    std::unique_ptr<abstract_calendar> engine(details::use_served_facet<calendar_facet>(l, cat_calendar).create_calendar());
    engine->set_timezone(zone);
    return engine;
}

} // namespace impl

// The engine is built from locale_ and tz_, so both must be declared before impl_ in the class,
// because members initialize in declaration order.
calendar::calendar(std::ios_base& ios)
    : locale_(ios.getloc()), tz_(ios_info::get(ios).time_zone()), impl_(impl::engine_of(locale_, tz_))
{
}

calendar::calendar(const std::locale& l, const std::string& zone)
    : locale_(l), tz_(zone), impl_(impl::engine_of(locale_, tz_))
{
}

calendar::calendar(const std::string& zone) : calendar(std::locale(), zone) {}

calendar::calendar(const std::locale& l) : calendar(l, time_zone::global()) {}

// The global locale and zone are read once, at construction.
calendar::calendar() : calendar(std::locale(), time_zone::global()) {}

calendar::calendar(const calendar& other)
    : locale_(other.locale_), tz_(other.tz_), impl_(other.impl_->clone())
{
}

calendar& calendar::operator=(const calendar& other)
{
    if (this != &other) {
        // Cloning into a local first means that a clone that throws leaves this calendar
        // unchanged.
        std::unique_ptr<abstract_calendar> engine(other.impl_->clone());
        impl_ = std::move(engine);
        locale_ = other.locale_;
        tz_ = other.tz_;
    }
    return *this;
}

calendar::~calendar() = default;

std::locale calendar::get_locale() const
{
    return locale_;
}

std::string calendar::get_time_zone() const
{
    return tz_;
}

bool calendar::is_gregorian() const
{
    return impl_->get_option(abstract_calendar::is_gregorian) != 0;
}

int calendar::minimum(period::period_type f) const
{
    // Asks for the absolute limit, whereas date_time::minimum asks for the actual one.
    return impl_->get_value(f.mark(), abstract_calendar::value_absolute_minimum);
}

int calendar::greatest_minimum(period::period_type f) const
{
    return impl_->get_value(f.mark(), abstract_calendar::value_greatest_minimum);
}

int calendar::maximum(period::period_type f) const
{
    return impl_->get_value(f.mark(), abstract_calendar::value_absolute_maximum);
}

int calendar::least_maximum(period::period_type f) const
{
    return impl_->get_value(f.mark(), abstract_calendar::value_least_maximum);
}

int calendar::first_day_of_week() const
{
    return impl_->get_value(period::marks::mark_first_day_of_week, abstract_calendar::value_current);
}

bool calendar::operator==(const calendar& other) const
{
    // The engines decide equality; locale_ and tz_ are not compared here.
    return impl_->same(other.impl_.get());
}

bool calendar::operator!=(const calendar& other) const
{
    return !(*this == other);
}

} // namespace locale
} // namespace halyx
