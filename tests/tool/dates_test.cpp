// The tool's dates: times a zone skips or repeats, fixed offsets, and months
// of the locale's own calendar.
#include "run_command.hpp"
#include "test_locales.hpp"

#include <gtest/gtest.h>

namespace {

using halyx_test::run_command;
using halyx_test::run_tool;

struct dates_case {
    std::vector<std::string> args; // a first "TZ=..." runs the tool in that zone
    bool needs_icu;
    int status;
    std::string out; // the whole output, or for a refusal part of the message
    bool header_only = false; // out is the first line only
};

void PrintTo(const dates_case& c, std::ostream* os)
{
    for (const auto& a : c.args)
        *os << a << ' ';
}

class tool_dates : public ::testing::TestWithParam<dates_case> {};

TEST_P(tool_dates, are_written_or_refused)
{
    const dates_case& c = GetParam();
#ifndef HALYX_TOOL_HAVE_ICU
    if (c.needs_icu)
        GTEST_SKIP() << "needs the icu backend";
#endif
    std::vector<std::string> args = c.args;
    halyx_test::command_result r;
    if (args[0].compare(0, 3, "TZ=") == 0) {
        args.insert(args.begin(), {"env"});
        args.insert(args.begin() + 2, HALYX_TOOL_BINARY);
        r = run_command(args);
    } else {
        r = run_tool(args);
    }
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == 0)
        EXPECT_EQ(c.header_only ? r.out.substr(0, r.out.find('\n') + 1) : r.out, c.out);
    else
        EXPECT_NE(r.err.find(c.out), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(cases, tool_dates, ::testing::Values(
    // 02:30 does not exist in Berlin on 29 March 2026, as date -d says.
    dates_case{{"format", "en_US.UTF-8", "--backend", "icu", "--datetime", "--style", "short", "--tz", "Europe/Berlin",
                "2026-03-29T02:30"}, true, 2, "no such time in Europe/Berlin: 2026-03-29T02:30"},
    dates_case{{"TZ=Europe/Berlin", "format", "en_US.UTF-8", "--pattern", "%F %T", "2026-03-29T02:30"}, false, 2,
               "no such time in the local time zone"},
    // 02:30 on 25 October 2026 comes twice: the first, still in summer time.
    dates_case{{"format", "en_US.UTF-8", "--backend", "icu", "--pattern", "%F %T %z", "--tz", "Europe/Berlin",
                "2026-10-25T02:30"}, true, 0, "2026-10-25 02:30:00 +0200\n"},
    dates_case{{"TZ=Europe/Berlin", "format", "en_US.UTF-8", "--pattern", "%F %T %z %s", "2026-10-25T02:30"}, false, 0,
               "2026-10-25 02:30:00 +0200 1792888200\n"},
    dates_case{{"format", "en_US.UTF-8", "--pattern", "%F %T %z", "--tz", "Europe/Berlin", "--backend", "icu",
                "2026-03-29T03:30"}, true, 0, "2026-03-29 03:30:00 +0200\n"},
    // Offsets without a colon, and the sign over the minutes.
    dates_case{{"format", "en_US.UTF-8", "--backend", "icu", "--pattern", "%F %H:%M [%z]", "--tz", "GMT+0530",
                "1797780600"}, true, 0, "2026-12-20 21:00 [+0530]\n"},
    dates_case{{"format", "en_US.UTF-8", "--pattern", "%F %H:%M [%z] %Z", "--tz", "GMT+0530", "1797780600"}, false, 0,
               "2026-12-20 21:00 [+0530] GMT+0530\n"},
    dates_case{{"format", "en_US.UTF-8", "--pattern", "%H:%M %z", "--tz", "UTC-3:30", "1797780600"}, false, 0,
               "12:00 -0330\n"},
    dates_case{{"format", "en_US.UTF-8", "--backend", "icu", "--pattern", "%H:%M %Z", "--tz", "UTC", "1797780600"},
               true, 0, "15:30 UTC\n"},
    dates_case{{"format", "en_US.UTF-8", "--pattern", "%H:%M", "--tz", "GMT+24:30", "0"}, false, 2,
               "unknown time zone: GMT+24:30"},
    dates_case{{"format", "en_US.UTF-8", "--pattern", "%H:%M", "--tz", "GMT+5:3", "0"}, false, 2,
               "unknown time zone: GMT+5:3"},
    // Weeks wrap at the year's ends.
    dates_case{{"calendar", "de_DE.UTF-8", "2024", "12"}, false, 0,
               "Dezember 2024\n"
               "KW  Mo  Di  Mi  Do  Fr  Sa  So\n"
               "48                           1\n"
               "49   2   3   4   5   6   7   8\n"
               "50   9  10  11  12  13  14  15\n"
               "51  16  17  18  19  20  21  22\n"
               "52  23  24  25  26  27  28  29\n"
               " 1  30  31\n"},
    dates_case{{"calendar", "de_DE.UTF-8", "2022", "1"}, false, 0, "Januar 2022\nKW  Mo  Di  Mi  Do  Fr  Sa  So\n"
               "52                       1   2\n"
               " 1   3   4   5   6   7   8   9\n"
               " 2  10  11  12  13  14  15  16\n"
               " 3  17  18  19  20  21  22  23\n"
               " 4  24  25  26  27  28  29  30\n"
               " 5  31\n"},
    dates_case{{"calendar", "en_US.UTF-8", "2027", "1"}, false, 0,
               "January 2027\n"
               "Wk  Sun  Mon  Tue  Wed  Thu  Fri  Sat\n"
               " 1                             1    2\n"
               " 2    3    4    5    6    7    8    9\n"
               " 3   10   11   12   13   14   15   16\n"
               " 4   17   18   19   20   21   22   23\n"
               " 5   24   25   26   27   28   29   30\n"
               " 6   31\n"},
    // YEAR and MONTH of the locale's calendar, its year in the header.
    dates_case{{"calendar", "th_TH.UTF-8", "--backend", "icu", "2569", "12"}, true, 0,
               "\u0e18\u0e31\u0e19\u0e27\u0e32\u0e04\u0e21 2569\n", true},
    dates_case{{"calendar", "fa_IR.UTF-8", "--backend", "icu", "1405", "9"}, true, 0,
               "\u0622\u0630\u0631 \u06f1\u06f4\u06f0\u06f5\n", true},
    // A Hebrew leap year has 13 months; month 13 is Elul.
    dates_case{{"calendar", "he_IL.UTF-8@calendar=hebrew", "--backend", "icu", "5787", "13"}, true, 0,
               "\u05d0\u05dc\u05d5\u05dc 5787\n", true},
    dates_case{{"calendar", "he_IL.UTF-8@calendar=hebrew", "--backend", "icu", "5786", "13"}, true, 2,
               "calendar: MONTH must be 1 to 12, not 13"}));

} // namespace
