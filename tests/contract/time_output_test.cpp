// Time points written to a stream: the same instant and fields in every backend.
#include "contract_backends.hpp"

#include <halyx/locale/date_time.hpp>
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/manipulators.hpp>

#include <sstream>

namespace {

namespace hl = halyx::locale;
using halyx_contract::backend_test;

struct fraction_case {
    double t;
    const char* expected;
};

class contract_time_fractions : public backend_test {};

TEST_P(contract_time_fractions, round_down_towards_the_past)
{
    const std::locale loc = make("en_US.UTF-8");
    for (const fraction_case& c : {fraction_case{-0.5, "1969-12-31 23:59:59"}, fraction_case{-1e-9, "1969-12-31 23:59:59"},
                                   fraction_case{0.999, "1970-01-01 00:00:00"}, fraction_case{-86400.25, "1969-12-30 23:59:59"}}) {
        std::ostringstream out;
        out.imbue(loc);
        out << hl::as::ftime("%Y-%m-%d %H:%M:%S") << hl::as::gmt << c.t;
        EXPECT_EQ(out.str(), c.expected) << c.t;
        const hl::date_time d(c.t, hl::calendar(loc, "GMT"));
        std::ostringstream shown;
        shown.imbue(loc);
        shown << hl::as::ftime("%Y-%m-%d %H:%M:%S") << hl::as::gmt << d;
        EXPECT_EQ(shown.str(), c.expected) << c.t;
    }
}

HALYX_CONTRACT_SUITE(contract_time_fractions);

} // namespace
