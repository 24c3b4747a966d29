/*
 * Drives format_parser by hand, the way a formatter would for the options of a placeholder, and
 * checks what becomes of the stream. Key and value pairs go to set_one_flag; the effects are then
 * read from the stream itself, from the ios_info record attached to it, or from get_position for
 * numeric keys. Locale changes reach the stream through a callback and an untyped cookie, so the
 * two helpers below must agree on the pointer type. The locale tests swap the process-wide backend
 * registry for one that records its calls, and the last test checks the text written with real
 * facets.
 */
#include "facet_locales.hpp"
#include "test_locales.hpp"

#include <halyx/locale/format_parser.hpp>
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/time_zone.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace hl = halyx::locale;
using hl::details::format_parser;

namespace {

// The callback format_parser uses to change the locale, since it knows the stream only as an
// untyped pointer.
void imbue_stream(void* cookie, const std::locale& loc)
{
    // The cast is valid only for a pointer that was a std::ios* when it became void*. std::ios is
    // a virtual base, so the address of an ostringstream need not be that of its std::ios part.
    static_cast<std::ios*>(cookie)->imbue(loc);
}

/// The cookie imbue_stream expects: the stream as its std::ios base.
void* cookie(std::ios& s)
{
    // The conversion to std::ios& at the call has already adjusted the address, so what is stored
    // is the base pointer that imbue_stream casts back to.
    return &s;
}

// One key and value pair, as set_one_flag takes them.
struct option {
    const char* key;
    const char* value;
};

/// The stream state one list of options leads to.
struct flag_case {
    // Applied in this order to one parser, so a later option can replace or keep what an earlier
    // one set.
    std::vector<option> options;
    std::uint64_t display;
    std::uint64_t currency;
    std::uint64_t date;
    std::uint64_t time;
    std::ios_base::fmtflags flags; // basefield, floatfield and adjustfield bits
};

// Names a failing case by its options in the gtest output.
void PrintTo(const flag_case& c, std::ostream* os)
{
    for (const auto& o : c.options)
        *os << o.key << '=' << o.value << ' ';
}

class format_parser_flags : public testing::TestWithParam<flag_case> {};

// Applies the options to a stream whose state is known beforehand and compares the whole state
// afterwards, so an option that touches a field it should leave alone fails as well.
TEST_P(format_parser_flags, set_the_stream_state)
{
    std::ostringstream ss;
    // Starting from a currency style other than zero shows both that unrelated options keep it and
    // that "iso" replaces it instead of being added to it.
    hl::ios_info::get(ss).currency_flags(hl::currency_style_national);
    // A new stream has skipws and dec set. Clearing them lets the table list just the bits that
    // the options add.
    ss.flags(std::ios_base::fmtflags());
    format_parser p(ss, cookie(ss), imbue_stream);
    for (const auto& o : GetParam().options)
        p.set_one_flag(o.key, o.value);
    const hl::ios_info& info = hl::ios_info::get(ss);
    EXPECT_EQ(info.display_flags(), GetParam().display);
    EXPECT_EQ(info.currency_flags(), GetParam().currency);
    EXPECT_EQ(info.date_flags(), GetParam().date);
    EXPECT_EQ(info.time_flags(), GetParam().time);
    EXPECT_EQ(ss.flags(), GetParam().flags);
    // None of the keys in the table is a number, so no argument position may be selected.
    EXPECT_EQ(p.get_position(), -1);
}

using std::ios_base;
// The currency style the test body sets beforehand, and so the expected value wherever no option
// changes it.
constexpr std::uint64_t nat = hl::currency_style_national;

// Rows with an empty, unknown or upper-case key expect the untouched state. A known key with an
// unknown value still selects the kind of display but keeps the earlier style: "date=l" followed
// by "date=bogus" stays long. Values are case-sensitive, so "num=HEX" gives number display without
// the hex flag. Where two options set the same field, the last one wins.
INSTANTIATE_TEST_SUITE_P(keys, format_parser_flags, testing::Values(
    flag_case{{}, hl::display_classic, nat, 0, 0, {}},
    flag_case{{{"", "hex"}}, hl::display_classic, nat, 0, 0, {}},
    flag_case{{{"unknown", "hex"}, {"NUM", ""}}, hl::display_classic, nat, 0, 0, {}},
    flag_case{{{"num", "hex"}}, hl::display_number, nat, 0, 0, ios_base::hex},
    flag_case{{{"number", "oct"}}, hl::display_number, nat, 0, 0, ios_base::oct},
    flag_case{{{"num", "HEX"}}, hl::display_number, nat, 0, 0, {}},
    flag_case{{{"num", "sci"}}, hl::display_number, nat, 0, 0, ios_base::scientific},
    flag_case{{{"num", "scientific"}}, hl::display_number, nat, 0, 0, ios_base::scientific},
    flag_case{{{"num", "fix"}}, hl::display_number, nat, 0, 0, ios_base::fixed},
    flag_case{{{"num", "fixed"}}, hl::display_number, nat, 0, 0, ios_base::fixed},
    flag_case{{{"cur", ""}}, hl::display_currency, nat, 0, 0, {}},
    flag_case{{{"currency", "iso"}}, hl::display_currency, hl::currency_style_iso, 0, 0, {}},
    flag_case{{{"cur", "iso"}, {"cur", "nat"}}, hl::display_currency, nat, 0, 0, {}},
    flag_case{{{"cur", "iso"}, {"cur", "national"}}, hl::display_currency, nat, 0, 0, {}},
    flag_case{{{"per", "x"}}, hl::display_percent, nat, 0, 0, {}},
    flag_case{{{"percent", ""}}, hl::display_percent, nat, 0, 0, {}},
    flag_case{{{"date", "s"}}, hl::display_date, nat, hl::date_style_short, 0, {}},
    flag_case{{{"date", "medium"}}, hl::display_date, nat, hl::date_style_medium, 0, {}},
    flag_case{{{"date", "l"}, {"date", "bogus"}}, hl::display_date, nat, hl::date_style_long, 0, {}},
    flag_case{{{"time", "l"}}, hl::display_time, nat, 0, hl::time_style_long, {}},
    flag_case{{{"time", "full"}}, hl::display_time, nat, 0, hl::time_style_full, {}},
    flag_case{{{"dt", "full"}}, hl::display_date_time, nat, hl::date_style_full, hl::time_style_full, {}},
    flag_case{{{"datetime", "m"}}, hl::display_date_time, nat, hl::date_style_medium, hl::time_style_medium, {}},
    flag_case{{{"dt", "s"}, {"datetime", "?"}}, hl::display_date_time, nat, hl::date_style_short,
              hl::time_style_short, {}},
    flag_case{{{"spell", ""}}, hl::display_spellout, nat, 0, 0, {}},
    flag_case{{{"spellout", ""}}, hl::display_spellout, nat, 0, 0, {}},
    flag_case{{{"ord", ""}}, hl::display_ordinal, nat, 0, 0, {}},
    flag_case{{{"ordinal", ""}}, hl::display_ordinal, nat, 0, 0, {}},
    flag_case{{{"left", ""}}, hl::display_classic, nat, 0, 0, ios_base::left},
    flag_case{{{"<", ""}, {">", ""}}, hl::display_classic, nat, 0, 0, ios_base::right},
    flag_case{{{"right", ""}, {"<", ""}}, hl::display_classic, nat, 0, 0, ios_base::left}));

// A numeric key and the argument index it selects. Keys count from 1 and positions from 0, so "3"
// gives 2; -1 means that no argument was selected.
struct position_case {
    const char* key;
    int position;
};

void PrintTo(const position_case& c, std::ostream* os)
{
    *os << '"' << c.key << "\" -> " << c.position;
}

class format_parser_positions : public testing::TestWithParam<position_case> {};

// Uses a new parser for each key, because a position selected earlier would hide a key that is
// wrongly ignored.
TEST_P(format_parser_positions, numeric_keys_select_an_argument)
{
    std::ostringstream ss;
    format_parser p(ss, cookie(ss), imbue_stream);
    p.set_one_flag(GetParam().key, "");
    EXPECT_EQ(p.get_position(), GetParam().position);
}

// The key must consist of digits alone: a sign, a leading space or a trailing letter leaves the
// position at -1, and so does "0", which has no argument before it. Leading zeros are accepted, so
// "007" is 7 and selects position 6.
INSTANTIATE_TEST_SUITE_P(keys, format_parser_positions, testing::Values(
    position_case{"1", 0},
    position_case{"3", 2},
    position_case{"0", -1},
    position_case{"007", 6},
    position_case{"3a", -1},
    position_case{"-3", -1},
    position_case{" 3", -1},
    position_case{"2147483647", 2147483646},
    // Past int: saturated, where reading it as atoi does would be undefined.
    position_case{"99999999999999999999", 2147483646}));

// Time zone options write to the ios_info record, width and precision options to the stream
// itself. The steps share one stream and depend on their order.
TEST(format_parser, time_zone_width_and_precision)
{
    // Differs from the stream's own "UTC" below, so that "local" can be seen to take the
    // process-wide zone and not what the stream had.
    hl::time_zone::global("GMT+7");
    std::ostringstream ss;
    hl::ios_info::get(ss).time_zone("UTC");
    format_parser p(ss, cookie(ss), imbue_stream);
    p.set_one_flag("gmt", "ignored");
    EXPECT_EQ(hl::ios_info::get(ss).time_zone(), "GMT");
    p.set_one_flag("local", "");
    EXPECT_EQ(hl::ios_info::get(ss).time_zone(), "GMT+7");
    // The zone is process-wide state, so it is reset as soon as "local" has been checked.
    hl::time_zone::global("");
    p.set_one_flag("tz", "UTC-2");
    EXPECT_EQ(hl::ios_info::get(ss).time_zone(), "UTC-2");
    p.set_one_flag("timezone", "");
    EXPECT_EQ(hl::ios_info::get(ss).time_zone(), "");

    const struct {
        const char* key;
        const char* value;
        std::streamsize width;
        std::streamsize precision;
    } cases[] = {
        {"w", "10", 10, 6},           {"width", "abc", 0, 6},      {"p", "-3", 0, -3},
        {"precision", "4x", 0, 4},    {"w", " +12", 12, 4},        {"w", "99999999999999", 4096, 4},
        {"p", "-99999999999999", 4096, -2147483647 - 1},             {"p", "4097", 4096, 4096},
    };
    // Width and precision carry over from one row to the next, so each row also shows that the
    // other value is left alone: "p=-3" expects the width 0 left by "width=abc". Numbers are read
    // as far as they go, so "4x" is 4 and "abc" is 0, and leading blanks and a plus sign are
    // accepted. Values above 4096 are cut to 4096, while a negative precision is kept and
    // saturates at the smallest int.
    for (const auto& c : cases) {
        p.set_one_flag(c.key, c.value);
        EXPECT_EQ(ss.width(), c.width) << c.key << '=' << c.value;
        EXPECT_EQ(ss.precision(), c.precision) << c.key << '=' << c.value;
    }
}

// The stream pads and formats floating point in stack buffers of the width
// and precision: a huge value from a format string used to overflow the stack.
TEST(format_parser, huge_width_and_precision_are_bounded)
{
    std::ostringstream ss;
    format_parser p(ss, cookie(ss), imbue_stream);
    p.set_one_flag("w", "2000000000");
    ss << 1.5;
    EXPECT_EQ(ss.str().size(), 4096u);
    ss.str("");
    // Writing the first number reset the width to 0, so the length below comes from the precision
    // alone.
    p.set_one_flag("p", "2000000000");
    ss << std::fixed << 1.5;
    EXPECT_EQ(ss.str().size(), 4098u); // "1." and 4096 digits
}

// Gives the stream a state that differs from the defaults, changes it through the parser and
// behind its back, and expects restore to bring the earlier state back.
TEST(format_parser, restore_puts_the_stream_back)
{
    std::ostringstream ss;
    ss.precision(3);
    ss.setf(std::ios_base::fixed | std::ios_base::showpos);
    hl::ios_info::get(ss).time_zone("GMT+1");
    hl::ios_info::get(ss).date_time_pattern_set().set("%H");
    // Taken before the parser exists, and compared as a whole, so showpos must survive along with
    // the fields that "left" and "num=hex" change.
    const std::ios_base::fmtflags flags = ss.flags();

    format_parser p(ss, cookie(ss), imbue_stream);
    p.set_one_flag("w", "10");
    p.set_one_flag("p", "2");
    p.set_one_flag("left", "");
    p.set_one_flag("tz", "UTC");
    p.set_one_flag("dt", "full");
    p.set_one_flag("num", "hex");
    // Changed directly and not through an option: restore must bring back the whole record,
    // including the pattern.
    hl::ios_info::get(ss).date_time_pattern_set().set("%M");
    p.imbue(hl::util::create_info(std::locale::classic(), "de_DE.UTF-8"));
    p.restore();

    EXPECT_EQ(ss.width(), 0);
    EXPECT_EQ(ss.precision(), 3);
    EXPECT_EQ(ss.flags(), flags);
    // imbue() alone does not count as a change of locale for restore.
    EXPECT_TRUE(std::has_facet<hl::info>(ss.getloc()));
    const hl::ios_info& info = hl::ios_info::get(ss);
    EXPECT_EQ(info.display_flags(), hl::display_classic);
    EXPECT_EQ(info.date_flags(), 0u);
    EXPECT_EQ(info.time_flags(), 0u);
    EXPECT_EQ(info.time_zone(), "GMT+1");
    EXPECT_EQ(info.date_time_pattern_set().get<char>(), "%H");
}

/// Records the "locale" option it is given and names the locale it
/// generates after it through an info facet.
class naming_backend : public hl::localization_backend {
public:
    explicit naming_backend(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
    // The copy shares the log, since log_ is a shared_ptr, so calls made on a clone are visible to
    // the test too. The name is copied and then differs per instance.
    localization_backend* clone() const override { return new naming_backend(*this); }
    // Options other than "locale" are accepted and dropped.
    void set_option(const std::string& name, const std::string& value) override
    {
        if (name == "locale")
            name_ = value;
    }
    void clear_options() override { name_.clear(); }
    // Logs the name, category and character type of the call. The info facet goes in on the narrow
    // formatting call alone; the other calls return the base locale unchanged, and one facet is
    // enough for name_of to find.
    std::locale install(const std::locale& base, hl::category_mask cat, hl::char_type_mask type) override
    {
        log_->push_back(name_ + " " + std::to_string(cat) + " " + std::to_string(type));
        return cat == hl::cat_formatting && type == hl::chars_narrow ? hl::util::create_info(base, name_) : base;
    }

private:
    std::shared_ptr<std::vector<std::string>> log_;
    std::string name_;
};

/// Installs a registry holding only naming_backend process-wide for the
/// life of the fixture, and puts the previous one back.
class format_parser_locale : public testing::Test {
protected:
    void SetUp() override
    {
        hl::localization_backend_manager m;
        m.add_backend("naming", std::make_unique<naming_backend>(log));
        // global(m) installs the new registry and hands back the one it replaces, which TearDown
        // needs.
        previous = std::make_unique<hl::localization_backend_manager>(hl::localization_backend_manager::global(m));
    }
    void TearDown() override { hl::localization_backend_manager::global(*previous); }

