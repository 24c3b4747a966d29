/*
 * Drives the placeholder formatter from the outside: arguments are bound to a format string with
 * operator%, and the result is either written to a stream or turned into text with str(). One
 * parameterized group streams a probe that reports the state a placeholder left on the stream, a
 * second compares finished text per locale, and a third feeds broken formats. The single tests
 * cover how long bound arguments live, conversion between character types, and the stream's state
 * after an exception. Tests that generate a locale by name first call HALYX_REQUIRE_LOCALE for it.
 */
#include "test_locales.hpp"

#include <halyx/locale/format.hpp>
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/manipulators.hpp>

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string_view>
#include <stdexcept>

namespace hl = halyx::locale;

namespace {

std::locale generated(const std::string& name)
{
    hl::generator gen;
    return gen(name);
}

// An argument that writes the stream's state as the placeholder left it.
struct probe {};

// Collects the state in a separate stream and writes it in one piece, so the flags, width and
// precision under test do not alter the report itself.
std::ostream& operator<<(std::ostream& out, const probe&)
{
    const hl::ios_info& info = hl::ios_info::get(out);
    // width(0) returns the width the placeholder set and clears it, so the report is written
    // without padding.
    const std::streamsize width = out.width(0);
    std::ostringstream s;
    // Hex is on only from the currency flags to the time flags: c20, D400 and T180 in the expected
    // states are hexadecimal, while the numbers after d, w and p are decimal.
    s << "d" << info.display_flags() << " c" << std::hex << info.currency_flags() << " D" << info.date_flags() << " T"
      << info.time_flags() << std::dec << " tz=" << info.time_zone() << " w" << width << " p" << out.precision();
    // A field with none of the tested bits adds no word, so a plain placeholder ends its state
    // with the precision and the sample number.
    const auto f = out.flags();
    s << ((f & std::ios_base::adjustfield) == std::ios_base::left ? " left" : "")
      << ((f & std::ios_base::adjustfield) == std::ios_base::right ? " right" : "")
      << ((f & std::ios_base::basefield) == std::ios_base::hex ? " hex" : "")
      << ((f & std::ios_base::basefield) == std::ios_base::oct ? " oct" : "")
      << ((f & std::ios_base::floatfield) == std::ios_base::scientific ? " sci" : "")
      << ((f & std::ios_base::floatfield) == std::ios_base::fixed ? " fixed" : "");
    // The stream's locale, as it writes a number.
    std::ostringstream number;
    // Only the locale is taken over, not the flags, and as::number is set here. The sample
    // therefore depends on the locale alone: 1,234.5 for en_US and 1.234,5 for de_DE, whatever
    // other options the placeholder had.
    number.imbue(out.getloc());
    number << hl::as::number << 1234.5;
    s << " n=" << number.str();
    return out << s.str();
}

struct option_case {
    const char* format;
    const char* state;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its format
// instead of dumping its bytes.
void PrintTo(const option_case& c, std::ostream* os)
{
    *os << c.format;
}

class format_options : public ::testing::TestWithParam<option_case> {};

TEST_P(format_options, set_the_stream_for_their_argument_only)
{
    HALYX_REQUIRE_LOCALE("en_US.UTF-8");
    std::ostringstream out;
    out.imbue(generated("en_US.UTF-8"));
    // A zone set on the stream itself: placeholders without gmt or tz must inherit it, and one
    // that replaces it must give it back.
    hl::ios_info::get(out).time_zone("Europe/Berlin");
    out << hl::format(GetParam().format) % probe();
    EXPECT_EQ(out.str(), GetParam().state);
    // Everything is back afterwards.
    EXPECT_EQ(out.width(), 0);
    EXPECT_EQ(out.precision(), 6);
    EXPECT_EQ(out.flags(), std::ios_base::dec | std::ios_base::skipws);
    EXPECT_EQ(hl::ios_info::get(out).display_flags(), hl::display_classic);
    EXPECT_EQ(hl::ios_info::get(out).time_zone(), "Europe/Berlin");
    // The locale key swaps the stream's locale while the argument is written, so the original one
    // has to be in place again here.
    EXPECT_EQ(std::use_facet<hl::info>(out.getloc()).name(), "en_US.UTF-8");
}

// Keys and values are case-sensitive, and unknown ones are skipped without spoiling the rest:
// num=HEX still sets d1 but no base, and NUM sets nothing. When a setting is repeated the last one
// counts, so p=2,precision=3 gives p3 and left,> gives right. The argument's number need not come
// first and blanks around a key or value are dropped, as {num,1,cur=iso, w = 4 } shows. A width
// that is not a number leaves w0, and an empty timezone clears the zone.
INSTANTIATE_TEST_SUITE_P(cases, format_options, ::testing::Values(
    option_case{"{1}", "d0 c0 D0 T0 tz=Europe/Berlin w0 p6 n=1,234.5"},
    option_case{"{1,num}", "d1 c0 D0 T0 tz=Europe/Berlin w0 p6 n=1,234.5"},
    option_case{"{1,number=hex}", "d1 c0 D0 T0 tz=Europe/Berlin w0 p6 hex n=1,234.5"},
    option_case{"{1,num=oct}", "d1 c0 D0 T0 tz=Europe/Berlin w0 p6 oct n=1,234.5"},
    option_case{"{1,num=sci}", "d1 c0 D0 T0 tz=Europe/Berlin w0 p6 sci n=1,234.5"},
    option_case{"{1,num=fixed}", "d1 c0 D0 T0 tz=Europe/Berlin w0 p6 fixed n=1,234.5"},
    option_case{"{1,num=HEX}", "d1 c0 D0 T0 tz=Europe/Berlin w0 p6 n=1,234.5"},
    option_case{"{1,cur}", "d2 c0 D0 T0 tz=Europe/Berlin w0 p6 n=1,234.5"},
    option_case{"{1,currency=iso}", "d2 c20 D0 T0 tz=Europe/Berlin w0 p6 n=1,234.5"},
    option_case{"{1,cur=national}", "d2 c40 D0 T0 tz=Europe/Berlin w0 p6 n=1,234.5"},
    option_case{"{1,per}", "d3 c0 D0 T0 tz=Europe/Berlin w0 p6 n=1,234.5"},
    option_case{"{1,date=short}", "d4 c0 D400 T0 tz=Europe/Berlin w0 p6 n=1,234.5"},
    option_case{"{1,date=f}", "d4 c0 D1000 T0 tz=Europe/Berlin w0 p6 n=1,234.5"},
    option_case{"{1,time=l}", "d5 c0 D0 T180 tz=Europe/Berlin w0 p6 n=1,234.5"},
    option_case{"{1,dt=m}", "d6 c0 D800 T100 tz=Europe/Berlin w0 p6 n=1,234.5"},
    option_case{"{1,datetime=full}", "d6 c0 D1000 T200 tz=Europe/Berlin w0 p6 n=1,234.5"},
    option_case{"{1,spellout}", "d8 c0 D0 T0 tz=Europe/Berlin w0 p6 n=1,234.5"},
    option_case{"{1,ord}", "d9 c0 D0 T0 tz=Europe/Berlin w0 p6 n=1,234.5"},
    option_case{"{1,gmt}", "d0 c0 D0 T0 tz=GMT w0 p6 n=1,234.5"},
    option_case{"{1,tz=UTC+3}", "d0 c0 D0 T0 tz=UTC+3 w0 p6 n=1,234.5"},
    option_case{"{1,timezone=}", "d0 c0 D0 T0 tz= w0 p6 n=1,234.5"},
    option_case{"{1,w=12}", "d0 c0 D0 T0 tz=Europe/Berlin w12 p6 n=1,234.5"},
    option_case{"{1,width=abc}", "d0 c0 D0 T0 tz=Europe/Berlin w0 p6 n=1,234.5"},
    option_case{"{1,p=2,precision=3}", "d0 c0 D0 T0 tz=Europe/Berlin w0 p3 n=1,234.5"},
    option_case{"{1,<}", "d0 c0 D0 T0 tz=Europe/Berlin w0 p6 left n=1,234.5"},
    option_case{"{1,left,>}", "d0 c0 D0 T0 tz=Europe/Berlin w0 p6 right n=1,234.5"},
    option_case{"{1,locale=de_DE}", "d0 c0 D0 T0 tz=Europe/Berlin w0 p6 n=1.234,5"},
    option_case{"{1,locale=de_DE.ISO-8859-1,num}", "d1 c0 D0 T0 tz=Europe/Berlin w0 p6 n=1.234,5"},
    option_case{"{num,1,cur=iso, w = 4 }", "d2 c20 D0 T0 tz=Europe/Berlin w4 p6 n=1,234.5"},
    option_case{"{1,unknown=x,NUM}", "d0 c0 D0 T0 tz=Europe/Berlin w0 p6 n=1,234.5"}));

struct output_case {
    const char* locale;
    const char* format;
    const char* text;
};

void PrintTo(const output_case& c, std::ostream* os)
{
    *os << c.locale << ' ' << c.format;
}

class format_output : public ::testing::TestWithParam<output_case> {};

// 2025-12-20 15:00:00 UTC
const std::time_t afternoon = 1766242800;

TEST_P(format_output, through_generated_locales)
{
    HALYX_REQUIRE_LOCALE(GetParam().locale);
    const std::locale loc = generated(GetParam().locale);
    // Every case binds the same four arguments, so in the table 1 is a double, 2 an int, 3 a
    // time_t and 4 text. A format may repeat, reorder or leave out any of them.
    EXPECT_EQ((hl::format(GetParam().format) % 1234.5 % 255 % afternoon % "text").str(loc), GetParam().text);
}

// Without a display option numbers stay unlocalized, hence 1234.5 even in German. With p=2 the
// default notation keeps two significant digits, and as the exponent 3 is not below that
// precision, 1234.5 becomes 1.2e+03. The time is 15:00 UTC, so UTC+5:30 shows 20:30. In {{{1}}}
// the outer pairs are literal braces around placeholder 1, giving {1234.5}. The case with
// locale=de_DE shows that the next placeholder is back to English.
INSTANTIATE_TEST_SUITE_P(cases, format_output, ::testing::Values(
    output_case{"de_DE.UTF-8", "{1} {2}", "1234.5 255"},
    output_case{"de_DE.UTF-8", "{1,num} {2,num}", "1.234,5 255"},
    output_case{"en_US.UTF-8", "{1,num}", "1,234.5"},
    output_case{"en_US.UTF-8", "{2,num=hex}/{2,num=oct}/{2}", "ff/377/255"},
    output_case{"de_DE.UTF-8", "{1,cur}", "1.234,50 €"},
    output_case{"de_DE.UTF-8", "{1,cur=iso}", "1.234,50 EUR"},
    output_case{"en_US.UTF-8", "{1,cur}", "$1,234.50"},
    output_case{"de_DE.UTF-8", "{3,date,gmt}", "20.12.2025"},
    output_case{"en_US.UTF-8", "{3,date,gmt}", "12/20/2025"},
    output_case{"de_DE.UTF-8", "{3,time,gmt} {3,time,tz=GMT+2} {3,time,tz=UTC+5:30}", "15:00:00 17:00:00 20:30:00"},
    output_case{"de_DE.UTF-8", "[{4,w=6}] [{4,w=6,<}] [{2,w=5,>}]", "[  text] [text  ] [  255]"},
    output_case{"en_US.UTF-8", "{1,num,locale=de_DE} {1,num}", "1.234,5 1,234.5"},
    output_case{"en_US.UTF-8", "{1,p=2}", "1.2e+03"},
    output_case{"de_DE.UTF-8", "{{{1}}} {{}} }}", "{1234.5} {} }"},
    output_case{"de_DE.UTF-8", "{2}{1}{2}", "2551234.5255"}));

struct malformed_case {
    const char* format;
    const char* text;
};

void PrintTo(const malformed_case& c, std::ostream* os)
{
    *os << c.format;
}

class format_malformed : public ::testing::TestWithParam<malformed_case> {};

TEST_P(format_malformed, writes_what_it_can_and_never_throws)
{
    std::string text;
    // Only two arguments are bound, so {3} is out of range in the table. The classic locale keeps
    // these cases independent of the locales installed.
    ASSERT_NO_THROW(text = (hl::format(GetParam().format) % "A" % "B").str(std::locale::classic()));
    EXPECT_EQ(text, GetParam().text);
}

// A closed placeholder that names no argument writes nothing, and the text around it stays; this
// includes 2147483648, one more than a 32-bit int holds. An unclosed placeholder is copied
// literally from its brace on, also when an open quote is what hides the end. A single closing
// brace is ordinary text. A bad option never drops the argument: w=1001 is over the limit, yet B
// is written without padding.
INSTANTIATE_TEST_SUITE_P(cases, format_malformed, ::testing::Values(
    malformed_case{"{3} and {0} and {} and {x} and {-1}", " and  and  and  and "},
    malformed_case{"{2147483648}{99999999999999999999}", ""},
    malformed_case{"{1", "{1"},
    malformed_case{"ok {2} then {1,w='3", "ok B then {1,w='3"},
    malformed_case{"a } b", "a } b"},
    malformed_case{"{1,locale=zz_ZZ}{2,locale=}", "AB"},
    malformed_case{"{1,w=99999999999999}{2,w=1001}{1,p=-1001}", "ABA"},
    malformed_case{"{1,p=-5}{2}", "AB"}));

TEST(format_malformed_bounds, every_prefix_of_a_format_is_written_without_reading_past_it)
{
    // Combines a quoted value holding a comma, a brace and a doubled quote with escaped braces
    // right beside a placeholder and a lone brace at the end, so the cuts stop the parser in many
    // different states. Only the absence of exceptions and bad reads is checked, not the text.
    const std::string f = "x{1,w='a,}b''c'}{{{2,num=hex}}}{";
    for (std::size_t cut = 0; cut <= f.size(); ++cut) {
        // A heap copy of exactly `cut` characters, so that a read past its
        // end is caught by the address sanitizer.
        const std::unique_ptr<char[]> copy(new char[cut + 1]);
        // The characters and the terminator fill the allocation exactly, which puts the first byte
        // after the terminator out of bounds.
        std::copy(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(cut), copy.get());
        copy[cut] = '\0';
        EXPECT_NO_THROW((hl::format(copy.get()) % 1 % 2).str(std::locale::classic())) << cut;
    }
}

TEST(format_malformed_bounds, widths_up_to_a_thousand_are_applied)
{
    // 999 blanks and the character itself make 1000, the widest field accepted; w=1001 among the
    // malformed cases is ignored.
    EXPECT_EQ((hl::format("{1,w=1000}") % 'x').str(std::locale::classic()), std::string(999, ' ') + 'x');
}

// Only the locale key is dropped; the width after it still applies, so 7 is padded to three
// characters.
TEST(format_locale_key, a_stream_without_the_library_facets_ignores_it)
{
    // The classic locale has no info facet to take the encoding from.
    EXPECT_EQ((hl::format("{1,locale=de_DE,w=3}") % 7).str(std::locale::classic()), "  7");
}

TEST(format_arguments, are_copied_when_bound)
{
    char buffer[] = "before";
    std::string s = "string";
    hl::format f("{1} {2} {3}");
    // Binding changes f itself, so the result of the expression can be discarded. The temporary
    // string dies at the end of this statement, well before str() is called.
    f % buffer % s % std::string("temporary");
    buffer[0] = 'X';
    s = "changed";
    EXPECT_EQ(f.str(std::locale::classic()), "before string temporary");
    // A copied format carries its bound arguments along.
    const hl::format copy = f;
    EXPECT_EQ(copy.str(std::locale::classic()), "before string temporary");
}

TEST(format_arguments, text_of_either_character_type_and_views_are_copied_when_bound)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    HALYX_REQUIRE_LOCALE("de_DE.ISO-8859-1");
    hl::wformat wide(L"{1} {2} {3} {4}");
    hl::format narrow("{1} {2} {3} {4}");
    {
        // The sources live only in this block, so by the time str() runs a kept pointer or view
        // would refer to storage that is gone.
        std::string temporary = "gr\xc3\xbc\xc3\x9f";  // UTF-8
        std::wstring wtemporary = L"\u00fcber";
        char buffer[] = "abc";
        wchar_t wbuffer[] = L"xyz";
        std::string viewed = "view";
        std::wstring wviewed = L"wview";
        // Each format gets text of both character types, as pointers, arrays and views.
        wide % temporary.c_str() % buffer % std::string_view(viewed) % std::wstring_view(wviewed);
        narrow % wtemporary.c_str() % wbuffer % std::wstring_view(wviewed) % std::string_view(viewed);
        // Assigning the same number of characters reuses the buffer, so a format that had kept a
        // pointer would already see the X here.
        temporary.assign(temporary.size(), 'X');
        wtemporary.assign(wtemporary.size(), L'X');
        buffer[0] = wbuffer[0] = 'Q';
        viewed.assign("VIEW");
        wviewed.assign(L"WVIEW");
    }
    // Text of the other character type is converted through the locale's encoding.
    EXPECT_EQ(wide.str(generated("de_DE.UTF-8")), L"gr\u00fc\u00df abc view wview");
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xbc escape.
    EXPECT_EQ(narrow.str(generated("de_DE.UTF-8")), "\xc3\xbc" "ber xyz wview view");
    // The same object now yields the single byte fc where UTF-8 gave c3 bc, so conversion happens
    // when the text is produced, not when the argument is bound.
    EXPECT_EQ(narrow.str(generated("de_DE.ISO-8859-1")), "\xfc" "ber xyz wview view");
    // Without the library's info facet, UTF-8.
    EXPECT_EQ(narrow.str(std::locale::classic()), "\xc3\xbc" "ber xyz wview view");
    const char* null_text = nullptr;
    // A null character pointer counts as empty text.
    EXPECT_EQ((hl::format("[{1}]") % null_text).str(std::locale::classic()), "[]");
    // Converted text obeys the width too: two characters in a field of five get three blanks.
    EXPECT_EQ((hl::format("[{1,w=5}]") % L"ab").str(std::locale::classic()), "[   ab]");
}

TEST(format_pattern_key, ftime_and_strftime_write_through_a_pattern)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale de = generated("de_DE.UTF-8");
    // The quotes let the pattern contain a comma, which would otherwise end the value; %Y needs
    // none. The last placeholder has no options and prints the time_t as a plain number, showing
    // that the date display does not carry over.
    EXPECT_EQ((hl::format("{1,ftime='%H:%M, %d',gmt}|{1,strftime=%Y,gmt}|{1}") % afternoon).str(de),
              "15:00, 20|2025|" + std::to_string(afternoon));
    EXPECT_EQ((hl::wformat(L"{1,gmt,ftime='%A %d. %B \u2013'}") % afternoon).str(de), L"Samstag 20. Dezember \u2013");
}

