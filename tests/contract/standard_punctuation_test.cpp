// What code that uses the standard facets directly sees in every backend:
// std::num_put over the locale's std::numpunct, std::money_put over its
// std::moneypunct, and the library's own hexadecimal output, which keeps
// std::numpunct's single characters.
#include "contract_backends.hpp"
#include "test_locales.hpp"

#include <halyx/locale/manipulators.hpp>

#include <iomanip>
#include <sstream>
#include <string>

namespace {

namespace as = halyx::locale::as;
using halyx_contract::backend_test;

class contract_standard_punctuation : public backend_test {};

TEST_P(contract_standard_punctuation, std_facets_write_the_locale_punctuation)
{
    struct row {
        const char* locale;
        const char* integer; ///< 1234567 through std::num_put
        const char* real;    ///< 1234.5, fixed, two digits
        const char* hex;     ///< as::number, std::hex, 0x12d687
        const char* amount;  ///< std::put_money(-123456), national
        const wchar_t* wide; ///< 1234567 through std::num_put<wchar_t>, where the data agree
    };
    const row rows[] = {
        {"en_US.UTF-8", "1,234,567", "1,234.50", "12d,687", "-$1,234.56", L"1,234,567"},
        {"de_DE.UTF-8", "1.234.567", "1.234,50", "12d.687", "-1.234,56 \u20ac", L"1.234.567"},
        {"de_DE.ISO-8859-1", "1.234.567", "1.234,50", "12d.687", "-1.234,56 EUR", L"1.234.567"},
        // Separators of several bytes cannot be one char: grouping is off.
        {"fr_FR.UTF-8", "1234567", "1234,50", "12d687", "-1234,56 \u20ac", nullptr},
        {"de_CH.UTF-8", "1234567", "1234.50", "12d687", nullptr, L"1\u2019" L"234\u2019" L"567"},
        // KOI8-R's no-break space is one byte.
        {"ru_RU.KOI8-R", "1\x9a" "234\x9a" "567", "1\x9a" "234,50", "12d\x9a" "687", nullptr, nullptr},
    };
    for (const row& r : rows) {
        HALYX_REQUIRE_LOCALE(r.locale);
        SCOPED_TRACE(r.locale);
        const std::locale loc = make(r.locale);
        std::ostringstream plain;
        plain.imbue(std::locale(loc, new std::num_put<char>));
        plain << 1234567;
        EXPECT_EQ(plain.str(), r.integer);
        plain.str("");
        plain << std::fixed << std::setprecision(2) << 1234.5;
        EXPECT_EQ(plain.str(), r.real);

        if (r.wide != nullptr) {
            std::wostringstream wide;
            wide.imbue(std::locale(loc, new std::num_put<wchar_t>));
            wide << 1234567;
            EXPECT_EQ(wide.str(), r.wide);
        }

        std::ostringstream hex;
        hex.imbue(loc);
        hex << as::number << std::hex << 0x12d687;
        EXPECT_EQ(hex.str(), r.hex);

        if (r.amount != nullptr) {
            std::ostringstream money;
            money.imbue(loc);
            money << std::showbase << std::put_money(-123456.0L);
            EXPECT_EQ(money.str(), r.amount);
        }
    }
}

HALYX_CONTRACT_SUITE(contract_standard_punctuation);

} // namespace
