/*
 * Drives the standard-library backend through its public interface: set options, install one
 * category and character type onto a base locale, then look at the facet that results. The tests
 * cover names the system accepts, a name it rejects, requests the backend does not serve, and the
 * life of the options themselves. Where a test depends on a system locale, that name goes through
 * HALYX_REQUIRE_LOCALE before a backend is built. Expected values come from the platform's own
 * named locale, from the classic locale, or from literal bytes.
 */
#include "backend_std/std_backend.hpp"
#include "backend_std/case_primitives.hpp"
#include "backend_std/utf8_punct_from_wide.hpp"
#include "facets/case_codecs.hpp"
#include "facets/case_tables.hpp"
#include "test_locales.hpp"

#include <halyx/locale/conversion.hpp>
#include <halyx/locale/date_time_facet.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/message.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace hl = halyx::locale;
namespace is = halyx::locale::impl_std;

namespace {

// Both the base to install onto and the reference for "nothing changed", which tests check by
// comparing locales or facet addresses with it.
const std::locale classic = std::locale::classic();

// Takes ownership of the new backend. An unusable name is not reported here; it shows only in what
// a later install returns.
std::unique_ptr<hl::localization_backend> backend_for(const std::string& name)
{
    std::unique_ptr<hl::localization_backend> b(is::create_localization_backend());
    b->set_option("locale", name);
    return b;
}

std::string upper(const std::locale& l, const std::string& s)
{
    return std::use_facet<hl::converter<char>>(l).convert(hl::converter_base::to_upper_case, s.data(),
                                                          s.data() + s.size());
}

// The caller owns the calendar that the facet creates. Days count from 1 for Sunday, so en_US
// gives 1 and de_DE gives 2.
int first_day_of_week(const std::locale& l)
{
    std::unique_ptr<hl::abstract_calendar> cal(std::use_facet<hl::calendar_facet>(l).create_calendar());
    return cal->get_value(hl::period::marks::mark_first_day_of_week, hl::abstract_calendar::value_current);
}

// Formatting and parsing share the punctuation they install; a base that
// carries another locale's punctuation still gets this name's.
TEST(std_backend, punctuation_follows_the_name_not_the_base)
{
    for (const char* name : {"en_US.UTF-8", "en_US.ISO-8859-1", "de_DE.UTF-8", "de_DE.ISO-8859-1"}) {
        HALYX_REQUIRE_LOCALE(name);
    }
    const std::pair<const char*, const char*> cases[] = {{"en_US.UTF-8", "de_DE.UTF-8"},
                                                         {"en_US.ISO-8859-1", "de_DE.ISO-8859-1"},
                                                         {"de_DE.UTF-8", "en_US.ISO-8859-1"}};
    for (const auto& [first, second] : cases) {
        SCOPED_TRACE(std::string(first) + " then " + second);
        std::locale l = classic;
        // The second name is installed over a locale that already carries the first one's
        // punctuation for both categories and both character types, so anything left unreplaced
        // shows up below.
        for (const char* name : {first, second}) {
            auto b = backend_for(name);
            for (hl::category_mask cat : {hl::cat_formatting, hl::cat_parsing})
                for (hl::char_type_mask type : {hl::chars_narrow, hl::chars_wide})
                    l = b->install(l, cat, type);
        }
        const std::locale named(second);
        // In the third case the base brings the German ',' and the result must be the '.' of
        // en_US.
        EXPECT_EQ(std::use_facet<std::numpunct<char>>(l).decimal_point(),
                  std::use_facet<std::numpunct<char>>(named).decimal_point());
        EXPECT_EQ(std::use_facet<std::numpunct<wchar_t>>(l).decimal_point(),
                  std::use_facet<std::numpunct<wchar_t>>(named).decimal_point());
        using intl_punct = std::moneypunct<char, true>;
        EXPECT_EQ(std::use_facet<intl_punct>(l).curr_symbol(), std::use_facet<intl_punct>(named).curr_symbol());
        using national_punct = std::moneypunct<wchar_t, false>;
        EXPECT_EQ(std::use_facet<national_punct>(l).curr_symbol(),
                  std::use_facet<national_punct>(named).curr_symbol());
    }
}

TEST(std_backend, accepted_utf8_name_gets_wide_assisted_facets)
{
    HALYX_REQUIRE_LOCALE("en_US.UTF-8");
    auto b = backend_for("en_US.UTF-8");
    const std::locale cv = b->install(classic, hl::cat_convert, hl::chars_narrow);
    using std_utf8 = hl::facets::case_converter<hl::facets::utf8_text, hl::facets::ascii_cached<is::wide_case>>;
    // The cast pins down which implementation was chosen; use_facet alone would accept whatever
    // converter is installed.
    EXPECT_NE(dynamic_cast<const std_utf8*>(&std::use_facet<hl::converter<char>>(cv)), nullptr);
    // In UTF-8 the capital differs from é in its second byte, A9 against 89, so a conversion that
    // touches only ASCII would leave it unchanged.
    EXPECT_EQ(upper(cv, "\xC3\xA9t\xC3\xA9"), "\xC3\x89T\xC3\x89");
    const std::locale f = b->install(classic, hl::cat_formatting, hl::chars_narrow);
    EXPECT_NE(dynamic_cast<const is::utf8_numpunct_from_wide*>(&std::use_facet<std::numpunct<char>>(f)), nullptr);
    const std::locale i = b->install(classic, hl::cat_information, 0);
    EXPECT_EQ(std::use_facet<hl::info>(i).name(), "en_US.UTF-8");
    EXPECT_EQ(first_day_of_week(b->install(classic, hl::cat_calendar, 0)), 1);
}

TEST(std_backend, rejected_name_falls_back_to_c_but_info_and_catalogs_follow_it)
{
    auto b = backend_for("xx_YY.UTF-8");
    b->set_option("message_path", halyx_test::binary_path("backend_std/catalogs"));
    b->set_option("message_application", "std_test");
    // The factories get "C" and the byte-wise mode.
    const std::locale cv = b->install(classic, hl::cat_convert, hl::chars_narrow);
    EXPECT_EQ(upper(cv, "ab\xC3\xA9"), "AB\xC3\xA9");
    const std::locale f = b->install(classic, hl::cat_formatting, hl::chars_narrow);
    const auto& np = std::use_facet<std::numpunct<char>>(f);
    // Equal addresses mean the base's own facet object is still in place, not a copy that happens
    // to hold the same values.
    EXPECT_EQ(&np, &std::use_facet<std::numpunct<char>>(classic));
    EXPECT_EQ(np.decimal_point(), '.');
    EXPECT_EQ(np.grouping(), "");
    const std::locale co = b->install(classic, hl::cat_collation, hl::chars_narrow);
    const std::string a = "\xC3\xA4", z = "z";
    // "ä" starts with byte C3 and 'z' is 7A, so comparing bytes puts it after 'z', where German
    // rules would put it before.
    EXPECT_GT(std::use_facet<std::collate<char>>(co).compare(a.data(), a.data() + 2, z.data(), z.data() + 1), 0);
    // The info facet describes the requested name.
    const std::locale i = b->install(classic, hl::cat_information, 0);
    const auto& inf = std::use_facet<hl::info>(i);
    EXPECT_EQ(inf.language(), "xx");
    EXPECT_EQ(inf.country(), "YY");
    EXPECT_EQ(inf.encoding(), "utf-8");
    EXPECT_TRUE(inf.utf8());
    EXPECT_EQ(inf.name(), "xx_YY.UTF-8");
    // The catalogs are searched for xx_YY.
    const std::locale m = b->install(classic, hl::cat_message, hl::chars_narrow);
    EXPECT_STREQ(std::use_facet<hl::message_format<char>>(m).get(0, nullptr, "hello"), "gr\xC3\xBC\xC3\x9F dich");
    const std::locale w = b->install(classic, hl::cat_message, hl::chars_wide);
    EXPECT_STREQ(std::use_facet<hl::message_format<wchar_t>>(w).get(0, nullptr, L"hello"), L"gr\u00FC\u00DF dich");
}

TEST(std_backend, unsupported_requests_return_the_base)
{
    auto b = backend_for("C");
    struct row {
        hl::category_mask category;
        hl::char_type_mask type;
    };
    // The fourth row joins two categories that are each valid alone: install serves one category
    // per call.
    for (const row& r : {row{hl::cat_message, hl::chars_utf16}, row{hl::cat_message, hl::chars_utf32},
                         row{hl::cat_boundary, hl::chars_narrow}, row{hl::cat_convert | hl::cat_collation, hl::chars_narrow},
                         row{0, hl::chars_narrow}, row{hl::cat_codepage, hl::chars_utf32}}) {
        SCOPED_TRACE(::testing::Message() << r.category << " " << r.type);
        // A locale that gained a facet through the constructor loses its name and no longer equals
        // its source, so equality shows that nothing was added.
        EXPECT_TRUE(b->install(classic, r.category, r.type) == classic);
    }
}

TEST(std_backend, options_are_cloned_and_cleared)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    auto b = backend_for("de_DE.UTF-8");
    (void)b->install(classic, hl::cat_information, 0);  // prepared before the copy
    // The copy is taken after an install and before the option changes, so it must keep de_DE
    // while the original moves on to en_US.
    std::unique_ptr<hl::localization_backend> copy(b->clone());
    b->set_option("locale", "en_US.UTF-8");
    b->set_option("unknown", "x");
    EXPECT_EQ(std::use_facet<hl::info>(copy->install(classic, hl::cat_information, 0)).name(), "de_DE.UTF-8");
    EXPECT_EQ(first_day_of_week(copy->install(classic, hl::cat_calendar, 0)), 2);
    // A changed option is seen at the next install.
    EXPECT_EQ(std::use_facet<hl::info>(b->install(classic, hl::cat_information, 0)).name(), "en_US.UTF-8");

    // Without a name the environment decides.
    const char* saved = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the text getenv points to. Afterwards the pointer
    // serves only to tell an unset variable from an empty one.
    const std::string saved_value = saved ? saved : "";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    b->clear_options();
    const std::locale cv = b->install(classic, hl::cat_convert, hl::chars_narrow);
    // Results are kept in variables and compared after LC_ALL is put back, so the checks run in
    // the restored environment.
    const std::string info_name = std::use_facet<hl::info>(b->install(classic, hl::cat_information, 0)).name();
    if (saved)
        setenv("LC_ALL", saved_value.c_str(), 1);
    else
        unsetenv("LC_ALL");
    EXPECT_EQ(info_name, "de_DE.UTF-8");
    EXPECT_EQ(upper(cv, "\xC3\xA4"), "\xC3\x84");
}

} // namespace
