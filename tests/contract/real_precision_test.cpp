// The stream's precision in the default notation of as::number reals, in
// every backend: three fraction digits at the default precision, else that
// many significant digits, both rounded half-even on the shortest digits
// that read back as the value; never an exponent. Precision 17 reads back
// bit for bit.
#include "contract_backends.hpp"
#include "test_locales.hpp"

#include <halyx/locale/manipulators.hpp>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>

#if HALYX_TEST_WITH_ICU
#include <unicode/numberformatter.h>
#endif

namespace {

namespace as = halyx::locale::as;
using halyx_contract::backend_test;

// Returns an empty string when n is zero or negative.
std::string repeated(const char* piece, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += piece;
    return s;
}

/// en_US text as de_DE writes it: the two separators swapped.
std::string swap_separators(std::string s)
{
    // Each character is decided once in a single pass, so a comma turned into a point is not
    // turned back: "1,234.5" becomes "1.234,5". Two successive replacements would merge both
    // separators into one.
    for (char& c : s)
        c = c == ',' ? '.' : c == '.' ? ',' : c;
    return s;
}

// One value at one stream precision with its en_US text; the de_DE text is derived from it by
// swap_separators().
struct precision_row {
    std::streamsize precision;
    double value;
    std::string en_text;
};

constexpr double pi = 3.141592653589793;
// 5e-324, the smallest positive double, has its single digit in the 324th decimal place, hence 323
// zeros before the 5. This string and the next are built at start-up and copied into
// precision_rows, so they must stay defined above it.
const std::string smallest = "0." + std::string(323, '0') + "5";
// DBL_MAX has 309 integer digits, which is 103 groups of three. Its 17 significant digits and a
// padding zero fill the first 6 groups, and 97 groups of zeros follow.
const std::string dbl_max_17 = "179,769,313,486,231,570" + repeated(",000", 97);

const precision_row precision_rows[] = {
    {6, pi, "3.142"},
    {6, 1234567.891, "1,234,567.891"},
    {6, 0.1, "0.1"},
    {6, 1e-7, "0"},
    {6, 1e21, "1,000,000,000,000,000,000,000"},
    {6, 5e-324, "0"},
    {6, -2.5, "-2.5"},
    {6, DBL_MAX, dbl_max_17},
    // Ties of the shortest digits go to even, whatever side of them the
    // binary value lies.
    {6, 0.0025, "0.002"},
    {6, 2.0005, "2"},
    {6, 0.1235, "0.124"},
    {1, pi, "3"},
    {1, 1234567.891, "1,000,000"},
    {1, 0.1, "0.1"},
    {1, 1e-7, "0.0000001"},
    {1, 1e21, "1,000,000,000,000,000,000,000"},
    {1, 5e-324, smallest},
    {1, -2.5, "-2"},
    {1, DBL_MAX, "200" + repeated(",000", 102)},
    {1, 0.15, "0.2"},
    {1, 0.45, "0.4"},
    {1, 9.6, "10"},
    {0, pi, "3"},
    {-3, 1234567.891, "1,000,000"},
    {4, pi, "3.142"},
    {4, 1234567.891, "1,235,000"},
    {4, 0.1, "0.1"},
    {4, 1e-7, "0.0000001"},
    {4, 1e21, "1,000,000,000,000,000,000,000"},
    {4, 5e-324, smallest},
    {4, -2.5, "-2.5"},
    {4, DBL_MAX, "179,800" + repeated(",000", 101)},
    {10, pi, "3.141592654"},
    {10, 1234567.891, "1,234,567.891"},
    {10, 0.1, "0.1"},
    {10, 1e-7, "0.0000001"},
    {10, 1e21, "1,000,000,000,000,000,000,000"},
    {10, 5e-324, smallest},
    {10, -2.5, "-2.5"},
    {10, DBL_MAX, "179,769,313,500" + repeated(",000", 99)},
    {17, pi, "3.141592653589793"},
    {17, 1234567.891, "1,234,567.891"},
    {17, 0.1, "0.1"},
    {17, 1e-7, "0.0000001"},
    {17, 1e21, "1,000,000,000,000,000,000,000"},
    {17, 5e-324, smallest},
    {17, -2.5, "-2.5"},
    {17, DBL_MAX, dbl_max_17},
    {17, 1e300, "1" + repeated(",000", 100)},
    {17, 1e-300, "0." + std::string(299, '0') + "1"},
    {999, 0.1, "0.1"},
};

// Sets neither std::fixed nor std::scientific, because the precision rule under test belongs to
// the default notation. The cast is there since std::setprecision takes an int; the precisions
// used, -3 to 999, fit.
template<typename CharType>
std::basic_string<CharType> written(const std::locale& loc, std::streamsize precision, double v)
{
    std::basic_ostringstream<CharType> out;
    out.imbue(loc);
    out << as::number << std::setprecision(static_cast<int>(precision)) << v;
    return out.str();
}

class contract_real_precision : public backend_test {};

TEST_P(contract_real_precision, writes_the_precision_as_significant_digits)
{
    for (const char* name : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        HALYX_REQUIRE_LOCALE(name);
        const std::locale loc = make(name);
        const bool de = name[0] == 'd';
        for (const precision_row& r : precision_rows) {
            const std::string expected = de ? swap_separators(r.en_text) : r.en_text;
            EXPECT_EQ(written<char>(loc, r.precision, r.value), expected)
                << name << " precision " << r.precision << ' ' << r.value;
            // Widening character by character is enough because the expected texts hold only ASCII
            // digits, separators and a minus sign.
            EXPECT_EQ(written<wchar_t>(loc, r.precision, r.value), std::wstring(expected.begin(), expected.end()))
                << name << " precision " << r.precision << ' ' << r.value;
        }
    }
}

// Integers, currency and the fixed notation keep their own rules.
TEST_P(contract_real_precision, leaves_integers_currency_and_fixed_alone)
{
    HALYX_REQUIRE_LOCALE("en_US.UTF-8");
    const std::locale loc = make("en_US.UTF-8");
    std::ostringstream out;
    out.imbue(loc);
    // Precision 2 would turn 1234567 into 1,200,000 if the integer were handled as a real.
    // std::defaultfloat then undoes std::fixed, so the currency amount has to get its two decimals
    // from the currency rule and not from the stream's notation.
    out << as::number << std::setprecision(2) << 1234567 << ' ' << std::fixed << 2.5 << ' ' << as::currency
        << std::defaultfloat << 1234.5;
    EXPECT_EQ(out.str(), "1,234,567 2.50 $1,234.50");
}

// Seventeen significant digits are enough to tell any two doubles apart, so the text must lead
// back to the very value written.
TEST_P(contract_real_precision, reads_back_precision_17_bit_for_bit)
{
    for (const char* name : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        HALYX_REQUIRE_LOCALE(name);
        const std::locale loc = make(name);
        // Any bits (every exponent) and everyday magnitudes.
        std::mt19937_64 random(20261221);
        // Generator and distribution are created anew for each locale, so both locales are tested
        // with the same values.
        std::uniform_real_distribution<double> everyday(-1e6, 1e6);
        for (int i = 0; i < 3000; ++i) {
            double v = 0;
            // Even rounds take 64 random bits as a double, which reaches subnormals and extreme
            // exponents; odd rounds draw a value within a million of zero.
            if (i % 2 == 0) {
                const std::uint64_t raw = random();
                std::memcpy(&v, &raw, sizeof v);
            } else {
                v = everyday(random);
            }
            // Raw bits can also form an infinity or a NaN. Those rounds are dropped without a new
            // draw, so slightly fewer than 3000 values are tested.
            if (!std::isfinite(v))
                continue;
            // Comparing bits is stricter than ==, which would accept 0.0 for -0.0.
            std::uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof v);
            // A fresh stream each round: reading to the end sets eofbit, which would make later
            // reads on the same stream fail.
            std::stringstream io;
            io.imbue(loc);
            io << as::number << std::setprecision(17) << v;
            double back = 0;
            io >> back;
            std::uint64_t back_bits = 0;
            std::memcpy(&back_bits, &back, sizeof back);
            ASSERT_FALSE(io.fail()) << name << ' ' << io.str();
            ASSERT_EQ(back_bits, bits) << name << ' ' << io.str();
        }
    }
}

