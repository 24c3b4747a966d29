#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_ICU_CALENDAR_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_ICU_CALENDAR_HPP

#include <halyx/locale/date_time_facet.hpp>

#include <unicode/calendar.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace halyx {
namespace locale {
namespace impl_icu {

/// A calendar engine on an ICU calendar: the locale's calendar system
/// (Gregorian, Buddhist, Japanese, Hebrew, Islamic, Persian, ...) with
/// CLDR's first day of the week and minimal days of the first week, in any
/// IANA or GMT-offset zone. In calendars that share Gregorian months,
/// setting and adding fields carry over as the Gregorian engine does (31
/// January plus one month is 3 March); in the others months and years add
/// as ICU adds them. Hours, minutes and seconds add elapsed time, so that
/// one hour after 01:30 on the night clocks go forward is 03:30.
class icu_calendar : public abstract_calendar {
public:
    /// Takes `cal` as it is (its zone, its instant).
    explicit icu_calendar(std::unique_ptr<icu::Calendar> cal, std::string zone);

    icu_calendar* clone() const override;
    void set_value(period::marks::period_mark p, int value) override;
    void normalize() override;
    int get_value(period::marks::period_mark p, value_type v) const override;
    void set_time(const posix_time& p) override;
    posix_time get_time() const override;
    void set_option(calendar_option_type opt, int v) override;
    int get_option(calendar_option_type opt) const override;
    void adjust_value(period::marks::period_mark p, update_type u, int difference) override;
    int difference(const abstract_calendar* other, period::marks::period_mark p) const override;
    void set_timezone(const std::string& tz) override;
    std::string get_timezone() const override;
    bool same(const abstract_calendar* other) const override;

    /// The least and greatest value of `f` at any instant the engine takes.
    int minimum(UCalendarDateFields f) const;
    int maximum(UCalendarDateFields f) const;

private:
    icu_calendar(const icu_calendar& other);

    /// `c` with `p` moved by `n` under the carry rule.
    void carry(icu::Calendar& c, period::marks::period_mark p, int n) const;
    UDate time_of(const icu::Calendar& c) const;
    int field_of(const icu::Calendar& c, UCalendarDateFields f) const;

    std::unique_ptr<icu::Calendar> cal_; // always normalised: no field set since the last computation
    std::vector<std::pair<UCalendarDateFields, int>> pending_;
    std::string zone_;
    bool gregorian_months_;
    int year_max_ = 0;
    int extended_year_min_ = 0;
    int extended_year_max_ = 0;
};

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
