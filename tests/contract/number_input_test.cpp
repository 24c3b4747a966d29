// What a failed number, currency or date read stores, in every backend: what
// std::num_get stores (0; the type's limit on overflow; the digits when only
// the grouping is wrong), with failbit. operator>>(int&) and (short&) read a
// long through num_get and assign it even on failure, so a reader that
// stores nothing would leave them indeterminate.
#include "contract_backends.hpp"
#include "test_locales.hpp"

#include <halyx/locale/manipulators.hpp>

#include <climits>
#include <sstream>

namespace {

namespace as = halyx::locale::as;
using halyx_contract::backend_test;

enum class mode { number, currency, date };
enum class target { int_type, short_type, long_type, double_type };

struct input_case {
    const char* locale;
    mode how;
    const char* text;
    target into;
    long double stored;
    bool fails;
    const char* icu_note; ///< non-null: the row does not hold for icu, which parses as ICU does
};

void PrintTo(const input_case& c, std::ostream* os)
{
    const char* const modes[] = {"number", "currency", "date"};
    const char* const targets[] = {"int", "short", "long", "double"};
    *os << c.locale << ' ' << modes[static_cast<int>(c.how)] << " \"" << c.text << "\" into "
        << targets[static_cast<int>(c.into)];
}

template<typename T>
void expect_read(const std::locale& loc, const input_case& c)
{
    std::istringstream in(c.text);
    in.imbue(loc);
    switch (c.how) {
    case mode::number: in >> as::number; break;
    case mode::currency: in >> as::currency; break;
    case mode::date: in >> as::date >> as::gmt; break;
    }
    T v = 42; // a preset that a reader storing nothing would leave
    in >> v;
    EXPECT_EQ(in.fail(), c.fails);
    EXPECT_EQ(v, static_cast<T>(c.stored));
}

constexpr const char* icu_groups = "icu reads groups as ICU's parser does (README, backend table)";

const input_case input_cases[] = {
    // No number at all: 0.
    {"en_US.UTF-8", mode::number, "abc", target::int_type, 0, true, nullptr},
    {"en_US.UTF-8", mode::number, "abc", target::short_type, 0, true, nullptr},
    {"en_US.UTF-8", mode::number, "-", target::long_type, 0, true, nullptr},
    {"en_US.UTF-8", mode::number, "x1", target::double_type, 0, true, nullptr},
    {"en_US.UTF-8", mode::currency, "abc", target::int_type, 0, true, nullptr},
    {"en_US.UTF-8", mode::currency, "$", target::short_type, 0, true, nullptr},
    {"de_DE.UTF-8", mode::currency, "\xe2\x82\xac", target::long_type, 0, true, nullptr},
    {"en_US.UTF-8", mode::currency, "USD", target::double_type, 0, true, nullptr},
    {"en_US.UTF-8", mode::date, "abc", target::int_type, 0, true, nullptr},
    {"en_US.UTF-8", mode::date, "abc", target::long_type, 0, true, nullptr},
    // Out of the type's range: its limit.
    {"en_US.UTF-8", mode::number, "99999999999", target::int_type, INT_MAX, true, nullptr},
    {"en_US.UTF-8", mode::number, "-99999999999", target::int_type, INT_MIN, true, nullptr},
    {"en_US.UTF-8", mode::number, "99999", target::short_type, SHRT_MAX, true, nullptr},
    {"en_US.UTF-8", mode::number, "99999999999999999999", target::long_type, LONG_MAX, true, nullptr},
    {"en_US.UTF-8", mode::currency, "$99,999.00", target::short_type, SHRT_MAX, true, nullptr},
    {"en_US.UTF-8", mode::currency, "-$99,999,999,999.00", target::int_type, INT_MIN, true, nullptr},
    {"en_US.UTF-8", mode::currency, "$99,999,999,999,999,999,999.00", target::long_type, LONG_MAX, true, nullptr},
    // Only the grouping wrong: the digits.
    {"en_US.UTF-8", mode::number, "1,23", target::long_type, 123, true, icu_groups},
    {"en_US.UTF-8", mode::number, "12,345,6", target::int_type, 123456, true, icu_groups},
    {"en_US.UTF-8", mode::currency, "$1,23.50", target::double_type, 123.5, true, icu_groups},
    // Read whole: a currency amount into an integer is truncated.
    {"en_US.UTF-8", mode::currency, "$12.99", target::int_type, 12, false, nullptr},
    {"en_US.UTF-8", mode::currency, "-$12.99", target::short_type, -12, false, nullptr},
    {"en_US.UTF-8", mode::number, "1,234", target::short_type, 1234, false, nullptr},
};

class contract_number_input : public backend_test {};

TEST_P(contract_number_input, stores_what_std_num_get_stores)
{
    for (const input_case& c : input_cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        HALYX_REQUIRE_LOCALE(c.locale);
        if (backend() == "icu" && c.icu_note != nullptr)
            continue;
        const std::locale loc = make(c.locale);
        switch (c.into) {
        case target::int_type: expect_read<int>(loc, c); break;
        case target::short_type: expect_read<short>(loc, c); break;
        case target::long_type: expect_read<long>(loc, c); break;
        case target::double_type: expect_read<double>(loc, c); break;
        }
    }
}

HALYX_CONTRACT_SUITE(contract_number_input);

} // namespace
