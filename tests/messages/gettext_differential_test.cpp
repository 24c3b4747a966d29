// The facet against the C library's own gettext, on the same compiled
// catalogs and ids. Every answer agrees except where the facet defines a
// different one; those cases are listed below with their reasons.
#include "catalog_paths.hpp"

#include "messages/file_handle.hpp"
#include "messages/mo_file.hpp"
#include "messages/plural.hpp"
#include "test_locales.hpp"

#include <halyx/locale/gnu_gettext.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <libintl.h>
#include <locale>
#include <ostream>
#include <string>
#include <vector>

// The C library's gettext keeps some of its own allocations until exit: not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:__argz_add_sep\n";
}

namespace hl = halyx::locale;
using hl::gnu_gettext::messages_info;

namespace {

struct setup {
    const char* locale;   // the process locale glibc translates for
    const char* language; // the catalog language, through LANGUAGE
    const char* layout;
    const char* domain;      // catalog file name
    const char* keys;        // the facet's key encoding: the catalog's own, as glibc uses raw bytes
    const char* encoding;    // the locale's encoding, for the facet
    bool converted;          // whether the facet converts the catalog rather than using it in place
};

void PrintTo(const setup& s, std::ostream* os)
{
    *os << s.locale << " " << s.language << " " << s.layout << "/" << s.domain;
}

struct entry {
    std::string context; // empty with has_context false: none
    bool has_context;
    std::string id;
    bool plural;
    std::size_t forms = 0; // translated forms, empty ones at the end not counted
};

struct catalog_contents {
    std::vector<entry> entries;
    std::string plural_rule; // the header's plural= expression
};

// Every key stored in the catalog, plus ids it lacks.
catalog_contents contents_of(const std::string& path)
{
    const hl::gnu_gettext::file_handle f = hl::gnu_gettext::file_handle::open_for_reading(path.c_str());
    if (!f)
        throw std::runtime_error("cannot open " + path);
    const hl::gnu_gettext::mo_file mo(f.get());
    catalog_contents result;
    std::vector<entry>& entries = result.entries;
    for (int i = 0; i < static_cast<int>(mo.entry_count()); ++i) {
        const std::string key = mo.key_at(i);
        const auto value = mo.value(i);
        const std::string text(value.first, value.second);
        if (i == 0 && key.empty()) {
            const std::size_t at = text.find("plural=");
            if (at != std::string::npos)
                result.plural_rule = text.substr(at + 7, text.find_first_of(";\n", at) - at - 7);
        }
        const bool plural = text.find('\0') != std::string::npos;
        std::size_t forms = 0, start = 0;
        for (std::size_t k = 1; start <= text.size(); ++k) {
            const std::size_t nul = std::min(text.find('\0', start), text.size());
            if (nul > start)
                forms = k;
            start = nul + 1;
        }
        const std::size_t eot = key.find('\4');
        if (eot == std::string::npos)
            entries.push_back({"", false, key, plural, forms});
        else
            entries.push_back({key.substr(0, eot), true, key.substr(eot + 1), plural, forms});
    }
    entries.push_back({"", false, "absent id", false});
    entries.push_back({"", false, "Hello ", false});
    entries.push_back({"nope", true, "Hello", false});
    entries.push_back({"", false, "%d files", true});
    entries.push_back({"absent", true, "%d file", true});
    return result;
}

std::string show(const char* p) { return p ? "\"" + std::string(p) + "\"" : "<null>"; }

// The answers that differ by definition, each with its reason.
//  1. A plural form the rule picks beyond the forms translated (missing, or
//     empty at the end): the facet answers null so that the caller shows its
//     own text; the C library returns the empty form, or the first form when
//     the rule picks one beyond nplurals.
bool missing_form(const char* ours, const entry& e, int form)
{
    return ours == nullptr && form >= 0 && static_cast<std::size_t>(form) >= e.forms;
}
//  2. In a converted catalog the empty context is no context: the entry with
//     the empty context and the one without merge, the later in the catalog
//     (the one without: "\4" sorts first) wins. The C library keeps both.
bool merged_empty_context(const entry& e, bool converted, const char* ours, const char* without_context)
{
    return converted && e.has_context && e.context.empty() && ours != nullptr && without_context != nullptr &&
           std::strcmp(ours, without_context) == 0;
}

class gettext_differential : public ::testing::TestWithParam<setup> {};

TEST_P(gettext_differential, every_lookup_agrees)
{
    const setup& s = GetParam();
    HALYX_REQUIRE_LOCALE(s.locale);
    // Passing through "C" drops what the C library cached for an earlier case.
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, s.locale), nullptr);
    ::setenv("LANGUAGE", s.language, 1);
    const std::string dir = halyx_test::catalogs_dir() + "/" + s.layout;
    ASSERT_NE(bindtextdomain(s.domain, dir.c_str()), nullptr);

    messages_info info;
    info.locale_language = s.language;
    info.locale_encoding = s.encoding;
    info.domain_list.emplace_back(std::string(s.domain) + "/" + s.keys);
    info.search_paths.push_back(dir);
    const std::locale l(std::locale::classic(), hl::gnu_gettext::create_messages_facet<char>(info));
    const auto& facet = std::use_facet<hl::message_format<char>>(l);

    const catalog_contents catalog = contents_of(halyx_test::catalog_path(s.layout, s.language, s.domain));
    const std::vector<entry>& entries = catalog.entries;
    const hl::gnu_gettext::lambda::plural_ptr rule = hl::gnu_gettext::lambda::compile(catalog.plural_rule.c_str());
    auto form_for = [&](int n) { return rule ? (*rule)(n) : (n == 1 ? 0 : 1); };
    ASSERT_GT(entries.size(), 5u);
    int differences = 0;
    for (const entry& e : entries) {
        const std::string key = e.has_context ? e.context + "\4" + e.id : e.id;
        const char* context = e.has_context ? e.context.c_str() : nullptr;
        SCOPED_TRACE("key \"" + key + "\"");

        const char* theirs = dcgettext(s.domain, key.c_str(), LC_MESSAGES);
        const char* ours = facet.get(0, context, e.id.c_str());
        if (theirs == key.c_str())
            EXPECT_EQ(ours, nullptr) << show(ours);
        else if (merged_empty_context(e, s.converted, ours, facet.get(0, nullptr, e.id.c_str())))
            ++differences;
        else
            EXPECT_EQ(show(ours), show(theirs));

        if (!e.plural)
            continue;
        static const char plural_id[] = "<plural>";
        for (unsigned long n : {0ul, 1ul, 2ul, 3ul, 4ul, 5ul, 7ul, 10ul, 11ul, 12ul, 14ul, 21ul, 22ul, 25ul, 99ul,
                                100ul, 101ul, 102ul, 103ul, 111ul, 1000ul}) {
            const char* t = dcngettext(s.domain, key.c_str(), plural_id, n, LC_MESSAGES);
            const char* o = facet.get(0, context, e.id.c_str(), static_cast<int>(n));
            const bool found = t != key.c_str() && t != plural_id;
            if (!found) {
                EXPECT_EQ(o, nullptr) << "n = " << n << ": " << show(o);
            } else if (missing_form(o, e, form_for(static_cast<int>(n)))) {
                ++differences;
            } else {
                EXPECT_EQ(show(o), show(t)) << "n = " << n;
            }
        }
    }
    RecordProperty("accepted_differences", differences);
}

