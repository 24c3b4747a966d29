// Currency amounts read back as the locale writes them, in every locale
// whose separators take several bytes: U+202F, U+2019, U+066C and U+066B.
#include "contract_backends.hpp"
#include "test_locales.hpp"

#include <halyx/locale/manipulators.hpp>

#include <locale.h>
#include <monetary.h>

#include <sstream>

namespace {

namespace as = halyx::locale::as;
using halyx_contract::backend_test;

const char* const separator_locales[] = {"fr_FR.UTF-8", "ru_RU.UTF-8", "pl_PL.UTF-8", "sv_SE.UTF-8",
                                         "cs_CZ.UTF-8", "de_CH.UTF-8", "ps_AF.UTF-8"};

template<typename CharType>
void expect_read_back(const std::locale& loc, std::ios_base& (*style)(std::ios_base&), double v)
{
    std::basic_stringstream<CharType> io;
    io.imbue(loc);
    io << as::currency << style << v << CharType(' ') << CharType('x');
    const std::basic_string<CharType> text = io.str();
    double back = -1;
    CharType next = 0;
    io >> back >> next;
    EXPECT_FALSE(io.fail()) << v;
    EXPECT_EQ(back, v) << v;
    EXPECT_EQ(next, CharType('x')) << v;
}

class contract_currency_readback : public backend_test {};

TEST_P(contract_currency_readback, reads_back_what_it_writes)
{
    for (const char* name : separator_locales) {
        HALYX_REQUIRE_LOCALE(name);
        SCOPED_TRACE(name);
        const std::locale loc = make(name);
        for (const auto style : {as::currency_national, as::currency_iso})
            for (const double v : {1234567.0, -1234.0, 1000.0, 7.0}) {
                expect_read_back<char>(loc, style, v);
                expect_read_back<wchar_t>(loc, style, v);
            }
    }
}

// posix writes currency through strfmon_l, so posix and std read its text
// (grouped with the whole separator); icu reads what ICU writes (README,
// backend table).
TEST_P(contract_currency_readback, posix_and_std_read_what_strfmon_writes)
{
    if (backend() == "icu")
        GTEST_SKIP() << "icu reads amounts as ICU writes them";
    for (const char* name : separator_locales) {
        HALYX_REQUIRE_LOCALE(name);
        const locale_t c = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
        ASSERT_NE(c, static_cast<locale_t>(0)) << name;
        for (const double v : {1234567.0, 1234.0, -98765.0}) { // ps_AF writes no fraction
            char buf[128];
            const ssize_t n = strfmon_l(buf, sizeof buf, c, "%n", v);
            ASSERT_GT(n, 0);
            std::istringstream in(std::string(buf, static_cast<std::size_t>(n)));
            in.imbue(make(name));
            double back = 0;
            in >> as::currency >> back;
            EXPECT_FALSE(in.fail()) << name << " \"" << in.str() << '"';
            EXPECT_EQ(back, v) << name << " \"" << in.str() << '"';
        }
        freelocale(c);
    }
}

HALYX_CONTRACT_SUITE(contract_currency_readback);

} // namespace
