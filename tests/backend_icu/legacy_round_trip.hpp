// Format, then parse, in a narrow legacy code set through the icu backend.
#ifndef HALYX_TESTS_BACKEND_ICU_LEGACY_ROUND_TRIP_HPP
#define HALYX_TESTS_BACKEND_ICU_LEGACY_ROUND_TRIP_HPP

#include "icu_oracle.hpp"

#include <halyx/locale/formatting.hpp>
#include <halyx/locale/manipulators.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace legacy_round_trip {

namespace as = halyx::locale::as;

using manip = std::ios_base& (*)(std::ios_base&);

template<typename Value>
std::string write(const std::locale& l, manip mode, Value v)
{
    std::ostringstream out;
    out.imbue(l);
    out << as::time_zone("UTC") << mode << v;
    return out.str();
}

template<typename Value>
bool read(const std::locale& l, manip mode, const std::string& text, Value& v)
{
    std::istringstream in(text);
    in.imbue(l);
    in >> as::time_zone("UTC") >> mode >> v;
    return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

/// Every display mode writes text without substitutions in the locale named
/// `name` and reads that text back as the value written.
inline void expect_round_trip(const std::string& name)
{
    const std::locale l = icu_test::icu_locale(name);
    struct real_case {
        manip mode;
        double value;
    };
    const real_case reals[] = {
        {as::number, -1234.0},   {as::number, 1234567.5}, {as::number, -0.25},       {as::percent, -0.25},
        {as::currency, 1234.0},  {as::currency, -1234.0}, {as::currency, 1234567.0}, {as::date, 1797724800.0},
        {as::datetime, 1797768000.0},
    };
    for (const real_case& c : reals) {
        const std::string text = write(l, c.mode, c.value);
        SCOPED_TRACE(text);
        EXPECT_FALSE(text.empty());
        // '?' stands for a character without a nearer form; all of these have one.
        EXPECT_EQ(text.find('?'), std::string::npos);
        double back = 0;
        EXPECT_TRUE(read(l, c.mode, text, back));
        EXPECT_EQ(back, c.value);
    }
    struct integer_case {
        manip mode;
        long long value;
    };
    // ICU's own parse stops early in long spelled-out Irish text (9876543210),
    // so the rules' rows keep to shorter values.
    const integer_case integers[] = {
        {as::number, -1234},   {as::number, 9876543210LL}, {as::currency, -1234}, {as::currency, 9876543210LL},
        {as::spellout, -1234}, {as::spellout, 1000000},    {as::ordinal, -1234},  {as::ordinal, 1000000},
    };
    for (const integer_case& c : integers) {
        const std::string text = write(l, c.mode, c.value);
        SCOPED_TRACE(text);
        long long back = 0;
        EXPECT_TRUE(read(l, c.mode, text, back));
        EXPECT_EQ(back, c.value);
    }
}

} // namespace legacy_round_trip

#endif
