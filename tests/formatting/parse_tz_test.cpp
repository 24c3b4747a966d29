#include "formatting/parse_tz.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

namespace hl = halyx::locale;

namespace {

struct tz_case {
    std::string name;
    int offset;
};

void PrintTo(const tz_case& c, std::ostream* os)
{
    *os << '"' << c.name << "\" -> " << c.offset;
}

class parse_tz_cases : public testing::TestWithParam<tz_case> {};

TEST_P(parse_tz_cases, gives_the_offset_in_seconds)
{
    errno = EDOM;
    EXPECT_EQ(hl::util::parse_tz(GetParam().name), GetParam().offset);
    EXPECT_EQ(errno, EDOM);
}

INSTANTIATE_TEST_SUITE_P(names, parse_tz_cases, testing::Values(
    tz_case{"GMT", 0},
    tz_case{"", 0},
    tz_case{"gmt+1", 3600},
    tz_case{"UTC-5", -18000},
    tz_case{"GMT+5:30", 19800},
    tz_case{"GMT-3:30", -9000},   // the minutes keep their own sign
    tz_case{"GMT+1:xx", 3600},
    tz_case{"G MT+2", 7200},
    tz_case{"uTc +10", 36000},
    tz_case{"EST", 0},
    tz_case{"Europe/Berlin", 0},
    tz_case{"UTC+", 0},
    tz_case{"GMTx", 0},
    tz_case{"GMT:30", 1800},
    tz_case{"GMT+1:-30", 1800},
    tz_case{"GMT\xc3\xa9+1", 0},
    // Offsets too large for an int make the name unrecognised, never overflow.
    tz_case{"GMT+596523", 596523 * 3600},
    tz_case{"GMT+596524", 0},
    tz_case{"GMT-596524", 0},
    tz_case{"GMT+99999999", 0},
    tz_case{"GMT+99999999999999999999999", 0},
    tz_case{"GMT-99999999999999999999999", 0},
    tz_case{"GMT+0:99999999999999999999", 0},
    tz_case{"GMT+596523:59", 0},
    tz_case{"GMT+0:35791394", 35791394 * 60}));

} // namespace
