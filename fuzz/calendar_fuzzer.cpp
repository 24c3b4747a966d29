// Sequences of calendar operations with arbitrary marks, values and zones:
// each must succeed or throw date_time_error, never reach undefined behaviour.
#include "fuzz_input.hpp"

#include "calendar/gregorian_calendar.hpp"

#include <halyx/locale/date_time.hpp>
#include <halyx/locale/date_time_facet.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace hl = halyx::locale;
using hl::abstract_calendar;
using mark = hl::period::marks::period_mark;

namespace {

// An empty code and a lower-case "us" stand beside the upper-case codes, so the facet is also
// installed with those spellings.
const char* const territories[] = {"US", "DE", "SA", "MV", "", "us", "IL"};
// The zones cover an empty name, fixed offsets with and without minutes, and regions with daylight
// saving time. Lord Howe shifts by 30 minutes rather than an hour.
const char* const zones[] = {"", "GMT", "UTC+3", "GMT-3:30", "GMT+14", "Europe/Paris", "UTC-12:45",
                             "America/New_York", "Australia/Lord_Howe"};
#ifdef HALYX_LOCALE_HAVE_ICU
constexpr bool gregorian_only = false;
#else
constexpr bool gregorian_only = true;
#endif

// Locales whose calendar facet makes the engine: the Gregorian one of the
// posix backend for each territory and, when it is built in, icu's in
// several calendar systems.
const std::vector<std::locale>& calendar_locales()
{
    // Built on the first call and kept for the whole run, so later inputs don't pay for generating
    // locales again. Inputs choose an entry by index modulo the size, so adding or reordering
    // entries changes what a saved input does.
    static const std::vector<std::locale> all = [] {
        std::vector<std::locale> v;
        for (const char* t : territories)
            v.push_back(hl::util::install_gregorian_calendar(std::locale::classic(), t));
        // Without ICU the list ends here with the seven Gregorian entries; with it, eight more
        // follow.
        if (gregorian_only)
            return v;
        hl::localization_backend_manager m = hl::localization_backend_manager::global();
        m.select("icu", hl::cat_all);
        hl::generator gen(m);
        gen.categories(hl::cat_calendar);
        for (const char* name : {"en_US.UTF-8", "de_DE.UTF-8", "he_IL.UTF-8@calendar=hebrew",
                                 "ja_JP.UTF-8@calendar=japanese", "th_TH.UTF-8", "fa_IR.UTF-8",
                                 "ar_SA.UTF-8@calendar=islamic-umalqura", "zh_CN.UTF-8@calendar=chinese"})
            v.push_back(gen(name));
        return v;
    }();
    return all;
}

mark any_mark(halyx_fuzz::fuzz_input& in)
{
    return static_cast<mark>(in.byte() % 20); // includes two values past the last mark
}

// Every field of every kind, so that reading reaches all table rows; each
// field with a fixed range lies inside its own reported range.
void read_all(const abstract_calendar& c)
{
    // The cast tells the library's own engine from ICU's; the checks at the end of this function
    // hold for the former only.
    const bool gregorian = dynamic_cast<const hl::util::gregorian_calendar*>(&c) != nullptr;
    // These 160 reads discard their results and include the mark values past the last one. The
    // caller runs this function outside its try block, so an exception from any read ends the run
    // as a failure.
    for (int m = 0; m < 20; ++m)
        for (int v = 0; v < 8; ++v)
            (void)c.get_value(static_cast<mark>(m), static_cast<abstract_calendar::value_type>(v));
    using hl::period::marks::period_mark;
    for (period_mark m : {period_mark::mark_month, period_mark::mark_day, period_mark::mark_day_of_year,
                          period_mark::mark_day_of_week, period_mark::mark_day_of_week_in_month,
                          period_mark::mark_day_of_week_local, period_mark::mark_hour, period_mark::mark_hour_12,
                          period_mark::mark_am_pm, period_mark::mark_minute, period_mark::mark_second}) {
        // The five values must not decrease in this order. For the day field on 10 February 2024
        // in the Gregorian calendar they are 1, 1, 10, 29 and 31.
        const int lowest = c.get_value(m, abstract_calendar::value_absolute_minimum);
        const int low = c.get_value(m, abstract_calendar::value_actual_minimum);
        const int now = c.get_value(m, abstract_calendar::value_current);
        const int high = c.get_value(m, abstract_calendar::value_actual_maximum);
        const int highest = c.get_value(m, abstract_calendar::value_absolute_maximum);
        if (!(lowest <= low && low <= now && now <= high && high <= highest)) {
            // The values, time and zone are printed first, because the failure message alone
            // doesn't tell which field broke the order.
            std::fprintf(stderr, "mark %d: %d %d %d %d %d at %lld in '%s'\n", static_cast<int>(m), lowest, low, now,
                         high, highest, static_cast<long long>(c.get_time().seconds), c.get_timezone().c_str());
            halyx_fuzz::fail("a field outside its range");
        }
    }
    (void)c.get_time();
    (void)c.get_option(abstract_calendar::is_dst);
    if (!gregorian)
        return; // ICU's own rules for weeks and the calendar's kind
    // A first partial week may count as the last week of the month or year
    // before, so these stay inside the absolute range only.
    const int week = c.get_value(period_mark::mark_week_of_year, abstract_calendar::value_current);
    HALYX_FUZZ_CHECK(week >= 1 && week <= 53);
    const int week_of_month = c.get_value(period_mark::mark_week_of_month, abstract_calendar::value_current);
    HALYX_FUZZ_CHECK(week_of_month >= 1 && week_of_month <= 5);
    HALYX_FUZZ_CHECK(c.get_option(abstract_calendar::is_gregorian) == 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The local-time path must see a zone with daylight saving time.
    setenv("TZ", "Europe/Berlin", 1);
    // setenv only changes the variable. tzset makes the C library read it now, since localtime_r
    // is not required to do so.
    tzset();
    return 0;
}

// Builds two engines and two date_time objects from the input, then spends the remaining bytes on
// up to 64 operations. date_time_error is an accepted outcome; any other exception escapes and
// counts as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halyx_fuzz::fuzz_input in(data, size);
    // Each engine picks its own locale, so difference() can be asked to compare two different
    // calendar systems.
    std::unique_ptr<abstract_calendar> cal[2];
    const std::vector<std::locale>& locales = calendar_locales();
    for (auto& c : cal) {
        c.reset(std::use_facet<hl::calendar_facet>(locales[in.byte() % locales.size()]).create_calendar());
        try {
            // The shift of 0 to 63 bits spreads the times over all magnitudes, from the full
            // 64-bit range down to 0 or -1. If the time is refused, the calendar still takes part
            // in the steps.
            c->set_time(hl::posix_time{in.integer<std::int64_t>() >> (in.byte() % 64), 0});
        } catch (const hl::date_time_error&) {
        }
    }

    // The public classes over the same engines, through a locale's facet.
    const std::locale& with_calendar = locales[in.byte() % locales.size()];
    // Both objects share one locale, and so one kind of calendar, but each picks its own zone.
    std::unique_ptr<hl::date_time> when[2];
    for (auto& w : when) {
        try {
            const hl::calendar cal(with_calendar, zones[in.byte() % std::size(zones)]);
            w.reset(new hl::date_time(in.integer<double>(), cal));
        } catch (const hl::date_time_error&) {
            // A refused zone or time is replaced by time 0 in GMT, so neither pointer is null when
            // the steps dereference it.
            w.reset(new hl::date_time(0.0, hl::calendar(with_calendar, "GMT")));
        }
    }

    // The cap bounds the time spent on one long input.
    for (int step = 0; step < 64 && !in.empty(); ++step) {
        const std::uint8_t pick = in.byte();
        // The top bit chooses between the public classes and the bare engines, the lowest bit
        // which object of the pair is changed. 0x81 works on when[1] with when[0] as the other;
        // 0x02 works on cal[0] with cal[1].
        if (pick & 0x80) {
            hl::date_time& w = *when[pick & 1];
            const hl::date_time& other = *when[1 - (pick & 1)];
            // This is built before the try block, so a mark past the last one must not make the
            // constructor throw.
            const hl::period::period_type p(any_mark(in));
            try {
                switch (in.byte() % 8) {
                case 0: w += hl::date_time_period(p, in.integer<int>()); break;
                case 1: w -= hl::date_time_period(p, in.integer<int>()); break;
                case 2: w <<= hl::date_time_period(p, in.integer<int>()); break;
                case 3: w >>= hl::date_time_period(p, in.integer<int>()); break;
                case 4: w.set(p, in.integer<int>()); break;
                case 5: (void)w.difference(other, p); break;
                case 6: w.time(in.integer<double>()); break;
                case 7:
                    // Adds a sum of two periods in one operation, with amounts from -128 to 127
                    // and marks that may be equal or differ.
                    w += hl::date_time_period(p, static_cast<std::int8_t>(in.byte())) +
                         hl::date_time_period(any_mark(in), static_cast<std::int8_t>(in.byte()));
                    break;
                }
                (void)w.get(p);
                (void)w.minimum(p);
                (void)w.maximum(p);
                (void)w.time();
                (void)(w < other);
            } catch (const hl::date_time_error&) {
            }
            // The bare engines were not touched, so reading all their fields again would tell
            // nothing new.
            continue;
        }
        abstract_calendar& c = *cal[pick & 1];
        // The comparison counts as 1 when c is cal[1], which gives index 0, and as 0 otherwise,
        // which gives index 1.
        const abstract_calendar& other = *cal[1 - (&c == cal[1].get())];
        try {
            switch (in.byte() % 11) {
            case 0: c.set_value(any_mark(in), in.integer<int>()); break;
            // One signed byte keeps the value within -128 to 127, near the real ranges of most
            // fields, where a full int seldom falls.
            case 1: c.set_value(any_mark(in), static_cast<std::int8_t>(in.byte())); break;
            case 2: c.normalize(); break;
            case 3:
                c.adjust_value(any_mark(in), static_cast<abstract_calendar::update_type>(in.byte() % 2),
                               in.integer<int>());
                break;
            case 4:
                c.adjust_value(any_mark(in), static_cast<abstract_calendar::update_type>(in.byte() % 2),
                               static_cast<std::int8_t>(in.byte()));
                break;
            case 5: {
                const std::string tz = zones[in.byte() % std::size(zones)];
                c.set_timezone(tz);
                // An accepted zone must be reported under the exact name it was set with. If
                // set_timezone throws, the check is skipped.
                HALYX_FUZZ_CHECK(c.get_timezone() == tz);
                break;
            }
            case 6: {
                // Up to 12 arbitrary characters, so the name may be no zone at all; it must be
                // refused or kept as written.
                const std::string tz = in.short_string(12);
                c.set_timezone(tz);
                HALYX_FUZZ_CHECK(c.get_timezone() == tz);
                break;
            }
            case 7: {
                const mark m = any_mark(in);
                const int n = c.difference(&other, m);
                // The sign runs from c to other: with c at 100 and other at 160 the difference is
                // 60. The result is an int, so it is compared only when the true distance fits in
                // one.
                const std::int64_t seconds = other.get_time().seconds - c.get_time().seconds;
                if (m == mark::mark_second && seconds >= INT_MIN && seconds <= INT_MAX)
                    HALYX_FUZZ_CHECK(n == seconds);
                break;
            }
            case 8: {
                const std::int64_t t = in.integer<std::int64_t>() >> (in.byte() % 64);
                c.set_time(hl::posix_time{t, 0});
                // A time that is accepted must come back to the exact second, neither clamped nor
                // shifted by the zone.
                HALYX_FUZZ_CHECK(c.get_time().seconds == t);
                break;
            }
            case 9: {
                // clone() hands over ownership. The copy must match in time and zone, and same()
                // must agree from both sides.
                std::unique_ptr<abstract_calendar> copy(c.clone());
                HALYX_FUZZ_CHECK(copy->same(&c) && c.same(copy.get()));
                HALYX_FUZZ_CHECK(copy->get_time().seconds == c.get_time().seconds);
                HALYX_FUZZ_CHECK(copy->get_timezone() == c.get_timezone());
                break;
            }
            case 10: c.set_option(static_cast<abstract_calendar::calendar_option_type>(in.byte() % 2), 1); break;
            }
        } catch (const hl::date_time_error&) {
        }
        // This also runs after an operation that threw: a refused change must still leave a
        // calendar whose fields can be read and lie in range.
        read_all(c);
    }
    return 0;
}