struct throwing_argument {};

// Fails in the middle of a placeholder, after its options have been put on the stream.
std::ostream& operator<<(std::ostream&, const throwing_argument&)
{
    throw std::runtime_error("argument failed");
}

TEST(format_arguments, a_throwing_argument_leaves_the_stream_restored)
{
    std::ostringstream out;
    // Width, display flag and alignment each change the stream before the argument throws, so each
    // needs undoing while the exception passes through to the caller.
    EXPECT_THROW(out << hl::format("{1,w=9,num,left}") % throwing_argument(), std::runtime_error);
    EXPECT_EQ(out.width(), 0);
    // A new stream has no alignment bit set, so the restored field must be empty rather than left
    // or right.
    EXPECT_EQ(out.flags() & std::ios_base::adjustfield, std::ios_base::fmtflags());
    EXPECT_EQ(hl::ios_info::get(out).display_flags(), hl::display_classic);
}

TEST(format_wide, wide_formats_take_the_same_options)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale de = generated("de_DE.UTF-8");
    // The field of four adds three blanks to x, and the literal blank before it makes four.
    EXPECT_EQ((hl::wformat(L"{1,num} \u00fcber {2,w=4} {3}") % 1234.5 % L"x" % std::wstring(L"\u20ac")).str(de),
              L"1.234,5 \u00fcber    x \u20ac");
    EXPECT_EQ((hl::wformat(L"{1,cur=iso}") % 2.5).str(de), L"2,50 EUR");
    EXPECT_EQ((hl::wformat(L"{1") % 1).str(de), L"{1");
}

} // namespace
