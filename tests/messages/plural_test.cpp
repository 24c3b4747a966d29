/*
 * Checks that lambda::compile turns the text of a plural rule into a callable object that maps a
 * count to a value, and that it answers null for text it can't accept. Three suites of value cases
 * feed one parameterized test, which compiles each text once, clones the result and asks both
 * objects for every listed count. Plain tests cover rejected texts and the nesting limit, whose
 * inputs are built by repeating a fragment.
 */
#include "messages/plural.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace lambda = halyx::locale::gnu_gettext::lambda;

namespace {

using value = lambda::plural::value_type;
// All bits set, the largest count. The wrapping cases rest on it: n + 1 gives 0 here, and n - 1
// for count 0 gives this value.
constexpr value umax = ~value(0);

struct value_case {
    std::string text;
    // The second number is the raw value of the expression, not only a form index: "n" answers 7
    // for 7. Cases such as "1 << 33" need a 64-bit value type, and shift counts are taken modulo
    // 64, so "n >> 65" turns 8 into 4.
    std::vector<std::pair<value, value>> answers; // count, value
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// value_case. Failures then show the rule text.
void PrintTo(const value_case& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class plural_values : public ::testing::TestWithParam<value_case> {};

TEST_P(plural_values, evaluate)
{
    const value_case& c = GetParam();
    const lambda::plural_ptr rule = lambda::compile(c.text.c_str());
    // Must stop the test here, because the rule is dereferenced from the next line on.
    ASSERT_NE(rule, nullptr);
    // clone() hands over a raw pointer that the caller owns, so it goes straight into a
    // unique_ptr.
    const std::unique_ptr<lambda::plural> copy(rule->clone());
    for (const auto& [n, expected] : c.answers) {
        EXPECT_EQ((*rule)(n), expected) << "n = " << n;
        EXPECT_EQ((*copy)(n), expected) << "clone, n = " << n;
    }
}

// The Plural-Forms rules of real catalogs, with the form each count takes.
INSTANTIATE_TEST_SUITE_P(languages, plural_values, ::testing::Values(
    // Japanese, Chinese, Korean, Vietnamese, Thai, Indonesian
    value_case{"0", {{0, 0}, {1, 0}, {2, 0}, {1000, 0}}},
    // English, German, Dutch, Spanish, Italian, Swedish, Greek, Hebrew, ...
    value_case{"(n != 1)", {{0, 1}, {1, 0}, {2, 1}, {umax, 1}}},
    value_case{"n != 1", {{0, 1}, {1, 0}, {2, 1}}},
    // French, Brazilian Portuguese, Turkish in some catalogs
    value_case{"(n > 1)", {{0, 0}, {1, 0}, {2, 1}, {100, 1}}},
    // Russian, Ukrainian, Belarusian, Serbian, Croatian
    value_case{"n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2",
               {{1, 0}, {21, 0}, {101, 0}, {2, 1}, {3, 1}, {4, 1}, {22, 1}, {0, 2}, {5, 2}, {11, 2}, {12, 2},
                {14, 2}, {25, 2}, {111, 2}}},
    // Polish
    value_case{"(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)",
               {{1, 0}, {2, 1}, {4, 1}, {22, 1}, {0, 2}, {5, 2}, {12, 2}, {14, 2}, {21, 2}, {112, 2}}},
    // Czech, Slovak
    value_case{"(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2", {{1, 0}, {2, 1}, {4, 1}, {0, 2}, {5, 2}, {22, 2}}},
    // Arabic
    value_case{"n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5",
               {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}, {103, 3}, {111, 4}}},
    // Irish
    value_case{"n==1 ? 0 : n==2 ? 1 : (n>2 && n<7) ? 2 :(n>6 && n<11) ? 3 : 4",
               {{1, 0}, {2, 1}, {3, 2}, {6, 2}, {7, 3}, {10, 3}, {11, 4}, {0, 4}}},
    // Lithuanian
    value_case{"(n%10==1 && n%100!=11 ? 0 : n%10>=2 && (n%100<10 || n%100>=20) ? 1 : 2)",
               {{1, 0}, {21, 0}, {2, 1}, {9, 1}, {22, 1}, {0, 2}, {10, 2}, {11, 2}, {12, 2}}},
    // Slovenian
    value_case{"(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3)",
               {{1, 0}, {101, 0}, {2, 1}, {3, 2}, {104, 2}, {0, 3}, {5, 3}, {11, 3}}},
    // Romanian
    value_case{"(n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2)",
               {{1, 0}, {0, 1}, {2, 1}, {19, 1}, {101, 1}, {20, 2}, {100, 2}}},
    // Latvian
    value_case{"(n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2)", {{1, 0}, {21, 0}, {2, 1}, {11, 1}, {0, 2}}},
    // Icelandic
    value_case{"(n%10!=1 || n%100==11)", {{1, 0}, {21, 0}, {11, 1}, {2, 1}}},
    // Welsh
    value_case{"(n==1) ? 0 : (n==2) ? 1 : (n != 8 && n != 11) ? 2 : 3", {{1, 0}, {2, 1}, {3, 2}, {8, 3}, {11, 3}}},
    // Maltese
    value_case{"(n==1 ? 0 : n==0 || ( n%100>1 && n%100<11) ? 1 : (n%100>10 && n%100<20 ) ? 2 : 3)",
               {{1, 0}, {0, 1}, {2, 1}, {10, 1}, {11, 2}, {19, 2}, {20, 3}, {101, 3}}},
    // Macedonian
    value_case{"n==1 || n%10==1 ? 0 : 1", {{1, 0}, {11, 0}, {21, 0}, {2, 1}}}));

// Precedence and associativity follow C, and the numbers are picked so that a wrong grouping
// shows. "5 & 3 == 3" is 5 & 1, so 1, where (5 & 3) == 3 would give 0; "7 - 2 - 1" is 4, where
// grouping from the right would give 6. "3 > 2 > 1" compares 1 > 1 and gives 0. A leading 0 means
// octal, so "010" is 8.
INSTANTIATE_TEST_SUITE_P(syntax, plural_values, ::testing::Values(
    value_case{"n", {{0, 0}, {7, 7}, {umax, umax}}},
    value_case{"1 + 2 * 3", {{0, 7}}},
    value_case{"7 - 2 - 1", {{0, 4}}},
    value_case{"2 * 3 % 4", {{0, 2}}},
    value_case{"100 / 10 / 5", {{0, 2}}},
    value_case{"1 ? 2 : 3 ? 4 : 5", {{0, 2}}},
    value_case{"0 ? 2 : 0 ? 4 : 5", {{0, 5}}},
    value_case{"1 ? 0 ? 7 : 8 : 9", {{0, 8}}},
    value_case{"n ? n ? 1 : 2 : 3", {{0, 3}, {5, 1}}},
    value_case{"1 | 2 ^ 3 & 4", {{0, 3}}},
    value_case{"5 & 3 == 3", {{0, 1}}},
    value_case{"1 << 2 + 1", {{0, 8}}},
    value_case{"1 < 2 == 1", {{0, 1}}},
    value_case{"3 > 2 > 1", {{0, 0}}},
    value_case{"1 && 2 || 0 && 0", {{0, 1}}},
    value_case{"n >= 2 && n <= 4", {{1, 0}, {2, 1}, {4, 1}, {5, 0}}},
    value_case{"!0 + 1", {{0, 2}}},
    value_case{"~0", {{0, umax}}},
    value_case{"- - n", {{5, 5}}},
    value_case{"! - n", {{5, 0}, {0, 1}}},
    value_case{"-n * 2", {{3, 0 - value(6)}}},
    value_case{"((((n))))", {{4, 4}}},
    value_case{"0x10", {{0, 16}}},
    value_case{"0X1f", {{0, 31}}},
    value_case{"010", {{0, 8}}},
    value_case{"\tn\r\n!=\n1 ", {{1, 0}, {2, 1}}},
    value_case{"(n!=1)", {{1, 0}, {3, 1}}}));

// GNU gettext's arithmetic: unsigned long, wrapping; division by zero is 0
// rather than a crash.
INSTANTIATE_TEST_SUITE_P(arithmetic, plural_values, ::testing::Values(
    value_case{"n / 0", {{0, 0}, {5, 0}, {umax, 0}}},
    value_case{"n % 0", {{0, 0}, {5, 0}, {umax, 0}}},
    value_case{"n / 2", {{7, 3}, {umax, umax / 2}}},
    value_case{"n % 3", {{7, 1}, {umax, umax % 3}}},
    value_case{"n + 1", {{umax, 0}, {2147483647, 2147483648}}},
    value_case{"n - 1", {{0, umax}}},
    value_case{"n * n", {{65536, 4294967296}, {4294967296, 0}}},
    value_case{"-n", {{1, umax}, {0, 0}}},
    value_case{"n - 2 - 1 > 0 ? 3 : n", {{0, 3}, {3, 3}, {4, 3}}},
    value_case{"3-n > 1", {{0, 1}, {1, 1}, {2, 0}, {3, 0}, {4, 1}, {100, 1}}},
    value_case{"n*n*n*n*n % 4", {{111, 3}, {3, 3}}},
    value_case{"1 << 33", {{0, 8589934592}}},
    value_case{"1 << 64", {{0, 1}}},
    value_case{"1 << n", {{63, value(1) << 63}, {64, 1}}},
    value_case{"-8 >> 1", {{0, (0 - value(8)) >> 1}}},
    value_case{"n >> 65", {{8, 4}}},
    value_case{"4294967297", {{0, 4294967297}}},
    value_case{"0xFFFFFFFF", {{0, 0xFFFFFFFF}}},
    value_case{"99999999999999999999", {{0, umax}}},
    value_case{"1 || n / 0", {{0, 1}}},
    value_case{"0 && n", {{5, 0}}},
    value_case{"2 && 3", {{0, 1}}},
    value_case{"0 || 5", {{0, 1}}}));

TEST(plural_compile, rejects_bad_text)
{
    // The whole text must be one expression: a leftover token, as in "n 1" or "n == 1;", rejects
    // it, and so does a full header line. "08" fails because 8 is no octal digit. Vertical tab and
    // form feed are not blanks here, though tab, CR and LF are, and there is no unary plus.
    const char* const bad[] = {
        "", "   ", "n =", "n ==", "(n", "n)", "n 1", "nplurals", "+n", "n ? 1", "n ? 1 2", "08", "n\v== 1",
        "n\f== 1", "m", "n %", "()", "n ? : 1", "1 ? 2 :", "n === 1", "n < > 1", "n == 1;",
        "nplurals=2; plural=n != 1;", "n ! 1", "1 2", "(n))", "n ?? 1 : 2", "- ", "!", "n ^^ 1",
    };
    for (const char* text : bad)
        EXPECT_EQ(lambda::compile(text), nullptr) << '"' << text << '"';
    // Null input is answered like bad text, so it has to be tested before the first character is
    // read.
    EXPECT_EQ(lambda::compile(nullptr), nullptr);
}

// Gives an empty string for a count of zero or less; repeated("- ", 3) is "- - - ".
std::string repeated(const std::string& s, int count)
{
    std::string r;
    for (int i = 0; i < count; ++i)
        r += s;
    return r;
}

TEST(plural_compile, nesting_is_limited)
{
    const int limit = lambda::max_nesting;
    struct shape {
        const char* name;
        // A plain function pointer, so the lambdas below can't capture anything.
        std::string (*make)(int depth);
    };
    // Each shape gets deep in its own way. At depth 2 the conditionals read "n ? 1 : n ? 1 : 2"
    // and the true branches "n ? n ? 1 : 2 : 2". The operator chain has no brackets, yet counts as
    // nested because it groups as ((n + n) + n).
    const shape shapes[] = {
        {"parentheses", [](int d) { return repeated("(", d) + "n" + repeated(")", d); }},
        {"prefixes", [](int d) { return repeated("- ", d) + "n"; }},
        {"conditionals", [](int d) { return repeated("n ? 1 : ", d) + "2"; }},
        {"true branches", [](int d) { return repeated("n ? ", d) + "1" + repeated(" : 2", d); }},
        {"operator chain", [](int d) { return "n" + repeated(" + n", d); }},
    };
    for (const shape& s : shapes) {
        SCOPED_TRACE(s.name);
        // One level below the limit must pass and one above must fail; a depth of exactly the
        // limit is left open.
        EXPECT_NE(lambda::compile(s.make(limit - 1).c_str()), nullptr);
        EXPECT_EQ(lambda::compile(s.make(limit + 1).c_str()), nullptr);
        // Far deeper text is a syntax error too, not a stack overflow.
        EXPECT_EQ(lambda::compile(s.make(200000).c_str()), nullptr);
    }
    // limit - 1 additions join limit operands, so count 3 gives 3 * limit; with a limit of 4, "n +
    // n + n + n" gives 12. The temporary text is gone after this statement, so the rule must not
    // point into it when it is evaluated below.
    const lambda::plural_ptr deep = lambda::compile(("n" + repeated(" + n", limit - 1)).c_str());
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ((*deep)(3), 3 * limit);
}

} // namespace
