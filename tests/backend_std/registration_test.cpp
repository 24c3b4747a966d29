/*
 * Checks how the built-in backends are registered and chosen, and that posix and std give the same
 * results. Small predicates recognise the std backend by the dynamic type of a facet in a
 * generated locale, and the selection tests use them to see which backend served a category. The
 * last test runs one table of probes under each of the two backends and compares the answers with
 * fixed texts. Selections are made on a copy of the global manager, so they do not reach other
 * tests.
 */
#include "backend_std/case_primitives.hpp"
#include "backend_std/collate.hpp"
#include "backend_std/time_put_from_base.hpp"
#include "backend_std/utf8_punct_from_wide.hpp"
#include "facets/case_codecs.hpp"
#include "facets/case_tables.hpp"
#include "test_locales.hpp"

#include <halyx/locale/conversion.hpp>
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace hl = halyx::locale;
namespace is = halyx::locale::impl_std;

namespace {

// True only if both character types come from std, so a false result can also mean that just one
// of them does.
bool std_collation(const std::locale& l)
{
    return dynamic_cast<const is::keyed_collate<char>*>(&std::use_facet<std::collate<char>>(l)) != nullptr &&
           dynamic_cast<const is::keyed_collate<wchar_t>*>(&std::use_facet<std::collate<wchar_t>>(l)) != nullptr;
}

bool std_case_conversion(const std::locale& l)
{
    // The UTF-8 converter over the standard wide ctype: the tests ask in UTF-8 locales.
    using std_utf8 = hl::facets::case_converter<hl::facets::utf8_text, hl::facets::ascii_cached<is::wide_case>>;
    return dynamic_cast<const std_utf8*>(&std::use_facet<hl::converter<char>>(l)) != nullptr;
}

bool std_formatting(const std::locale& l)
{
    return dynamic_cast<const is::time_put_from_base<char>*>(&std::use_facet<std::time_put<char>>(l)) != nullptr;
}

// create_formatting puts the same class into a UTF-8 locale, so a true result alone does not show
// that parsing came from std.
bool std_parsing(const std::locale& l)
{
    return dynamic_cast<const is::utf8_numpunct_from_wide*>(&std::use_facet<std::numpunct<char>>(l)) != nullptr;
}

TEST(builtin_backends, posix_then_std_and_posix_serves_everything)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    // Order matters in this comparison: posix comes before std, and icu is last when the build has
    // it.
    std::vector<std::string> expected{"posix", "std"};
    if (HALYX_TEST_WITH_ICU)
        expected.push_back("icu");
    EXPECT_EQ(hl::localization_backend_manager::global().get_all_backends(), expected);
    hl::generator gen;
    const std::locale l = gen("de_DE.UTF-8");
    EXPECT_FALSE(std_collation(l));
    EXPECT_FALSE(std_case_conversion(l));
    EXPECT_FALSE(std_formatting(l));
    EXPECT_FALSE(std_parsing(l));
    EXPECT_EQ(std::use_facet<hl::info>(l).name(), "de_DE.UTF-8");
}

TEST(builtin_backends, std_selected_for_collation_only)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select("std", hl::cat_collation);
    hl::generator gen(m);
    const std::locale l = gen("de_DE.UTF-8");
    EXPECT_TRUE(std_collation(l));
    EXPECT_FALSE(std_case_conversion(l));
    EXPECT_FALSE(std_formatting(l));
    EXPECT_FALSE(std_parsing(l));
    // The process-wide registry is untouched.
    EXPECT_FALSE(std_collation(hl::generator()("de_DE.UTF-8")));

    m.select("std", hl::cat_formatting | hl::cat_convert);
    // The second selection is read through a new generator, built after the call; gen was made
    // from m before it.
    const std::locale f = hl::generator(m)("de_DE.UTF-8");
    EXPECT_TRUE(std_case_conversion(f));
    EXPECT_TRUE(std_formatting(f));
}

// What both backends must agree on.
struct agreement {
    const char* what;
    const char* locale;
    // Returning text lets sorting, conversion, output and input share one expected column.
    std::function<std::string(const std::locale&)> probe;
    std::string expected;
};

std::string sorted(const std::locale& l, std::vector<std::string> words)
{
    const auto& coll = std::use_facet<std::collate<char>>(l);
    // A compare result below zero gives std::sort its strict ordering. Words that compare equal
    // may land in either order, so a row should avoid them.
    std::sort(words.begin(), words.end(), [&](const std::string& a, const std::string& b) {
        return coll.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()) < 0;
    });
    std::string out;
    for (const auto& w : words)
        out += w + " ";
    return out;
}

