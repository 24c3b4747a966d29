// The facet against the C library's own gettext, on the same compiled
// catalogs and ids, searched the same way (a country's catalog over its
// language's, a LANGUAGE list). Every answer agrees: the facet keeps no
// intended difference.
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
    const char* language; // the catalog language, through LANGUAGE: one language, or a list for both sides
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
};

// Every key stored in the catalogs, plus ids they lack.
catalog_contents contents_of(const std::vector<std::string>& paths)
{
    catalog_contents result;
    for (const std::string& path : paths) {
        const hl::gnu_gettext::file_handle f = hl::gnu_gettext::file_handle::open_for_reading(path.c_str());
        if (!f)
            continue;
        const hl::gnu_gettext::mo_file mo(f.get());
        std::vector<entry>& entries = result.entries;
        for (int i = 0; i < static_cast<int>(mo.entry_count()); ++i) {
            const std::string key = mo.key_at(i);
            const auto value = mo.value(i);
            const std::string text(value.first, value.second);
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
    }
    std::vector<entry>& entries = result.entries;
    entries.push_back({"", false, "absent id", false});
    entries.push_back({"", false, "Hello ", false});
    entries.push_back({"nope", true, "Hello", false});
    entries.push_back({"", false, "%d files", true});
    entries.push_back({"absent", true, "%d file", true});
    return result;
}

std::string show(const char* p) { return p ? "\"" + std::string(p) + "\"" : "<null>"; }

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

    // A list (or a name with a country) goes to the facet as LANGUAGE does.
    std::vector<std::string> languages;
    for (std::string rest = s.language; !rest.empty();) {
        const std::size_t colon = rest.find(':');
        languages.push_back(rest.substr(0, colon));
        rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    }
    messages_info info;
    if (languages.size() == 1 && languages[0].find('_') == std::string::npos)
        info.locale_language = s.language;
    else
        info.languages = languages;
    info.locale_encoding = s.encoding;
    info.domain_list.emplace_back(std::string(s.domain) + "/" + s.keys);
    info.search_paths.push_back(dir);
    const std::locale l(std::locale::classic(), hl::gnu_gettext::create_messages_facet<char>(info));
    const auto& facet = std::use_facet<hl::message_format<char>>(l);

    std::vector<std::string> paths;
    for (const std::string& l : languages) {
        paths.push_back(halyx_test::catalog_path(s.layout, l, s.domain));
        paths.push_back(halyx_test::catalog_path(s.layout, l.substr(0, l.find('_')), s.domain));
    }
    const catalog_contents catalog = contents_of(paths);
    const std::vector<entry>& entries = catalog.entries;
    ASSERT_GT(entries.size(), 5u);
    for (const entry& e : entries) {
        const std::string key = e.has_context ? e.context + "\4" + e.id : e.id;
        const char* context = e.has_context ? e.context.c_str() : nullptr;
        SCOPED_TRACE("key \"" + key + "\"");

        const char* theirs = dcgettext(s.domain, key.c_str(), LC_MESSAGES);
        const char* ours = facet.get(0, context, e.id.c_str());
        if (theirs == key.c_str())
            EXPECT_EQ(ours, nullptr) << show(ours);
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
            if (!found)
                EXPECT_EQ(o, nullptr) << "n = " << n << ": " << show(o);
            else
                EXPECT_EQ(show(o), show(t)) << "n = " << n;
        }
    }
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
    setup{"zh_CN.GBK", "de", "le", "beyond", "UTF-8", "GBK", true},
    // Per message: the country's catalog, then the language's.
    setup{"de_DE.UTF-8", "de_AT", "fallback", "fb", "UTF-8", "UTF-8", false},
    setup{"de_DE.ISO-8859-1", "de_AT", "fallback", "fb", "UTF-8", "ISO-8859-1", true},
    // A LANGUAGE list: each language in turn, per message.
    setup{"de_DE.UTF-8", "fr:de", "fallback", "fb", "UTF-8", "UTF-8", false},
    setup{"de_DE.UTF-8", "fr:de_AT", "fallback", "fb", "UTF-8", "UTF-8", false}));

} // namespace
