// Time points written to a stream: the same instant and fields in every backend.
#include "contract_backends.hpp"

#include <halyx/locale/date_time.hpp>
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/manipulators.hpp>

#include <sstream>
#include <string>

namespace {

namespace hl = halyx::locale;
using halyx_contract::backend_test;

// A time in seconds since the epoch, with a fraction, and the UTC text it must give.
struct fraction_case {
    double t;
    const char* expected;
};

class contract_time_fractions : public backend_test {};

// The fraction is dropped by going to the earlier whole second, not towards zero. So -0.5 becomes
// second -1, which is 23:59:59 on 31 December 1969; truncation would give second 0 and a different
// year.
TEST_P(contract_time_fractions, round_down_towards_the_past)
{
    const std::locale loc = make("en_US.UTF-8");
    // Each side of zero is covered: 0.999 stays in second 0, while -86400.25 goes to -86401, one
    // second before 31 December begins.
    for (const fraction_case& c : {fraction_case{-0.5, "1969-12-31 23:59:59"}, fraction_case{-1e-9, "1969-12-31 23:59:59"},
                                   fraction_case{0.999, "1970-01-01 00:00:00"}, fraction_case{-86400.25, "1969-12-30 23:59:59"}}) {
        std::ostringstream out;
        out.imbue(loc);
        out << hl::as::ftime("%Y-%m-%d %H:%M:%S") << hl::as::gmt << c.t;
        EXPECT_EQ(out.str(), c.expected) << c.t;
        // The same value goes through a date_time as well, so its constructor must round as the
        // direct output of a double does.
        const hl::date_time d(c.t, hl::calendar(loc, "GMT"));
        std::ostringstream shown;
        shown.imbue(loc);
        shown << hl::as::ftime("%Y-%m-%d %H:%M:%S") << hl::as::gmt << d;
        EXPECT_EQ(shown.str(), c.expected) << c.t;
    }
}

HALYX_CONTRACT_SUITE(contract_time_fractions);

} // namespace

namespace {

struct offset_case {
    const char* zone;
    const char* expected;
};

class contract_time_offsets : public backend_test {};

TEST_P(contract_time_offsets, apply_the_sign_to_the_whole_offset)
{
    const std::locale loc = make("en_US.UTF-8");
    // The instant is 15:30 UTC. For "UTC-3:30" the minutes take the sign too, giving 12:00; with
    // only the hours negative it would be 13:00. Three digits read as one for the hour and two for
    // the minutes, case and spaces don't matter, and 24:00 is still accepted.
    const offset_case cases[] = {
        {"GMT+0530", "2026-12-20 21:00 +0530"}, {"GMT+5:30", "2026-12-20 21:00 +0530"},
        {"UTC-3:30", "2026-12-20 12:00 -0330"}, {"UTC-0330", "2026-12-20 12:00 -0330"},
        {"GMT+100", "2026-12-20 16:30 +0100"},  {"utc + 14", "2026-12-21 05:30 +1400"},
        {"GMT-24:00", "2026-12-19 15:30 -2400"},
    };
    for (const offset_case& c : cases) {
        std::ostringstream out;
        out.imbue(loc);
        out << hl::as::ftime("%Y-%m-%d %H:%M %z") << hl::as::time_zone(c.zone) << 1797780600;
        EXPECT_EQ(out.str(), c.expected) << c.zone;
        // The calendar reads the zone with the same reader.
        const hl::date_time d(1797780600.0, hl::calendar(loc, c.zone));
        // Compares minutes since midnight. In "2026-12-20 21:00 +0530" the hour starts at index 11
        // and the minute at index 14, giving 21 * 60 + 0 = 1260. The expected texts must keep this
        // fixed layout.
        EXPECT_EQ(d.get(hl::period::hour()) * 60 + d.get(hl::period::minute()),
                  std::stoi(std::string(c.expected).substr(11, 2)) * 60 + std::stoi(std::string(c.expected).substr(14, 2)))
            << c.zone;
    }
}

TEST_P(contract_time_offsets, beyond_24_hours_or_malformed_are_utc_as_unknown_names)
{
    const std::locale loc = make("en_US.UTF-8");
    // One zone for each way to be refused: a total above 24 hours, 60 minutes, letters for digits,
    // too many digits, and no sign. Each must leave the hour at 15, with no part of the offset
    // applied.
    for (const char* zone : {"GMT+24:01", "GMT+5:60", "GMT+1:xx", "GMT+99999999", "GMT5"}) {
        std::ostringstream out;
        out.imbue(loc);
        out << hl::as::ftime("%Y-%m-%d %H:%M") << hl::as::time_zone(zone) << 1797780600;
        EXPECT_EQ(out.str(), "2026-12-20 15:30") << zone;
        EXPECT_EQ(hl::date_time(1797780600.0, hl::calendar(loc, zone)).get(hl::period::hour()), 15) << zone;
    }
}

TEST_P(contract_time_offsets, name_fixed_zones_as_given)
{
    const std::locale loc = make("en_US.UTF-8");
    for (const char* zone : {"UTC", "GMT", "GMT+0530", "UTC-3:30"}) {
        std::ostringstream out;
        out.imbue(loc);
        // %Z must repeat the zone's spelling, so "GMT+0530" isn't rewritten as "GMT+05:30".
        out << hl::as::ftime("%Z") << hl::as::time_zone(zone) << 1797780600;
        EXPECT_EQ(out.str(), zone);
    }
}

HALYX_CONTRACT_SUITE(contract_time_offsets);

} // namespace