    // Throws std::bad_cast if the stream's locale has no info facet, so a test using it also
    // proves that the facet is there.
    std::string name_of(const std::ios& s) { return std::use_facet<hl::info>(s.getloc()).name(); }

    // Created with the fixture object, before SetUp hands it to the backend.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<hl::localization_backend_manager> previous;
};

// A name without an encoding gets that of the stream's locale, in lower case: "de_DE" on a stream
// in en_US.UTF-8 becomes "de_DE.utf-8". A name that brings its own encoding is passed on as it is.
TEST_F(format_parser_locale, generates_formatting_facets_in_the_stream_encoding)
{
    std::ostringstream ss;
    ss.imbue(hl::util::create_info(std::locale::classic(), "en_US.UTF-8"));
    format_parser p(ss, cookie(ss), imbue_stream);
    p.set_one_flag("locale", "de_DE");
    EXPECT_EQ(name_of(ss), "de_DE.utf-8");
    // Only the formatting category is generated, for each character type.
    EXPECT_EQ(*log, (std::vector<std::string>{"de_DE.utf-8 4 1", "de_DE.utf-8 4 2", "de_DE.utf-8 4 4",
                                              "de_DE.utf-8 4 8"}));
    // The encoding is still that of the locale the stream had first.
    p.set_one_flag("locale", "ru_RU");
    EXPECT_EQ(name_of(ss), "ru_RU.utf-8");
    p.set_one_flag("locale", "de_DE.ISO-8859-1");
    EXPECT_EQ(name_of(ss), "de_DE.ISO-8859-1");
    // One restore undoes the three locale changes at once and returns to the locale the stream had
    // first.
    p.restore();
    EXPECT_EQ(name_of(ss), "en_US.UTF-8");
}

// The encoding comes from the stream's info facet, so without one the option throws. The attempt
// still counts as a change of locale: the French locale imbued afterwards is replaced by the
// classic one on restore, unlike after a plain imbue().
TEST_F(format_parser_locale, stream_without_info_facet_throws_and_restore_reimbues)
{
    std::ostringstream ss;
    ss.imbue(std::locale::classic());
    format_parser p(ss, cookie(ss), imbue_stream);
    EXPECT_THROW(p.set_one_flag("locale", "de_DE"), std::bad_cast);
    ss.imbue(hl::util::create_info(std::locale::classic(), "fr_FR.UTF-8"));
    p.restore();
    EXPECT_FALSE(std::has_facet<hl::info>(ss.getloc()));
}

// Checks the written text rather than the flags, with the library's number facets over the German
// locale. The middle number is written between two parsers and must come out plain.
TEST(format_parser_stream, options_change_what_is_written)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    std::ostringstream ss;
    ss.imbue(halyx_test::formatting_locale("de_DE.UTF-8"));
    {
        format_parser p(ss, cookie(ss), imbue_stream);
        p.set_one_flag("num", "");
        p.set_one_flag("w", "12");
        // Grouped, the number is "1.234.567", 9 characters, so a width of 12 puts three blanks in
        // front.
        ss << 1234567;
        p.restore();
    }
    ss << '|' << 1234567 << '|';
    {
        format_parser p(ss, cookie(ss), imbue_stream);
        p.set_one_flag("date", "");
        p.set_one_flag("tz", "GMT");
        // A number shown as a date counts seconds from the start of 1970. The zone is given
        // because in one west of Greenwich the same 0 would still fall on 31.12.1969.
        ss << 0;
        p.restore();
    }
    EXPECT_EQ(ss.str(), "   1.234.567|1234567|01.01.1970");
}

} // namespace
