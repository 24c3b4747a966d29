// A stream's width counts characters, not bytes, in every display mode and
// in format strings, whatever the code set: narrow output, decoded, is as
// many characters long as wide output, with the fill on the same side.
#include "contract_backends.hpp"
#include "test_locales.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/format.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/manipulators.hpp>

#include <iomanip>
#include <sstream>

namespace {

namespace hl = halyx::locale;
namespace as = hl::as;
using halyx_contract::backend_test;

// Locales whose texts hold characters of several bytes: UTF-8 with U+202F and
// Arabic separators, EUC-JP (the yen sign, month names), GBK and GB18030.
const char* const multibyte_locales[] = {"fr_FR.UTF-8", "ps_AF.UTF-8",  "ja_JP.UTF-8",   "ja_JP.EUC-JP",
                                         "zh_CN.GBK",   "zh_CN.GB18030", "ru_RU.UTF-8"};

// A display mode as a manipulator function, with a value that suits it; name only labels failures.
struct mode_case {
    const char* name;
    std::ios_base& (*mode)(std::ios_base&);
    double value;
};

const mode_case modes[] = {
    {"number", as::number, 1234567.5},  {"currency", as::currency, 1234567.5}, {"iso currency", as::currency_iso, 12.5},
    {"percent", as::percent, 0.25},     {"spellout", as::spellout, 42},       {"ordinal", as::ordinal, 3},
    {"date", as::date, 1797780645},     {"time", as::time, 1797780645},       {"datetime", as::datetime, 1797780645},
};

// Writes one value 40 characters wide with '*' as fill, for either character type. A null pattern
// leaves the mode of m in force; otherwise the strftime pattern is set after the mode and decides
// the output.
template<typename CharType>
std::basic_string<CharType> padded(const std::locale& loc, const mode_case& m, std::ios_base::fmtflags adjust,
                                   const CharType* pattern)
{
    std::basic_ostringstream<CharType> out;
    out.imbue(loc);
    out << as::gmt;
    // The ISO manipulator is sent to a stream already in currency mode, so the value is written as
    // money.
    if (m.mode == as::currency_iso)
        out << as::currency;
    out << m.mode;
    if (pattern != nullptr)
        out << as::ftime(pattern);
    out.setf(adjust, std::ios_base::adjustfield);
    // A stream's width is reset by the output that uses it, so it is set right before the value.
    out << std::setfill(CharType('*')) << std::setw(40) << m.value;
    return out.str();
}

// Decodes narrow output with the encoding that the locale's own info facet reports. Where wchar_t
// has 32 bits, one element is one code point, so size() counts characters whatever the code set.
std::wstring as_utf32(const std::string& narrow, const std::locale& loc)
{
    const std::string encoding = std::use_facet<hl::info>(loc).encoding();
    return hl::conv::to_utf<wchar_t>(narrow, encoding, hl::conv::stop_on_invalid);
}

class contract_widths : public backend_test {};

TEST_P(contract_widths, count_characters_in_every_mode)
{
    for (const char* name : multibyte_locales) {
        HALYX_REQUIRE_LOCALE(name);
        const std::locale loc = make(name);
        for (const mode_case& m : modes) {
            for (const auto adjust : {std::ios_base::left, std::ios_base::right}) {
                SCOPED_TRACE(std::string(name) + " " + m.name + (adjust == std::ios_base::left ? " left" : " right"));
                // Left adjustment puts the fill after the text, so the last of the 40 characters,
                // index 39, must be '*'; right adjustment puts it first, at index 0. This holds
                // only while each text is shorter than 40 characters.
                const std::size_t fill_at = adjust == std::ios_base::left ? 39 : 0;
                const std::wstring wide = padded<wchar_t>(loc, m, adjust, nullptr);
                // Fatal on purpose: the next line reads index 39, which a shorter string wouldn't
                // have.
                ASSERT_EQ(wide.size(), 40u);
                EXPECT_EQ(wide[fill_at], L'*');
                const std::wstring narrow = as_utf32(padded<char>(loc, m, adjust, nullptr), loc);
                ASSERT_EQ(narrow.size(), 40u);
                EXPECT_EQ(narrow[fill_at], L'*');
            }
        }
        // A strftime pattern: month names and the locale's date text.
        const mode_case pattern{"ftime", as::number, 1797780645};
        EXPECT_EQ(padded<wchar_t>(loc, pattern, std::ios_base::right, L"%B %x").size(), 40u) << name;
        EXPECT_EQ(as_utf32(padded<char>(loc, pattern, std::ios_base::right, "%B %x"), loc).size(), 40u) << name;
    }
}

TEST_P(contract_widths, count_characters_in_format_strings)
{
    for (const char* name : multibyte_locales) {
        HALYX_REQUIRE_LOCALE(name);
        const std::locale loc = make(name);
        const std::string encoding = std::use_facet<hl::info>(loc).encoding();
        // Three characters that take 2 + 3 + 3 = 8 bytes in UTF-8. With w=8, code that counted
        // bytes would add no fill, while counting characters adds five.
        const std::wstring text = L"\u00e4\u65e5\u672c";
        // A code set may lack one of these characters, and skip_invalid then drops it. The wide
        // argument below is therefore decoded from narrow_text and not taken from text, so both
        // sides hold the same characters.
        const std::string narrow_text = hl::conv::from_utf(text, encoding, hl::conv::skip_invalid);
        for (const char* format : {"[{1,w=8}]", "[{1,w=8,<}]", "[{1,w=8,>}]", "[{1,w=8,num}]"}) {
            SCOPED_TRACE(std::string(name) + " " + format);
            std::ostringstream narrow;
            narrow.imbue(loc);
            narrow << hl::format(format) % narrow_text % 1234567.5;
            std::wostringstream wide;
            wide.imbue(loc);
            wide << hl::wformat(hl::conv::to_utf<wchar_t>(format, "UTF-8")) %
                        hl::conv::to_utf<wchar_t>(narrow_text, encoding) % 1234567.5;
            // Comparing the whole strings, brackets included, checks the number of fill characters
            // and their side at once.
            EXPECT_EQ(as_utf32(narrow.str(), loc), wide.str());
        }
    }
}

HALYX_CONTRACT_SUITE(contract_widths);

} // namespace
