/*
 * Applies stream manipulators and reads their effect back through the ios_info attached to the
 * same stream. The table pairs each manipulator that is a plain function with a getter and the
 * value that getter must give afterwards; check() runs one row on one stream type. Manipulators
 * that deal with zone names and ftime patterns have tests of their own. The zone test changes the
 * process-wide zone and has to put the empty name back.
 */
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/manipulators.hpp>
#include <halyx/locale/time_zone.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>

namespace hl = halyx::locale;
namespace as = halyx::locale::as;

namespace {

struct manipulator_case {
    const char* name;
    // A plain function pointer, so a row can hold only manipulators that take no argument.
    std::ios_base& (*manip)(std::ios_base&);
    // The getter to look at, which need not belong to the field being set: the last row sets a
    // date style and reads the display flags.
    std::uint64_t (hl::ios_info::*field)() const;
    std::uint64_t expected;
};

void PrintTo(const manipulator_case& c, std::ostream* os)
{
    *os << c.name;
}

class manipulators : public testing::TestWithParam<manipulator_case> {};

/// Presets every field to its all-ones value, applies the manipulator with
/// << or >> as the stream allows, and checks the field it sets.
template<typename Stream>
void check(const manipulator_case& c)
{
    Stream s;
    hl::ios_info& info = hl::ios_info::get(s);
    // The four presets share no bits: 0x1F is bits 0 to 4, 0x60 bits 5 and 6, 0x380 bits 7 to 9
    // and 0x1C00 bits 10 to 12. Starting from ones catches a manipulator that only ORs its value
    // in, and lets the default styles, expected to be 0, show that they clear the field.
    info.display_flags(0x1F);
    info.currency_flags(0x60);
    info.date_flags(0x1C00);
    info.time_flags(0x380);
    // The choice has to be made at compile time, because an input stream has no << for the
    // manipulator and an output stream no >>, so the other branch would not compile.
    if constexpr (std::is_convertible<Stream*, std::ostream*>::value ||
                  std::is_convertible<Stream*, std::wostream*>::value)
        s << c.manip;
    else
        s >> c.manip;
    // The parentheses are needed: a call binds tighter than .* does.
    EXPECT_EQ((info.*c.field)(), c.expected);
}

TEST_P(manipulators, set_their_field_on_narrow_and_wide_streams)
{
    check<std::ostringstream>(GetParam());
    check<std::wostringstream>(GetParam());
    check<std::wistringstream>(GetParam());
}

using info = hl::ios_info;
INSTANTIATE_TEST_SUITE_P(all, manipulators, testing::Values(
    manipulator_case{"classic", as::classic, &info::display_flags, hl::display_classic},
    manipulator_case{"posix", as::posix, &info::display_flags, hl::display_classic},
    manipulator_case{"number", as::number, &info::display_flags, hl::display_number},
    manipulator_case{"currency", as::currency, &info::display_flags, hl::display_currency},
    manipulator_case{"percent", as::percent, &info::display_flags, hl::display_percent},
    manipulator_case{"date", as::date, &info::display_flags, hl::display_date},
    manipulator_case{"time", as::time, &info::display_flags, hl::display_time},
    manipulator_case{"datetime", as::datetime, &info::display_flags, hl::display_date_time},
    manipulator_case{"spellout", as::spellout, &info::display_flags, hl::display_spellout},
    manipulator_case{"ordinal", as::ordinal, &info::display_flags, hl::display_ordinal},
    manipulator_case{"currency_default", as::currency_default, &info::currency_flags, 0},
    manipulator_case{"currency_iso", as::currency_iso, &info::currency_flags, hl::currency_style_iso},
    manipulator_case{"currency_national", as::currency_national, &info::currency_flags,
                     hl::currency_style_national},
    manipulator_case{"date_default", as::date_default, &info::date_flags, 0},
    manipulator_case{"date_short", as::date_short, &info::date_flags, hl::date_style_short},
    manipulator_case{"date_medium", as::date_medium, &info::date_flags, hl::date_style_medium},
    manipulator_case{"date_long", as::date_long, &info::date_flags, hl::date_style_long},
    manipulator_case{"date_full", as::date_full, &info::date_flags, hl::date_style_full},
    manipulator_case{"time_default", as::time_default, &info::time_flags, 0},
    manipulator_case{"time_short", as::time_short, &info::time_flags, hl::time_style_short},
    manipulator_case{"time_medium", as::time_medium, &info::time_flags, hl::time_style_medium},
    manipulator_case{"time_long", as::time_long, &info::time_flags, hl::time_style_long},
    manipulator_case{"time_full", as::time_full, &info::time_flags, hl::time_style_full},
    // Styles leave the display mode alone.
    manipulator_case{"date_short keeps display", as::date_short, &info::display_flags, 0x1F}));

TEST(manipulators_zone, gmt_local_and_named)
{
    std::wostringstream s;
    // With a global zone other than GMT the two results differ: as::gmt must ignore it and
    // as::local_time must pick it up.
    hl::time_zone::global("GMT+9");
    s << as::gmt;
    EXPECT_EQ(hl::ios_info::get(s).time_zone(), "GMT");
    s << as::local_time;
    EXPECT_EQ(hl::ios_info::get(s).time_zone(), "GMT+9");
    hl::time_zone::global("");
    s << as::time_zone("UTC-4");
    EXPECT_EQ(hl::ios_info::get(s).time_zone(), "UTC-4");
    std::istringstream in;
    in >> as::time_zone("");
    EXPECT_EQ(hl::ios_info::get(in).time_zone(), "");
}

TEST(manipulators_pattern, ftime_stores_the_pattern_in_the_stream_type)
{
    std::ostringstream narrow;
    // The second pattern replaces the first instead of being appended, so only %Y is left.
    narrow << as::ftime("%d.%m.") << as::ftime(std::string("%Y"));
    EXPECT_EQ(hl::ios_info::get(narrow).display_flags(), hl::display_pattern);
    EXPECT_EQ(hl::ios_info::get(narrow).date_time_pattern_set().get<char>(), "%Y");

    std::wistringstream wide;
    wide >> as::ftime(L"%H\u00e9");
    EXPECT_EQ(hl::ios_info::get(wide).display_flags(), hl::display_pattern);
    EXPECT_EQ(hl::ios_info::get(wide).date_time_pattern_set().get<wchar_t>(), L"%H\u00e9");
    // The pattern keeps the character type it was given in; asking for the other type throws and
    // does not convert.
    EXPECT_THROW(hl::ios_info::get(wide).date_time_pattern_set().get<char>(), std::bad_cast);
}

} // namespace