#if HALYX_TEST_WITH_ICU
/// ICU's own text for the rule: the oracle for values no table lists.
std::string icu_text(double v, int precision)
{
    namespace num = icu::number;
    // Repeats the rule of the table: three fraction digits at the default 6, significant digits
    // otherwise. The casts give both arms of the conditional one type. ICU rounds half-even unless
    // told otherwise, so no rounding mode is set.
    const num::Precision rounding = precision == 6 ? static_cast<num::Precision>(num::Precision::maxFraction(3))
                                                   : static_cast<num::Precision>(num::Precision::maxSignificantDigits(precision));
    // Must start as success, because ICU functions do nothing when handed a status that already
    // holds an error.
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text =
        num::NumberFormatter::withLocale(icu::Locale("en_US")).precision(rounding).formatDouble(v, status).toString(status);
    std::string utf8;
    // On an ICU error the result stays empty, so it cannot match a written number and the
    // comparison fails.
    if (U_SUCCESS(status))
        text.toUTF8String(utf8);
    return utf8;
}

// Runs for each backend, so posix and std are held to ICU's text as well.
TEST_P(contract_real_precision, writes_what_icu_writes_for_any_value)
{
    HALYX_REQUIRE_LOCALE("en_US.UTF-8");
    const std::locale loc = make("en_US.UTF-8");
    std::mt19937_64 random(1221);
    std::uniform_real_distribution<double> everyday(-1e4, 1e4);
    // The range includes 6, which switches to the fraction rule, and goes past 17, where further
    // digits must not appear.
    std::uniform_int_distribution<int> precisions(1, 19);
    for (int i = 0; i < 3000; ++i) {
        double v = 0;
        if (i % 2 == 0) {
            const std::uint64_t raw = random();
            std::memcpy(&v, &raw, sizeof v);
        } else {
            // Short decimals: ties of the shortest digits are common.
            v = std::round(everyday(random) * 1e4) / 1e4;
        }
        if (!std::isfinite(v))
            continue;
        const int precision = precisions(random);
        ASSERT_EQ(written<char>(loc, precision, v), icu_text(v, precision)) << "precision " << precision << ' ' << v;
    }
}
#endif

HALYX_CONTRACT_SUITE(contract_real_precision);

} // namespace