std::string converted(const std::locale& l, hl::converter_base::conversion_type how, const std::string& s)
{
    return std::use_facet<hl::converter<char>>(l).convert(how, s.data(), s.data() + s.size());
}

// Despite the name, the result lists the code of each wide character in decimal, each followed by
// a space: U+00E4 and b become U+00C4 and B, hence "196 66 ".
std::string wide_upper_as_utf8(const std::locale& l, const std::wstring& s)
{
    const std::wstring w = std::use_facet<hl::converter<wchar_t>>(l).convert(hl::converter_base::to_upper_case,
                                                                              s.data(), s.data() + s.size());
    std::string out;
    for (wchar_t c : w)
        out += std::to_string(static_cast<unsigned long>(c)) + " ";
    return out;
}

template<typename T>
std::string written(const std::locale& l, std::uint64_t display, T value)
{
    std::ostringstream os;
    os.imbue(l);
    hl::ios_info::get(os).display_flags(display);
    hl::ios_info::get(os).time_zone("GMT");
    os << value;
    return os.str();
}

long long read_number(const std::locale& l, const std::string& text)
{
    std::istringstream is(text);
    is.imbue(l);
    hl::ios_info::get(is).display_flags(hl::display_number);
    // The stream state is not returned to the caller, so the start value is one that no row
    // expects.
    long long v = -1;
    is >> v;
    return v;
}

const std::vector<agreement>& agreements()
{
    // Built on the first call and shared afterwards. In the "upper" row the sharp s stays as it
    // is: its full upper case, SS, would be two letters, and both backends are expected to leave
    // it alone.
    static const std::vector<agreement> rows = {
        {"collation", "de_DE.UTF-8",
         [](const std::locale& l) {
             // Byte order would give Apfel, Zucker, birne, ober, then the two words that begin
             // with 0xC3. The expected order puts case and umlauts behind the base letters, so
             // ober precedes \xC3\x96l because b comes before l.
             return sorted(l, {"Zucker", "\xC3\xA4pfel", "ober", "Apfel", "\xC3\x96l", "birne"});
         },
         "Apfel \xC3\xA4pfel birne ober \xC3\x96l Zucker "},
        {"upper", "de_DE.UTF-8",
         [](const std::locale& l) { return converted(l, hl::converter_base::to_upper_case, "stra\xC3\x9F" "e \xC3\xA4\xC3\xB6"); },
         "STRA\xC3\x9F" "E \xC3\x84\xC3\x96"},
        {"lower", "de_DE.UTF-8",
         [](const std::locale& l) { return converted(l, hl::converter_base::to_lower_case, "\xC3\x84PFEL"); },
         "\xC3\xA4pfel"},
        {"wide upper", "de_DE.UTF-8", [](const std::locale& l) { return wide_upper_as_utf8(l, L"\u00E4b"); },
         "196 66 "},
        {"single-byte upper", "de_DE.ISO-8859-1",
         [](const std::locale& l) { return converted(l, hl::converter_base::to_upper_case, "\xE4" "b"); },
         "\xC4" "B"},
        {"number", "de_DE.UTF-8", [](const std::locale& l) { return written(l, hl::display_number, 1234567); },
         "1.234.567"},
        {"number, multi-byte separator", "fr_FR.UTF-8",
         [](const std::locale& l) { return written(l, hl::display_number, 1234567); },
         "1\u202f" "234\u202f" "567"},
        {"classic number", "de_DE.UTF-8", [](const std::locale& l) { return written(l, hl::display_classic, 1234.5); },
         "1234.5"},
        {"currency", "de_DE.UTF-8", [](const std::locale& l) { return written(l, hl::display_currency, 1234.5); },
         "1.234,50 \xE2\x82\xAC"},
        {"date", "de_DE.UTF-8", [](const std::locale& l) { return written(l, hl::display_date, 0); }, "01.01.1970"},
        {"parsed number", "de_DE.UTF-8",
         [](const std::locale& l) { return std::to_string(read_number(l, "1.234.567")); }, "1234567"},
    };
    return rows;
}

class both_backends : public ::testing::TestWithParam<const char*> {};

TEST_P(both_backends, agree)
{
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select(GetParam());
    hl::generator gen(m);
    for (const agreement& a : agreements()) {
        SCOPED_TRACE(std::string(a.what) + " in " + a.locale);
        HALYX_REQUIRE_LOCALE(a.locale);
        // Each backend is held to the same fixed text, so the two agree when both runs pass, and a
        // failure tells which one is off.
        EXPECT_EQ(a.probe(gen(a.locale)), a.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(builtin_backends, both_backends, ::testing::Values("posix", "std"));

} // namespace