INSTANTIATE_TEST_SUITE_P(catalogs, gettext_differential, ::testing::Values(
    setup{"de_DE.UTF-8", "de", "le", "simple", "UTF-8", "UTF-8", false},
    setup{"de_DE.UTF-8", "de", "be", "simple", "UTF-8", "UTF-8", false},
    setup{"de_DE.UTF-8", "de", "nohash", "simple", "UTF-8", "UTF-8", true},
    setup{"de_DE.ISO-8859-1", "de", "le", "simple", "UTF-8", "ISO-8859-1", true},
    setup{"de_DE.UTF-8", "de", "le", "latin1", "ISO-8859-1", "UTF-8", true},
    setup{"de_DE.ISO-8859-1", "de", "le", "latin1", "ISO-8859-1", "ISO-8859-1", false},
    setup{"de_DE.UTF-8", "ru", "le", "simple", "UTF-8", "UTF-8", false},
    setup{"de_DE.UTF-8", "ar", "le", "simple", "UTF-8", "UTF-8", false},
    setup{"de_DE.UTF-8", "ja", "le", "simple", "UTF-8", "UTF-8", false},
    // System-dependent strings, expanded for this platform by both sides.
    setup{"de_DE.UTF-8", "de", "le", "sysdep", "UTF-8", "UTF-8", false},
    setup{"de_DE.UTF-8", "de", "be", "sysdep", "UTF-8", "UTF-8", false},
    setup{"de_DE.ISO-8859-1", "de", "le", "sysdep", "UTF-8", "ISO-8859-1", true},
    // Characters the locale's code set lacks: transliterated, or '?'.
    setup{"de_DE.ISO-8859-1", "de", "le", "beyond", "UTF-8", "ISO-8859-1", true},
    setup{"de_DE@euro", "de", "le", "beyond", "UTF-8", "ISO-8859-15", true},
    setup{"ru_RU.KOI8-R", "de", "le", "beyond", "UTF-8", "KOI8-R", true},
    setup{"ja_JP.EUC-JP", "de", "le", "beyond", "UTF-8", "EUC-JP", true},
    setup{"zh_CN.GBK", "de", "le", "beyond", "UTF-8", "GBK", true}));

} // namespace
