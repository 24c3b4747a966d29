/*
 * Tests message catalogs (MO files) as served through a locale facet, narrow and wide. A test
 * fills a messages_info, and building a catalog from it makes the facet, which finds and loads its
 * files at that moment; lookups by domain index, context, id and count then read the result.
 * Loaders and handlers must therefore be set before the catalog is built. Files come from the test
 * catalog directory, from bytes made in memory and handed over by a loader, or, in the last test,
 * from catalogs installed on the machine. Missing translations are null pointers, which the
 * helpers turn into "<null>" for comparison.
 */
#include "catalog_paths.hpp"
#include "mo_builder.hpp"

#include "messages/mo_message.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/gnu_gettext.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <locale>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace hl = halyx::locale;
using hl::gnu_gettext::messages_info;
using halyx_test::catalogs_dir;

namespace {

// Country, variant and paths may be empty; the tests rely on that for shorter locale names and for
// the case without search paths. The variant comes last, after the paths, so that most calls can
// leave it out.
messages_info info_for(const std::string& lang, const std::string& country, const std::string& encoding,
                       std::vector<std::string> domains, std::vector<std::string> paths,
                       const std::string& variant = "")
{
    messages_info info;
    info.locale_language = lang;
    info.locale_country = country;
    info.locale_variant = variant;
    info.locale_encoding = encoding;
    // The string goes through the domain constructor, which splits off the key encoding:
    // "simple/ISO-8859-1" becomes the name "simple" with ISO-8859-1 keys, and plain "simple" gets
    // UTF-8 keys. The position in the list is the domain index that get() takes.
    for (const std::string& d : domains)
        info.domain_list.emplace_back(d);
    info.search_paths = std::move(paths);
    return info;
}

// A locale owns the facet; the facet is reached through it.
template<typename CharType>
struct catalog {
    // The facet is installed on top of the classic locale, so nothing here depends on the locale
    // of the machine. Loading happens inside create_messages_facet, so an exception from a file
    // loader leaves through this constructor.
    explicit catalog(const messages_info& info)
        : locale(std::locale::classic(), hl::gnu_gettext::create_messages_facet<CharType>(info)),
          facet(std::use_facet<hl::message_format<CharType>>(locale))
    {
    }
    // Must stay declared before facet: members are initialised in declaration order, and the
    // reference is taken from this locale. The reference stays good as long as the locale lives.
    std::locale locale;
    const hl::message_format<CharType>& facet;
};

// Lets a missing translation be compared as text, since building a std::string from a null pointer
// is undefined. It also keeps a miss ("<null>") apart from an entry whose translation is empty
// ("").
std::string str(const char* p) { return p ? p : "<null>"; }
std::wstring str(const wchar_t* p) { return p ? p : L"<null>"; }

template<typename F>
std::string error_of(F f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<none>";
}

std::string layout(const char* name) { return catalogs_dir() + "/" + name; }

// The part after the first slash is taken as it stands: "a/b/c" gives the encoding "b/c", and
// blanks are kept on both sides. A trailing slash gives an empty encoding, not the UTF-8 default
// that a text without a slash gets.
TEST(messages_info, domain_splits_at_the_first_slash)
{
    struct {
        const char* text;
        const char* name;
        const char* encoding;
    } const cases[] = {
        {"app", "app", "UTF-8"},
        {"app/ISO-8859-1", "app", "ISO-8859-1"},
        {"app/", "app", ""},
        {"a/b/c", "a", "b/c"},
        {" app / latin1", " app ", " latin1"},
    };
    for (const auto& c : cases) {
        const messages_info::domain d(c.text);
        EXPECT_EQ(d.domain_name, c.name) << c.text;
        EXPECT_EQ(d.keys_encoding, c.encoding) << c.text;
    }
    const messages_info defaults;
    EXPECT_EQ(defaults.locale_language, "C");
    EXPECT_EQ(defaults.category_folder, "LC_MESSAGES");
}

// The loader records each name it is asked for and returns no bytes, which counts as "not found",
// so the search runs to its end and the whole order becomes visible.
TEST(mo_message, search_order_of_name_variants_and_paths)
{
    messages_info info = info_for("de", "DE", "ISO-8859-15", {"app", "other/latin1"}, {"/p1", "rel/p2"}, "euro");
    std::vector<std::string> tried;
    info.file_loader = [&](const std::string& name, const std::string& encoding) {
        EXPECT_EQ(encoding, "ISO-8859-15");
        tried.push_back(name);
        return std::vector<char>();
    };
    catalog<char> c(info);
    // Domains form the outer loop, then locale names from most to least specific, then paths: 2
    // domains x 4 names x 2 paths = 16 tries. The variant outranks the country, so de@euro comes
    // before de_DE. The key encoding of "other/latin1" is not part of the file name.
    const std::vector<std::string> expected = {
        "/p1/de_DE@euro/LC_MESSAGES/app.mo",      "rel/p2/de_DE@euro/LC_MESSAGES/app.mo",
        "/p1/de@euro/LC_MESSAGES/app.mo",         "rel/p2/de@euro/LC_MESSAGES/app.mo",
        "/p1/de_DE/LC_MESSAGES/app.mo",           "rel/p2/de_DE/LC_MESSAGES/app.mo",
        "/p1/de/LC_MESSAGES/app.mo",              "rel/p2/de/LC_MESSAGES/app.mo",
        "/p1/de_DE@euro/LC_MESSAGES/other.mo",    "rel/p2/de_DE@euro/LC_MESSAGES/other.mo",
        "/p1/de@euro/LC_MESSAGES/other.mo",       "rel/p2/de@euro/LC_MESSAGES/other.mo",
        "/p1/de_DE/LC_MESSAGES/other.mo",         "rel/p2/de_DE/LC_MESSAGES/other.mo",
        "/p1/de/LC_MESSAGES/other.mo",            "rel/p2/de/LC_MESSAGES/other.mo",
    };
    EXPECT_EQ(tried, expected);
    EXPECT_EQ(str(c.facet.get(0, nullptr, "where")), "<null>");

    // Only the language: one name per path, and the category folder as set.
    info = info_for("fr", "", "UTF-8", {"app"}, {"x"});
    info.category_folder = "LC_OTHER";
    // The names of the first catalog must go before the second is built, as both loaders write to
    // the same vector.
    tried.clear();
    info.file_loader = [&](const std::string& name, const std::string&) {
        tried.push_back(name);
        return std::vector<char>();
    };
    catalog<wchar_t> w(info);
    EXPECT_EQ(tried, std::vector<std::string>{"x/fr/LC_OTHER/app.mo"});
}

// The "where" entry of each test catalog names the directory it lies in, so the translation tells
// which file was loaded. For de_DE the name de_DE is tried in both paths before de is tried in
// either, hence "b/de_DE" although search_a has a de catalog.
TEST(mo_message, first_catalog_found_is_used)
{
    struct {
        const char* lang;
        const char* country;
        const char* variant;
        const char* found;
    } const cases[] = {
        {"de", "DE", "", "b/de_DE"},        // a more specific name in the second path wins
        {"de", "AT", "", "a/de"},
        {"fr", "", "", "a/fr"},             // the same name in both paths: the first path
        {"fr", "FR", "x", "b/fr_FR@x"},
        {"de", "DE", "euro", "a/de@euro"},
        {"it", "IT", "", "<null>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + "_" + c.country + "@" + c.variant);
        const messages_info info =
            info_for(c.lang, c.country, "UTF-8", {"search"}, {layout("search_a"), layout("search_b")}, c.variant);
        catalog<char> narrow(info);
        EXPECT_EQ(str(narrow.facet.get(0, nullptr, "where")), c.found);
        catalog<wchar_t> wide(info);
        // Copying char by char into a wide string is enough because the expected names are plain
        // ASCII.
        const std::string found = c.found;
        EXPECT_EQ(str(wide.facet.get(0, nullptr, L"where")), std::wstring(found.begin(), found.end()));
    }
}

TEST(mo_message, variant_with_a_slash_is_never_a_directory)
{
    // Unchecked, this variant would lead from search_a into search_b.
    const std::string escape = "euro/../../search_b/de_DE";
    const messages_info info = info_for("de", "", "UTF-8", {"search"}, {layout("search_a")}, escape);
    catalog<char> c(info);
    EXPECT_EQ(str(c.facet.get(0, nullptr, "where")), "a/de");

    messages_info loaded = info_for("de", "DE", "UTF-8", {"app"}, {"p"}, "../../../../srv/x");
    std::vector<std::string> tried;
    loaded.file_loader = [&](const std::string& name, const std::string&) {
        tried.push_back(name);
        return std::vector<char>();
    };
    catalog<char> l(loaded);
    // Of the four names a variant and a country normally give, the two with the variant are gone
    // and the other two keep their order.
    EXPECT_EQ(tried, (std::vector<std::string>{"p/de_DE/LC_MESSAGES/app.mo", "p/de/LC_MESSAGES/app.mo"}));
}

// With an empty path list the loader is not even asked. Both forms of get() answer null, yet the
// domain keeps its index, so callers can resolve domain names whether or not anything was loaded.
TEST(mo_message, without_search_paths_nothing_is_loaded)
{
    messages_info info = info_for("de", "DE", "UTF-8", {"simple"}, {});
    bool called = false;
    info.file_loader = [&](const std::string&, const std::string&) {
        called = true;
        return std::vector<char>();
    };
    catalog<char> c(info);
    EXPECT_FALSE(called);
    EXPECT_EQ(c.facet.get(0, nullptr, "Hello"), nullptr);
    EXPECT_EQ(c.facet.get(0, nullptr, "%d file", 2), nullptr);
    EXPECT_EQ(c.facet.domain("simple"), 0);
}

// A char catalog used in place or converted: the same answers. The empty
// context is a context of its own either way, as in GNU gettext.
struct use_case {
    // Becomes the last part of the test name, so it must be unique in the list and made of
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    const char* layout;
    const char* domain;
    const char* locale_encoding;
    // Null skips the "Hello" check, for catalogs tested only through their header and the empty
    // context.
    const char* hello; // in the locale's encoding
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const use_case& c, std::ostream* os) { *os << c.name; }

class mo_message_use : public ::testing::TestWithParam<use_case> {};

TEST_P(mo_message_use, in_place_or_converted)
{
    const use_case& u = GetParam();
    // The parameter may carry a key encoding, as in "latin1/ISO-8859-1", so it is split before the
    // name is compared below.
    const std::string domain_name = messages_info::domain(u.domain).domain_name;
    catalog<char> c(info_for("de", "DE", u.locale_encoding, {u.domain}, {layout(u.layout)}));
    // Null for the latin1 domain, which leaves out the empty-context check.
    const char* const close = domain_name == "latin1" ? nullptr : "Close";
    if (close) {
        // An empty context and a null one are different lookups: "" asks for the entry with the
        // empty context, null for the one without a context. The ASCII part of the translation is
        // searched for instead of comparing the whole, because the text before it differs in bytes
        // between locale encodings.
        const std::string empty_context = str(c.facet.get(0, "", close));
        EXPECT_NE(empty_context.find("(leerer Kontext)"), std::string::npos) << empty_context;
        EXPECT_EQ(str(c.facet.get(0, nullptr, close)).find("(leerer Kontext)"), std::string::npos);
    }
    if (u.hello) {
        EXPECT_EQ(str(c.facet.get(0, nullptr, "Hello")), u.hello);
    }
    // The header: found by its empty id.
    EXPECT_NE(str(c.facet.get(0, nullptr, "")).find("charset="), std::string::npos);
}

// The rows pair file layouts, key encodings and locale encodings. "utf8" and "iso88591" are there
// to show that other spellings name the same encodings. The latin1 rows expect one text in two
// forms: the u umlaut is C3 BC in UTF-8 and FC in ISO-8859-1.
INSTANTIATE_TEST_SUITE_P(catalogs, mo_message_use, ::testing::Values(
    use_case{"utf8_catalog_utf8_locale", "le", "simple", "UTF-8", "Hallo"},
    use_case{"big_endian", "be", "simple", "utf8", "Hallo"},
    use_case{"without_hash_table", "nohash", "simple", "UTF-8", "Hallo"},
    use_case{"latin1_locale", "le", "simple", "ISO-8859-1", "Hallo"},
    use_case{"keys_in_latin1_8bit_ids", "le", "simple/ISO-8859-1", "UTF-8", "Hallo"},
    use_case{"keys_in_latin1_7bit_ids", "le", "ascii/ISO-8859-1", "UTF-8", nullptr},
    use_case{"keys_in_latin1_latin1_locale", "le", "ascii/ISO-8859-1", "ISO-8859-1", nullptr},
    use_case{"latin1_catalog_utf8_locale", "le", "latin1", "UTF-8", "Gr\xc3\xbc\xc3\x9f Gott"},
    use_case{"latin1_catalog_latin1_locale", "le", "latin1/ISO-8859-1", "iso88591", "Gr\xfc\xdf Gott"}),
    [](const ::testing::TestParamInfo<use_case>& i) { return std::string(i.param.name); });

// One lookup with all encodings spelled out: the id is given in the key encoding of the domain,
// the answer is expected in the encoding of the locale, and neither has to match that of the file.
// A null context means a lookup without one.
struct text_case {
    const char* domain;
    const char* locale_encoding;
    const char* context;
    const char* id; // in the domain's key encoding
    const char* expected;
};

void PrintTo(const text_case& c, std::ostream* os)
{
    *os << c.domain << " in " << c.locale_encoding << ": " << (c.context ? c.context : "") << "/" << c.id;
}

class mo_message_text : public ::testing::TestWithParam<text_case> {};

TEST_P(mo_message_text, is_in_the_locale_encoding)
{
    const text_case& t = GetParam();
    catalog<char> c(info_for("de", "DE", t.locale_encoding, {t.domain}, {layout("le")}));
    EXPECT_EQ(str(c.facet.get(0, t.context, t.id)), t.expected);
}

// Literals are split, as in "\x9f" "e", because a hex escape swallows every hex digit that
// follows, and e and f are hex digits. The rows with UTF-8 bytes under "simple/ISO-8859-1" expect
// a miss: ids are matched in the declared key encoding and no other is tried.
INSTANTIATE_TEST_SUITE_P(encodings, mo_message_text, ::testing::Values(
    text_case{"simple", "UTF-8", "menu", "Open", "\xc3\x96" "ffnen"},
    text_case{"simple", "ISO-8859-1", "menu", "Open", "\xd6" "ffnen"},
    text_case{"simple", "ISO-8859-1", nullptr, "Gr\xc3\xb6\xc3\x9f" "e", "Size (ein Schl\xfcssel, der nicht 7-bit ist)"},
    text_case{"simple/ISO-8859-1", "UTF-8", nullptr, "Gr\xf6\xdf" "e", "Size (ein Schl\xc3\xbcssel, der nicht 7-bit ist)"},
    text_case{"simple/ISO-8859-1", "UTF-8", nullptr, "Gr\xc3\xb6\xc3\x9f" "e", "<null>"},
    text_case{"latin1", "UTF-8", nullptr, "Gr\xc3\xb6\xc3\x9f" "e", "Ma\xc3\x9f"},
    text_case{"latin1", "UTF-8", "menu", "Open", "\xc3\x96" "ffnen"},
    text_case{"latin1/ISO-8859-1", "UTF-8", nullptr, "Gr\xf6\xdf" "e", "Ma\xc3\x9f"},
    text_case{"latin1/latin1", "ISO-8859-1", nullptr, "Gr\xf6\xdf" "e", "Ma\xdf"},
    text_case{"latin1", "ISO-8859-1", nullptr, "Gr\xc3\xb6\xc3\x9f" "e", "Ma\xdf"}));

TEST(mo_message, wide_catalogs)
{
    // Three domains give the indices 0 to 2. A domain without a catalog for the language keeps its
    // index, so the ones around it do not shift. The same id under index 0 and index 1 gives
    // different texts, which shows that domains stay apart.
    catalog<wchar_t> c(info_for("de", "DE", "ISO-8859-1", {"simple", "latin1", "ru/KOI8-R"},
                                {layout("le"), layout("nohash")}));
    // The locale's narrow encoding and the key encoding play no part.
    EXPECT_EQ(str(c.facet.get(0, L"menu", L"Open")), L"\u00d6ffnen");
    EXPECT_EQ(str(c.facet.get(0, nullptr, L"Gr\u00f6\u00dfe")), L"Size (ein Schl\u00fcssel, der nicht 7-bit ist)");
    EXPECT_EQ(str(c.facet.get(0, L"", L"Close")), L"Schlie\u00dfen (leerer Kontext)");
    EXPECT_EQ(str(c.facet.get(0, nullptr, L"%d file", 2)), L"%d Dateien");
    EXPECT_EQ(str(c.facet.get(1, nullptr, L"Gr\u00f6\u00dfe")), L"Ma\u00df");
    EXPECT_EQ(str(c.facet.get(1, nullptr, L"%d file", 3)), L"%d Dateien (\u00e4)");
    EXPECT_EQ(c.facet.get(2, nullptr, L"Hello"), nullptr); // no ru catalog for de
    std::wstring buffer;
    const wchar_t* msg = L"Gr\u00f6\u00dfe";
    // EXPECT_EQ on two wchar_t pointers compares addresses, not text: convert() must hand back its
    // own argument and leave the buffer untouched, as wide text needs no conversion.
    EXPECT_EQ(c.facet.convert(msg, buffer), msg);
    EXPECT_TRUE(buffer.empty());
}

// The id is the singular text, which is the key of a plural entry, and n is the count from which
// the rule of the catalog picks a form.
struct plural_case {
    const char* lang;
    const char* context;
    const char* id;
    int n;
    const char* expected;
};

void PrintTo(const plural_case& c, std::ostream* os) { *os << c.lang << " " << c.id << " n=" << c.n; }

class mo_message_plural : public ::testing::TestWithParam<plural_case> {};

TEST_P(mo_message_plural, picks_the_form)
{
    const plural_case& p = GetParam();
    for (const char* where : {"le", "nohash"}) {
        SCOPED_TRACE(where);
        // The "le" layout as second path answers for a language that the first layout has no
        // catalog for, so the same rows run with both.
        catalog<char> c(info_for(p.lang, "", "UTF-8", {"simple"}, {layout(where), layout("le")}));
        EXPECT_EQ(str(c.facet.get(0, p.context, p.id, p.n)), p.expected);
    }
}

// The Russian rows probe the rule where it is easy to get wrong: 21 takes the same form as 1,
// while 11 takes a third form and 3 the second. The Arabic rows hit six different forms with 0, 1,
// 2, 7, 50 and 100. The context belongs to the key, so "%d message" without "mail" is a miss.
INSTANTIATE_TEST_SUITE_P(languages, mo_message_plural, ::testing::Values(
    plural_case{"de", nullptr, "%d file", 1, "%d Datei"},
    plural_case{"de", nullptr, "%d file", 0, "%d Dateien"},
    plural_case{"de", nullptr, "%d file", 2, "%d Dateien"},
    plural_case{"de", "mail", "%d message", 1, "%d Nachricht"},
    plural_case{"de", "mail", "%d message", 7, "%d Nachrichten"},
    plural_case{"de", nullptr, "%d message", 7, "<null>"},
    plural_case{"de", nullptr, "Hello", 1, "Hallo"},
    plural_case{"de", nullptr, "Hello", 2, "Hallo"}, // a form the entry lacks: the first
    plural_case{"de", nullptr, "%d files", 2, "<null>"}, // looked up by the singular id
    plural_case{"ja", nullptr, "%d file", 1, "%d 個のファイル"},
    plural_case{"ja", nullptr, "%d file", 100, "%d 個のファイル"},
    plural_case{"ru", nullptr, "%d file", 1, "%d файл"},
    plural_case{"ru", nullptr, "%d file", 3, "%d файла"},
    plural_case{"ru", nullptr, "%d file", 11, "%d файлов"},
    plural_case{"ru", nullptr, "%d file", 21, "%d файл"},
    plural_case{"ru", nullptr, "%d day", 2, "%d дня"},
    plural_case{"ru", nullptr, "%d day", 5, ""}, // an empty last form
    plural_case{"ar", nullptr, "%d file", 0, "لا ملفات"},
    plural_case{"ar", nullptr, "%d file", 1, "ملف واحد"},
    plural_case{"ar", nullptr, "%d file", 2, "ملفان"},
    plural_case{"ar", nullptr, "%d file", 7, "%d ملفات"},
    plural_case{"ar", nullptr, "%d file", 50, "%d ملفًا"},
    plural_case{"ar", nullptr, "%d file", 100, "%d ملف"}));

// Hand-made catalogs through the loader, in place (hash table) or converted.
std::vector<char> catalog_bytes(const std::string& header, std::uint32_t slots,
                                std::vector<std::pair<std::string, std::string>> entries)
{
    halyx_test::mo_builder b;
    // The header is the entry with the empty id, and its translation holds the charset and the
    // plural rule. It goes in first, as ids in an MO file are sorted and the empty one precedes
    // all others.
    b.entries.push_back({"", header});
    for (auto& e : entries)
        b.entries.push_back(std::move(e));
    // Zero slots builds a file without a hash table.
    b.hash_slots = slots;
    return b.build();
}

// Wraps bytes as the catalog of a made-up locale. The search has a single name to try,
// mem/xx/LC_MESSAGES/app.mo, and the loader ignores it and returns the bytes.
messages_info loaded(std::vector<char> bytes, const std::string& encoding = "UTF-8")
{
    messages_info info = info_for("xx", "", encoding, {"app"}, {"mem"});
    // The bytes are captured by value because the parameter ends with this call, while the loader
    // lives on in the returned info and in copies of it. Each load gets a fresh copy.
    info.file_loader = [bytes](const std::string&, const std::string&) { return bytes; };
    return info;
}

struct rule_case {
    const char* header;
    int n;
    const char* expected;
};

TEST(mo_message, plural_rule_of_the_header)
{
    // The length is needed to get past the embedded zero that separates plural forms: 3 + 1 + 5 =
    // 9 chars. Without it the string would end after "one".
    const std::string two_forms("one\0other", 9);
    const rule_case cases[] = {
        {"charset=UTF-8\n", 5, "other"}, // no rule: n == 1 ? 0 : 1
        {"charset=UTF-8\n", 1, "one"},
        {"charset=UTF-8\n", 0, "other"},
        {"charset=UTF-8\n", -4, "other"},
        {"charset=UTF-8\nPlural-Forms: nplurals=3; plural=2;\n", 1, "one"}, // a form the entry lacks
        {"charset=UTF-8\nPlural-Forms: nplurals=1; plural=1;\n", 1, "one"},  // a form beyond nplurals
        {"charset=UTF-8\nPlural-Forms: nplurals=3; plural=n%5;\n", 1, "other"},
        {"charset=UTF-8\nPlural-Forms: nplurals=3; plural=n%5;\n", 3, "one"},
        // unsigned long: 0 - 3 is far above 0, 3 - 5 too, and n^5 of 111 does not wrap at 32 bits.
        {"charset=UTF-8\nPlural-Forms: nplurals=2; plural=n - 2 - 1 > 0 ? 1 : 0;\n", 0, "other"},
        {"charset=UTF-8\nPlural-Forms: nplurals=2; plural=3-n > 1;\n", 5, "other"},
        {"charset=UTF-8\nPlural-Forms: nplurals=2; plural=n*n*n*n*n % 4 == 3;\n", 111, "other"},
        {"charset=UTF-8\nPlural-Forms: nplurals=2; plural=n/0;\n", 7, "one"},
        {"charset=UTF-8\nPlural-Forms: nplurals=2; plural=-1;\n", 5, "one"},
        {"charset=UTF-8\nPlural-Forms: nplurals=2; plural=n%2;\n", 3, "other"},
        {"charset=UTF-8\nPlural-Forms: nplurals=2; plural=n%2;\n", 4, "one"},
        {"charset=UTF-8\nPlural-Forms: nplurals=2; plural=n ==;\n", 1, "one"}, // does not compile
        {"charset=UTF-8\nPlural-Forms: nplurals=2; plural=n ==;\n", 2, "other"},
        {"Content-Type: text/plain; charset=UTF-8\r\nPlural-Forms: plural=(n>1)\r\n", 1, "one"},
        {"Content-Type: text/plain; charset=UTF-8\r\nPlural-Forms: plural=(n>1)\r\n", 2, "other"},
        {"Plural-Forms: plural=0\ncharset=utf8", 2, "one"},
    };
    // Two fallbacks are at work in the rows. A rule that yields an unusable form gives the first:
    // n%5 with n=3 yields 3, not below nplurals=3, so "one"; n/0 and the wrapped -1 end there too.
    // A rule that does not compile is replaced by the default, so "n ==" gives "one" for 1 and
    // "other" for 2. The last row tells a rule read without nplurals from the default, which would
    // answer "other" for 2.
    for (const rule_case& r : cases) {
        // Without and with a hash table, to cover both ways of lookup; the answer must not depend
        // on it.
        for (std::uint32_t slots : {0u, 5u}) {
            SCOPED_TRACE(std::string(r.header) + " n=" + std::to_string(r.n) + " slots=" + std::to_string(slots));
            catalog<char> c(loaded(catalog_bytes(r.header, slots, {{"file", two_forms}})));
            EXPECT_EQ(str(c.facet.get(0, nullptr, "file", r.n)), r.expected);
            catalog<wchar_t> w(loaded(catalog_bytes(r.header, slots, {{"file", two_forms}})));
            const std::string e = r.expected;
            EXPECT_EQ(str(w.facet.get(0, nullptr, L"file", r.n)), std::wstring(e.begin(), e.end()));
        }
    }
}

// A catalog the library cannot use is skipped with its reason; the facet is
// made and the domain is untranslated. One without a charset is served as
// it is, as GNU gettext serves it.
TEST(mo_message, unusable_catalogs_are_skipped_with_their_reason)
{
    const auto count_beyond_file = [] {
        halyx_test::mo_builder b;
        b.entries = {{"", "charset=UTF-8\n"}, {"a", "b"}};
        b.hash_slots = 5;
        std::vector<char> bytes = b.build();
        // The word at offset 8 of an MO file is its entry count. With 8 bytes to a table record,
        // 0x80000000 entries need 2^34 bytes, a product that wraps to 0 in 32-bit arithmetic, so
        // the bounds check has to be done in a wider type to catch it.
        b.put(bytes, 8, 0x80000000u);
        return bytes;
    };
    struct {
        const char* name;
        messages_info info;
        const char* problem; // null: used, "a" answers `a`
        // The expected translation of "a", null for a miss. A catalog can be accepted and still
        // miss, as the one with no entries does.
        const char* a;
    } cases[] = {
        {"header without charset", info_for("de", "", "UTF-8", {"nocharset"}, {layout("le")}), nullptr, nullptr},
        {"empty charset", loaded(catalog_bytes("Plural-Forms: plural=0;\ncharset=\n", 5, {{"a", "b"}})), nullptr, "b"},
        {"template charset", loaded(catalog_bytes("charset=CHARSET\n", 5, {{"a", "b\xe4"}}), "ISO-8859-1"), nullptr,
         "b\xe4"},
        {"no entries", loaded(halyx_test::mo_builder{}.build()), nullptr, nullptr},
        {"too short", loaded({'\xde', '\x12', '\x04'}), "Invalid file format (not an MO catalog (no magic number))",
         nullptr},
        {"unknown charset", loaded(catalog_bytes("charset=NO-SUCH-CHARSET\n", 5, {{"a", "b"}})),
         "charset NO-SUCH-CHARSET is not supported", nullptr},
        {"charset that is not ASCII", loaded(catalog_bytes("charset=UTF-16\n", 5, {{"a", "b"}})),
         "charset UTF-16 does not keep ASCII text as it is", nullptr},
        {"entry count beyond the file", loaded(count_beyond_file()),
         "Bad mo-file format (key table beyond the end of the file)", nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        // Problems are reported while a facet is being made, so the handler must be in place
        // before the two catalogs below. It is stored in the case itself, which is why the array
        // is not const.
        c.info.problem_handler = [&](const std::string& file, const std::string& problem) {
            problems.push_back(file + ": " + problem);
        };
        catalog<char> narrow(c.info);
        catalog<wchar_t> wide(c.info);
        if (c.problem == nullptr) {
            // GoogleTest evaluates the streamed part only on failure, so front() is not called on
            // an empty vector.
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            // An ASSERT, because problems[0] is read next. The message must name the full path of
            // the file, built from the same parts the search uses.
            ASSERT_EQ(problems.size(), 2u); // once per facet
            EXPECT_EQ(problems[0], c.info.search_paths[0] + "/" + c.info.locale_language + "/LC_MESSAGES/" +
                                       c.info.domain_list[0].domain_name + ".mo: " + c.problem);
        }
        EXPECT_EQ(str(narrow.facet.get(0, nullptr, "a")), c.a ? c.a : "<null>");
    }
    // The fpdoc case: no charset, the German text of a UTF-8 catalog.
    catalog<char> fpdoc(info_for("de", "", "UTF-8", {"nocharset"}, {layout("le")}));
    EXPECT_EQ(str(fpdoc.facet.get(0, nullptr, "Definition entry after definition term is missing")),
              "Definitionseintrag nach Definitionsterm fehlt");
    catalog<wchar_t> wide_fpdoc(info_for("de", "", "UTF-8", {"nocharset"}, {layout("le")}));
    EXPECT_EQ(str(wide_fpdoc.facet.get(0, nullptr, L"Size")), L"Gr\u00f6\u00dfe");
    // Unknown in the locale's encoding too: still skipped, the same verdict in every locale.
    catalog<char> unknown(loaded(catalog_bytes("charset=NO-SUCH-CHARSET\n", 5, {{"a", "b"}}), "no_such_charset"));
    EXPECT_EQ(unknown.facet.get(0, nullptr, "a"), nullptr);

    // An exception from the loader itself is not treated like a bad catalog: it is not skipped or
    // sent to a handler but reaches whoever creates the facet.
    messages_info throwing = info_for("de", "", "UTF-8", {"app"}, {"p"});
    throwing.file_loader = [](const std::string&, const std::string&) -> std::vector<char> {
        throw std::logic_error("loader failed");
    };
    EXPECT_EQ(error_of([&] { catalog<char> x(throwing); }), "loader failed");
}

// A damaged or unconvertible entry answers as missing, in place and
// converted, narrow and wide; the other entries answer. Nothing throws.
TEST(mo_message, damaged_entries_answer_as_missing)
{
    halyx_test::mo_builder b;
    // Positions matter below: the header is 0, "bad utf8" is 1, "one" is 2 and "two" is 3. Adding
    // or reordering entries means changing the record number that is patched.
    b.entries = {{"", "charset=UTF-8\n"}, {"bad utf8", "b\xff"}, {"one", "eins"}, {"two", "zwei"}};
    for (std::uint32_t slots : {0u, 7u}) {
        b.hash_slots = slots;
        // Built anew for each slot count, so the damage is done to a clean copy and the builder
        // itself stays intact.
        std::vector<char> bytes = b.build();
        // A record is a length followed by an offset, 4 bytes each, so + 4 reaches the offset.
        b.put(bytes, b.translation_record(2) + 4, 0xFFFFFF00); // "one" points outside the file
        // There is a hash table to damage only when slots were asked for. Slots are 4 bytes wide,
        // and number 6 is the last of the 7.
        if (slots != 0)
            b.put(bytes, b.hash_table() + 4 * 6, 0xFFFF); // a slot beyond the entries
        // The catalog is UTF-8, so a UTF-8 locale uses it in place and an ISO-8859-1 locale needs
        // it converted. Both must give the same misses, even for the invalid byte that in-place
        // use could have passed on.
        for (const char* encoding : {"UTF-8", "ISO-8859-1"}) {
            SCOPED_TRACE(std::string(encoding) + " slots " + std::to_string(slots));
            catalog<char> c(loaded(bytes, encoding));
            EXPECT_EQ(c.facet.get(0, nullptr, "one"), nullptr);
            EXPECT_EQ(c.facet.get(0, nullptr, "bad utf8"), nullptr);
            EXPECT_EQ(c.facet.get(0, nullptr, "bad utf8", 2), nullptr);
            EXPECT_EQ(str(c.facet.get(0, nullptr, "two")), "zwei");
            EXPECT_EQ(c.facet.get(0, nullptr, "three"), nullptr);
        }
        catalog<wchar_t> w(loaded(bytes));
        EXPECT_EQ(w.facet.get(0, nullptr, L"one"), nullptr);
        EXPECT_EQ(w.facet.get(0, nullptr, L"bad utf8"), nullptr);
        EXPECT_EQ(str(w.facet.get(0, nullptr, L"two")), L"zwei");
    }
}

TEST(mo_message, domains)
{
    // "simple" is listed twice with different key encodings, at 0 and 2, and "none" has no file.
    // domain() matches the bare name, so the text "simple/ISO-8859-1" is not found and gives -1.
    catalog<char> c(info_for("de", "", "UTF-8", {"simple", "latin1", "simple/ISO-8859-1", "none"}, {layout("le")}));
    EXPECT_EQ(c.facet.domain("simple"), 2); // listed twice: the later listing
    EXPECT_EQ(c.facet.domain("latin1"), 1);
    EXPECT_EQ(c.facet.domain("none"), 3);
    EXPECT_EQ(c.facet.domain("nothing"), -1);
    EXPECT_EQ(c.facet.domain("simple/ISO-8859-1"), -1);
    // Both listings are loaded; each lookup searches its own domain only.
    EXPECT_EQ(str(c.facet.get(0, nullptr, "Gr\xc3\xb6\xc3\x9f" "e")), "Size (ein Schl\xc3\xbcssel, der nicht 7-bit ist)");
    EXPECT_EQ(str(c.facet.get(2, nullptr, "Gr\xf6\xdf" "e")), "Size (ein Schl\xc3\xbcssel, der nicht 7-bit ist)");
    EXPECT_EQ(str(c.facet.get(1, nullptr, "Hello")), "Gr\xc3\xbc\xc3\x9f Gott");
    EXPECT_EQ(c.facet.get(3, nullptr, "Hello"), nullptr);
    // One below the range, one just past the four domains and one far off: a bad index answers
    // null instead of reading outside the list. That makes the -1 of domain() usable as an
    // argument to get().
    for (int bad : {-1, 4, 1000})
        EXPECT_EQ(c.facet.get(bad, nullptr, "Hello"), nullptr);
    EXPECT_EQ(c.facet.get(-1, nullptr, "%d file", 2), nullptr);
}

TEST(mo_message, convert_untranslated_text)
{
    const char* latin1_text = "Gr\xf6\xdf" "e";
    const char* utf8_text = "Gr\xc3\xb6\xc3\x9f" "e";
    const char* plain = "plain text";
    // Shared by the blocks below, in order: it stays empty until the first real conversion, which
    // the checks for an empty buffer rely on.
    std::string buffer;
    {
        // Same encodings: even 8-bit text comes back as it is.
        catalog<char> c(info_for("de", "", "ISO-8859-1", {"simple/ISO8859-1"}, {layout("le")}));
        // A comparison of addresses: the argument itself must come back. "ISO8859-1" and
        // "ISO-8859-1" are spelled differently yet count as the same encoding, so no conversion
        // takes place.
        EXPECT_EQ(c.facet.convert(latin1_text, buffer), latin1_text);
        EXPECT_TRUE(buffer.empty());
    }
    {
        // The last domain decides: UTF-8 ids into a Latin-1 locale.
        catalog<char> c(info_for("de", "", "ISO-8859-1", {"simple/ISO-8859-1", "latin1"}, {layout("le")}));
        // ASCII reads the same in both encodings, so the argument is returned without filling the
        // buffer, although conversion is switched on for this catalog.
        EXPECT_EQ(c.facet.convert(plain, buffer), plain);
        EXPECT_TRUE(buffer.empty());
        const char* converted = c.facet.convert(utf8_text, buffer);
        // A converted text lives in the caller's buffer, so the pointer is good only until the
        // buffer changes or ends.
        EXPECT_EQ(converted, buffer.c_str());
        EXPECT_EQ(buffer, latin1_text);
        // Invalid input is dropped.
        EXPECT_EQ(str(c.facet.convert("a\xff" "b\xc3\xa4", buffer)), "ab\xe4");
    }
    {
        // Without search paths no encodings are known: nothing is converted.
        catalog<char> c(info_for("de", "", "ISO-8859-1", {"simple"}, {}));
        EXPECT_EQ(c.facet.convert(utf8_text, buffer), utf8_text);
    }
    // The flag false turns conversion off, even for 8-bit text. The target encoding comes before
    // the source, as the next conversion shows: ISO-8859-1 input with "UTF-8" first gives the
    // UTF-8 text.
    EXPECT_EQ(hl::gnu_gettext::runtime_conversion(utf8_text, buffer, false, "ISO-8859-1", "UTF-8"), utf8_text);
    EXPECT_EQ(hl::gnu_gettext::runtime_conversion(plain, buffer, true, "ISO-8859-1", "UTF-8"), plain);
    EXPECT_EQ(str(hl::gnu_gettext::runtime_conversion(latin1_text, buffer, true, "UTF-8", "ISO-8859-1")),
              utf8_text);
    EXPECT_EQ(str(hl::gnu_gettext::runtime_conversion("\x7f", buffer, true, "UTF-8", "ISO-8859-1")), "\x7f");
}

} // namespace

namespace {

// Every key of the installed programs' real catalogs, looked up through the
// facet and through the catalog's MO hash table: the same
// translation, and the same miss for a key that is not there.
TEST(mo_message, real_catalogs_answer_every_key_as_the_mo_table)
{
    int checked = 0;
    for (const char* lang : {"de", "ru", "ja", "fr"}) {
        for (const char* domain : {"coreutils", "git", "bash", "tar", "grep", "apt"}) {
            const std::string dir = "/usr/share/locale";
            const std::string path = dir + "/" + lang + "/LC_MESSAGES/" + domain + ".mo";
            std::FILE* f = std::fopen(path.c_str(), "rb");
            if (f == nullptr)
                continue;
            // The table is read long after the file is closed below, so it has to take in the
            // whole file here.
            const hl::gnu_gettext::mo_file table(f);
            std::fclose(f);
            // Only catalogs used in place: others answer in converted text.
            if (std::strstr(table.value(0).first, "charset=UTF-8") == nullptr)
                continue;
            const catalog<char> c(info_for(lang, "", "UTF-8", {domain}, {dir}));
            // The lookups in the table serve as the reference and go through the hash table, so a
            // catalog without one cannot be compared.
            ASSERT_TRUE(table.has_hash_table()) << path;
            for (std::size_t j = 0; j < table.entry_count(); ++j) {
                const std::string key = table.key_at(static_cast<int>(j));
                // In an MO key the byte 4 separates the context from the id; a key without it has
                // no context.
                const std::size_t eot = key.find('\4');
                const std::string context = eot == std::string::npos ? std::string() : key.substr(0, eot);
                const std::string id = eot == std::string::npos ? key : key.substr(eot + 1);
                // Null and "" must not be mixed up: a key that starts with the separator has an
                // empty context and needs "", one without the separator needs null. The pointer
                // refers to the string above, which has to outlive the lookups.
                const char* ctx = eot == std::string::npos ? nullptr : context.c_str();
                const hl::gnu_gettext::mo_file::pair_type want = table.find(ctx, id.c_str());
                ASSERT_NE(want.first, nullptr) << path << ": " << key;
                EXPECT_EQ(str(c.facet.get(0, ctx, id.c_str())), want.first) << path << ": " << key;
                // An appended control character makes a key close to a real one that the catalog
                // is not expected to hold, so both lookups must miss.
                const std::string absent = id + "\x01";
                EXPECT_EQ(c.facet.get(0, ctx, absent.c_str()), nullptr);
                EXPECT_EQ(table.find(ctx, absent.c_str()).first, nullptr);
                // 2 picks the second form but in Japanese, which has one; an
                // entry without a second form answers its first.
                if (std::strcmp(lang, "ja") == 0)
                    continue;
                // Forms are separated by a zero, so the second starts one past the end of the
                // first. With "one" and "other" that is offset 4, below the end at 9. A lone
                // "Hallo" ends at 5 and gives 6, past the end, so the first form is expected. The
                // comparison is <= because an empty second form starts exactly at the end.
                const char* second = want.first + std::strlen(want.first) + 1;
                EXPECT_EQ(str(c.facet.get(0, ctx, id.c_str(), 2)), str(second <= want.second ? second : want.first))
                    << path << ": " << key;
            }
            ++checked;
        }
    }
    // A run that compared nothing is reported as skipped and not as passed. Catalogs in other
    // charsets do not count, so this can happen even where some are installed.
    if (checked == 0)
        GTEST_SKIP() << "no catalogs of installed programs on this machine";
}

} // namespace
