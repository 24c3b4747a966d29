/*
 * Turns zone names such as GMT+5:30 into offsets in seconds and compares them with a table. Each
 * row goes through both functions: utc_offset gives an empty optional for a name that is no fixed
 * offset, while parse_tz gives 0, which is also its answer for GMT. Both must leave errno as they
 * found it.
 */
#include "formatting/parse_tz.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <string>

namespace hl = halyx::locale;

namespace {

struct tz_case {
    std::string name;
    std::optional<int> offset; // empty: no fixed-offset zone
};

void PrintTo(const tz_case& c, std::ostream* os)
{
    *os << '"' << c.name << "\" -> " << (c.offset ? std::to_string(*c.offset) : "none");
}

class parse_tz_cases : public testing::TestWithParam<tz_case> {};

TEST_P(parse_tz_cases, gives_the_offset_in_seconds)
{
    // A marker value: number conversions such as strtol set errno on overflow, and the row with
    // the long run of nines would reveal that.
    errno = EDOM;
    EXPECT_EQ(hl::util::utc_offset(GetParam().name), GetParam().offset);
    EXPECT_EQ(hl::util::parse_tz(GetParam().name), GetParam().offset.value_or(0));
    EXPECT_EQ(errno, EDOM);
}

const std::optional<int> none;

// Digits without colons are split from the right: GMT-12345 is 1:23:45, so 3600 + 1380 + 45 =
// 5025, negated. The limit of 24 hours is inclusive, and one minute more gives no zone.
INSTANTIATE_TEST_SUITE_P(names, parse_tz_cases, testing::Values(
    tz_case{"GMT", 0},
    tz_case{"UTC", 0},
    tz_case{"utc", 0},
    tz_case{" GMT", 0},
    tz_case{"", none},
    tz_case{"gmt+1", 3600},
    tz_case{"UTC-5", -18000},
    tz_case{"GMT+05", 18000},
    tz_case{"GMT+5:30", 19800},
    tz_case{"GMT+05:30", 19800},
    // The sign covers the whole offset, minutes too.
    tz_case{"GMT-3:30", -12600},
    tz_case{"UTC-03:30", -12600},
    tz_case{"GMT-0330", -12600},
    // Without a colon, the last two digits are minutes from three digits on.
    tz_case{"GMT+0530", 19800},
    tz_case{"GMT+100", 3600},
    tz_case{"GMT+530", 19800},
    tz_case{"GMT+053015", 19815},
    tz_case{"GMT-12345", -5025},
    tz_case{"GMT+05:30:15", 19815},
    tz_case{"GMT+5:30:15", 19815},
    tz_case{"GMT+24", 86400},
    tz_case{"GMT-24:00", -86400},
    tz_case{"GMT+0", 0},
    tz_case{"G MT+2", 7200},
    tz_case{"uTc +10", 36000},
    // Beyond 24 hours, or malformed: no zone, as an unknown name is not.
    tz_case{"GMT+24:01", none},
    tz_case{"GMT+25", none},
    tz_case{"GMT+100:00", none},
    tz_case{"GMT+1234567", none},
    tz_case{"GMT+99999999999999999999999", none},
    tz_case{"GMT+5:60", none},
    tz_case{"GMT+5:3", none},
    tz_case{"GMT+5:30:1", none},
    tz_case{"GMT+5:30:60", none},
    tz_case{"GMT+1:xx", none},
    tz_case{"GMT+1:-30", none},
    tz_case{"GMT:30", none},
    tz_case{"GMT5", none},
    tz_case{"UTC+", none},
    tz_case{"GMT+-1", none},
    tz_case{"GMTx", none},
    tz_case{"EST", none},
    tz_case{"Europe/Berlin", none},
    tz_case{"GMT\xc3\xa9+1", none}));

} // namespace
