/*
 * Checks message lookup from catalogs, through streams, the gettext family, explicit conversion to
 * a string, and translated formats. Most tests build a locale with with_catalogs, which knows the
 * domains app and other, and expect either the catalog's text or the original when nothing
 * matches. Later tests build locales directly from a catalog facet to check what a thread
 * remembers between calls, even while it is ending. Two tests replace the process-wide global
 * locale and put the earlier one back.
 */
#include "test_locales.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/format.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/global_locale.hpp>
#include <halyx/locale/gnu_gettext.hpp>
#include <halyx/locale/message.hpp>

#include <gtest/gtest.h>

#include <iomanip>
#include <future>
#include <optional>
#include <sstream>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace hl = halyx::locale;

namespace {

// The order of the domains matters: with app added first, a message that names no domain is looked
// up there, and other gets index 1, which str(de, 1) relies on below.
std::locale with_catalogs(const std::string& name)
{
    hl::generator gen;
    gen.add_messages_path(halyx_test::binary_path("api/catalogs"));
    gen.add_messages_domain("app");
    gen.add_messages_domain("other");
    return gen(name);
}

// The domain is a setting of the stream, so it has to be written before the message it applies to.
// A null domain leaves the stream as imbue set it up.
template<typename CharType>
std::basic_string<CharType> written(const std::locale& loc, const hl::basic_message<CharType>& m,
                                    const char* domain = nullptr)
{
    std::basic_ostringstream<CharType> out;
    out.imbue(loc);
    if (domain)
        out << hl::as::domain(domain);
    out << m;
    return out.str();
}

// The count matters only when plural is set. It is a long long so that counts beyond 32 bits reach
// the plural rule unchanged.
struct translation_case {
    const char* locale;
    const char* domain;   // null: the stream's default domain
    const char* context;  // null: none
    const char* id;
    const char* plural;   // null: not a plural message
    long long n;
    const char* text;     // UTF-8 expected
};

void PrintTo(const translation_case& c, std::ostream* os)
{
    *os << c.locale << ' ' << (c.domain ? c.domain : "-") << ' ' << (c.context ? c.context : "-") << ' ' << c.id
        << ' ' << c.n;
}

// The argument count picks the overload, and a context comes first: two strings mean context and
// id, not singular and plural.
hl::message make(const translation_case& c)
{
    if (c.plural)
        return c.context ? hl::translate(c.context, c.id, c.plural, c.n) : hl::translate(c.id, c.plural, c.n);
    return c.context ? hl::translate(c.context, c.id) : hl::translate(c.id);
}

std::wstring widen(const std::string& utf8)
{
    return hl::conv::to_utf<wchar_t>(utf8, "UTF-8");
}

class translation : public ::testing::TestWithParam<translation_case> {};

TEST_P(translation, narrow_streams_show_the_catalog_text_or_the_original)
{
    const translation_case& c = GetParam();
    HALYX_REQUIRE_LOCALE(c.locale);
    EXPECT_EQ(written(with_catalogs(c.locale), make(c), c.domain), c.text);
}

TEST_P(translation, wide_streams_show_the_same_text)
{
    const translation_case& c = GetParam();
    HALYX_REQUIRE_LOCALE(c.locale);
    const std::wstring context = c.context ? widen(c.context) : std::wstring();
    const std::wstring id = widen(c.id), plural = c.plural ? widen(c.plural) : std::wstring();
    // The same choice of overloads as in make, with wide strings. The empty strings standing in
    // for null fields are never passed on.
    const hl::wmessage m = c.plural ? (c.context ? hl::translate(context, id, plural, c.n) : hl::translate(id, plural, c.n))
                                    : (c.context ? hl::translate(context, id) : hl::translate(id));
    EXPECT_EQ(written(with_catalogs(c.locale), m, c.domain), widen(c.text));
}

// German takes the singular for 1 only, while Russian has three forms chosen by the last digits:
// 21 goes with 1, and 11 goes with 5. The large counts expose truncation: 5000000001 ends in 1 and
// takes the first form, but cut to 32 bits it would be 705032705 and take the third. A context is
// part of the key, so Open without one, or with an unknown one, stays as written. Untranslated
// plurals fall back to the id for 1 and to the plural text otherwise.
INSTANTIATE_TEST_SUITE_P(cases, translation, ::testing::Values(
    translation_case{"de_DE.UTF-8", nullptr, nullptr, "Hello", nullptr, 1, "Hallo"},
    translation_case{"de_DE.UTF-8", "app", nullptr, "Hello", nullptr, 1, "Hallo"},
    translation_case{"de_DE.UTF-8", "other", nullptr, "Hello", nullptr, 1, "Hallo aus der anderen Domäne"},
    translation_case{"de_DE.UTF-8", "no-such-domain", nullptr, "Hello", nullptr, 1, "Hello"},
    translation_case{"de_DE.UTF-8", nullptr, "menu", "Open", nullptr, 1, "Öffnen"},
    translation_case{"de_DE.UTF-8", nullptr, "state", "Open", nullptr, 1, "Offen"},
    translation_case{"de_DE.UTF-8", nullptr, nullptr, "Open", nullptr, 1, "Open"},
    translation_case{"de_DE.UTF-8", nullptr, "other", "Open", nullptr, 1, "Open"},
    translation_case{"de_DE.UTF-8", nullptr, nullptr, "{1} file", "{1} files", 1, "{1} Datei"},
    translation_case{"de_DE.UTF-8", nullptr, nullptr, "{1} file", "{1} files", 0, "{1} Dateien"},
    translation_case{"de_DE.UTF-8", nullptr, nullptr, "{1} file", "{1} files", 7, "{1} Dateien"},
    translation_case{"de_DE.UTF-8", nullptr, "mail", "{1} message", "{1} messages", 1, "{1} Nachricht"},
    translation_case{"de_DE.UTF-8", nullptr, "mail", "{1} message", "{1} messages", 2, "{1} Nachrichten"},
    translation_case{"de_DE.UTF-8", nullptr, nullptr, "{1} message", "{1} messages", 2, "{1} messages"},
    translation_case{"de_DE.UTF-8", "other", nullptr, "{1} file", "{1} files", 1, "{1} file"},
    translation_case{"de_DE.UTF-8", nullptr, nullptr, "{1} cat", "{1} cats", 1, "{1} cat"},
    translation_case{"de_DE.UTF-8", nullptr, nullptr, "{1} cat", "{1} cats", 3, "{1} cats"},
    translation_case{"ru_RU.UTF-8", nullptr, nullptr, "Hello", nullptr, 1, "Привет"},
    translation_case{"ru_RU.UTF-8", nullptr, nullptr, "{1} file", "{1} files", 1, "{1} файл"},
    translation_case{"ru_RU.UTF-8", nullptr, nullptr, "{1} file", "{1} files", 3, "{1} файла"},
    translation_case{"ru_RU.UTF-8", nullptr, nullptr, "{1} file", "{1} files", 5, "{1} файлов"},
    translation_case{"ru_RU.UTF-8", nullptr, nullptr, "{1} file", "{1} files", 11, "{1} файлов"},
    translation_case{"ru_RU.UTF-8", nullptr, nullptr, "{1} file", "{1} files", 21, "{1} файл"},
    translation_case{"ru_RU.UTF-8", nullptr, nullptr, "{1} file", "{1} files", 5000000001LL, "{1} файл"},
    translation_case{"ru_RU.UTF-8", nullptr, nullptr, "{1} file", "{1} files", 5000000002LL, "{1} файла"},
    translation_case{"en_US.UTF-8", nullptr, nullptr, "Hello", nullptr, 1, "Hello"},
    translation_case{"en_US.UTF-8", nullptr, nullptr, "{1} file", "{1} files", 2, "{1} files"}));

TEST(translation_encodings, a_latin1_locale_gets_latin1_text_for_translations_and_originals)
{
    HALYX_REQUIRE_LOCALE("de_DE.ISO-8859-1");
    const std::locale de = with_catalogs("de_DE.ISO-8859-1");
    EXPECT_EQ(hl::translate("menu", "Open").str(de), "\xd6" "ffnen");
    // The exclamation mark exists only in the catalog's text, so it proves that an id with
    // non-ASCII letters was found and not merely converted.
    EXPECT_EQ(hl::translate("Grüße").str(de), "Gr\xfc\xdf" "e!");
    // Untranslated ids are written in UTF-8 and reach the stream in Latin-1.
    EXPECT_EQ(hl::translate("Tschüss").str(de), "Tsch\xfc" "ss");
    // Wide text does not pass through the locale's narrow encoding and comes back unchanged.
    EXPECT_EQ(hl::translate(L"Tsch\u00fcss").str(de), L"Tsch\u00fcss");
}

TEST(translation_fallback, a_locale_without_catalogs_shows_the_originals)
{
    const std::locale plain = std::locale::classic();
    EXPECT_EQ(hl::translate("Hello").str(plain), "Hello");
    EXPECT_EQ(hl::translate("a", "b", 1).str(plain), "a");
    // Without a catalog only a count of exactly 1 selects the singular, so -1 gives the plural.
    EXPECT_EQ(hl::translate("a", "b", -1).str(plain), "b");
    EXPECT_EQ(hl::translate(L"ctx", L"a", L"b", 2).str(plain), L"b");
    std::ostringstream out;
    // Setting a domain is harmless on a stream whose locale has no catalogs.
    out << hl::as::domain("other") << hl::translate("Hello");
    EXPECT_EQ(out.str(), "Hello");
}

TEST(translation_streams, a_message_is_formatted_output_and_takes_the_width)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    std::ostringstream out;
    out.imbue(with_catalogs("de_DE.UTF-8"));
    // The width is used up by one message, as with any formatted output: five letters in a field
    // of seven get two blanks, and the third message, with no width set, gets none.
    out << '[' << std::setw(7) << hl::translate("Hello") << "][" << std::left << std::setw(7) << hl::translate("Hello")
        << "][" << hl::translate("Hello") << ']';
    EXPECT_EQ(out.str(), "[  Hallo][Hallo  ][Hallo]");
}

TEST(translation_functions, the_gettext_family_returns_the_texts)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale de = with_catalogs("de_DE.UTF-8");
    // In the names d adds a domain, p a context and n a plural with its count; the arguments
    // follow in the order domain, context, singular, plural, count, locale.
    EXPECT_EQ(hl::gettext("Hello", de), "Hallo");
    EXPECT_EQ(hl::ngettext("{1} file", "{1} files", 2, de), "{1} Dateien");
    EXPECT_EQ(hl::pgettext("menu", "Open", de), "Öffnen");
    EXPECT_EQ(hl::npgettext("mail", "{1} message", "{1} messages", 1, de), "{1} Nachricht");
    EXPECT_EQ(hl::dgettext("other", "Hello", de), "Hallo aus der anderen Domäne");
    EXPECT_EQ(hl::dgettext("nothing", "Hello", de), "Hello");
    EXPECT_EQ(hl::dngettext("app", "{1} file", "{1} files", 1, de), "{1} Datei");
    EXPECT_EQ(hl::dpgettext("app", "state", "Open", de), "Offen");
    // This domain has no such message, so the plural original is returned for 2 and the default
    // domain is not tried.
    EXPECT_EQ(hl::dnpgettext("other", "mail", "{1} message", "{1} messages", 2, de), "{1} messages");
    EXPECT_EQ(hl::gettext(L"Hello", de), L"Hallo");
    EXPECT_EQ(hl::npgettext(L"mail", L"{1} message", L"{1} messages", 5, de), L"{1} Nachrichten");
    EXPECT_EQ(hl::translate("Hello").str(de, "other"), "Hallo aus der anderen Domäne");
    // Domains can also be given by their position. 7 lies beyond the two that were added and
    // yields the original.
    EXPECT_EQ(hl::translate("Hello").str(de, 1), "Hallo aus der anderen Domäne");
    EXPECT_EQ(hl::translate("Hello").str(de, 7), "Hello");
}

// Returns a bare pointer that still needs an owner; the callers here each install it in a
// std::locale.
hl::message_format<char>* narrow_catalog_facet(const char* language, const char* domain)
{
    hl::gnu_gettext::messages_info info;
    info.locale_language = language;
    info.locale_encoding = "UTF-8";
    info.domain_list.emplace_back(domain);
    info.search_paths.push_back(halyx_test::binary_path("api/catalogs"));
    return hl::gnu_gettext::create_messages_facet<char>(info);
}

// A locale of its own each time: the generator would answer from its cache.
std::locale narrow_catalogs(const char* language, const char* domain)
{
    // Only a narrow message facet is added to the classic locale, so such a locale has nothing to
    // answer wide lookups with.
    return std::locale(std::locale::classic(), narrow_catalog_facet(language, domain));
}

// The calls remember the catalogs of the locales a thread used last: more
// locales in turn than it remembers, locales made where dropped ones were,
// and the other character type each answer from their own catalogs.
TEST(translation_functions, each_locale_answers_from_its_own_catalogs)
{
    struct row {
        std::locale loc;
        const char* hello;
    };
    // Neighbouring rows expect different texts, so an answer remembered from another locale shows
    // up. The two Russian rows are separate locales with the same catalog, and fr expects the
    // original.
    const std::vector<row> rows = {{narrow_catalogs("de", "app"), "Hallo"},
                                   {narrow_catalogs("ru", "app"), "Привет"},
                                   {narrow_catalogs("de", "other"), "Hallo aus der anderen Domäne"},
                                   {std::locale::classic(), "Hello"},
                                   {narrow_catalogs("fr", "app"), "Hello"},
                                   {narrow_catalogs("ru", "app"), "Привет"}};
    // Later rounds return to locales whose remembered entries the rows in between may have
    // displaced.
    for (int round = 0; round < 3; ++round)
        for (const row& r : rows)
            EXPECT_EQ(hl::gettext("Hello", r.loc), r.hello);
    // The facet made first, so that the new locale takes the storage the
    // dropped one leaves.
    std::optional<std::locale> current;
    // The language alternates, so a catalog remembered for a dropped locale at the same address
    // would answer in the wrong one: after Hallo for 0, the pass for 1 must give the Russian text.
    for (int i = 0; i < 8; ++i) {
        hl::message_format<char>* facet = narrow_catalog_facet(i % 2 ? "ru" : "de", "app");
        current.reset();
        current.emplace(std::locale::classic(), facet);
        EXPECT_EQ(hl::gettext("Hello", *current), i % 2 ? "Привет" : "Hallo");
    }
    // The narrow lookups on this locale came first and must not serve the wide one.
    EXPECT_EQ(hl::gettext(L"Hello", rows[0].loc), L"Hello") << "no wide catalogs in it";
}

// Destructors that run as a thread ends may still translate, after the
// thread's remembered locales are gone.
TEST(translation_functions, a_thread_translates_in_its_last_destructors)
{
    // The translation runs in the destructor, and the locale that takes the facet is created only
    // there.
    struct at_exit {
        std::string* out;
        hl::message_format<char>* facet; // made early, so that it cannot take the storage of another
        ~at_exit() { *out = hl::gettext("Hello", std::locale(std::locale::classic(), facet)); }
    };
    // Declared outside the thread because the destructor writes to it as the thread ends.
    std::string last;
    std::thread([&last] {
        // Made before the library's state of the thread, so destroyed after it.
        thread_local at_exit translate{&last, narrow_catalog_facet("ru", "app")};
        // More locales than the thread remembers, each dropped at once.
        const std::pair<const char*, const char*> used[] = {
            {"de", "Hallo"}, {"ru", "Привет"}, {"fr", "Hello"}, {"de", "Hallo"}, {"ru", "Привет"}};
        for (const auto& u : used)
            EXPECT_EQ(hl::gettext("Hello", narrow_catalogs(u.first, "app")), u.second);
    }).join();
    // join() returns only after the thread's thread_local destructors have finished, so the text
    // is complete here.
    EXPECT_EQ(last, "Привет");
}

TEST(translation_conversion, a_message_converts_explicitly_to_its_text_in_the_global_locale)
{
    // The message can be turned into a string only by an explicit cast, never silently when passed
    // as a std::string.
    static_assert(std::is_constructible_v<std::string, hl::message> && !std::is_convertible_v<hl::message, std::string>);
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    // The casts below take no locale and read the global one, so it must be set before them. The
    // earlier locale is put back ahead of the checks, which look only at finished strings.
    const std::locale before = std::locale::global(with_catalogs("de_DE.UTF-8"));
    const std::string narrow = static_cast<std::string>(hl::translate("menu", "Open"));
    const std::wstring wide = static_cast<std::wstring>(hl::translate(L"{1} file", L"{1} files", 2));
    std::locale::global(before);
    EXPECT_EQ(narrow, "Öffnen");
    EXPECT_EQ(wide, L"{1} Dateien");
}

TEST(translation_domains, the_stream_domain_applies_to_later_messages_and_formats)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    std::ostringstream out;
    out.imbue(with_catalogs("de_DE.UTF-8"));
    // The domain stays on the stream until it is changed. A format built from a message follows it
    // too, because its text is looked up when it is written.
    out << hl::translate("Hello") << '|' << hl::as::domain("other") << hl::translate("Hello") << '|'
        << hl::format(hl::translate("Hello")) << '|' << hl::as::domain("app") << hl::translate("Hello");
    EXPECT_EQ(out.str(), "Hallo|Hallo aus der anderen Domäne|Hallo aus der anderen Domäne|Hallo");
}

TEST(translation_formats, a_translated_format_binds_its_count)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    HALYX_REQUIRE_LOCALE("ru_RU.UTF-8");
    // The three counts reach each of the Russian forms: 1 the first, 3 the second and 25 the
    // third. German uses only two.
    for (int n : {1, 3, 25}) {
        std::ostringstream de, ru;
        de.imbue(with_catalogs("de_DE.UTF-8"));
        ru.imbue(with_catalogs("ru_RU.UTF-8"));
        // The count is given twice for different purposes: inside translate it selects the plural
        // form, and after % it fills {1}.
        de << hl::format(hl::translate("{1} file", "{1} files", n)) % n;
        ru << hl::format(hl::translate("{1} file", "{1} files", n)) % n;
        EXPECT_EQ(de.str(), std::to_string(n) + (n == 1 ? " Datei" : " Dateien"));
        EXPECT_EQ(ru.str(), std::to_string(n) + (n == 1 ? " файл" : n == 3 ? " файла" : " файлов"));
    }
    const std::locale de = with_catalogs("de_DE.UTF-8");
    // The translated text is itself parsed as a format, so the options in it take effect with the
    // German locale: 1234 becomes 1.234 and 5.5 becomes 5,50 €.
    EXPECT_EQ((hl::format(hl::translate("{1,num} items cost {2,cur}.")) % 1234 % 5.5).str(de),
              "1.234 Artikel kosten 5,50 €.");
    EXPECT_EQ((hl::wformat(hl::translate(L"{1} file", L"{1} files", 2)) % 2).str(de), L"2 Dateien");
}

} // namespace

// The calls without a locale argument: std::locale() until the library is
// given the global locale, then the locale it was given, in every thread,
// also in one that read the previous one.
TEST(translation_functions, default_locale_follows_set_global_locale)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale de = with_catalogs("de_DE.UTF-8");
    // These first checks go through std::locale::global alone and hold only as long as nothing in
    // the process has called set_global_locale yet.
    const std::locale before = std::locale::global(de);
    EXPECT_EQ(hl::gettext("Hello"), "Hallo");
    std::locale::global(std::locale::classic());
    EXPECT_EQ(hl::gettext("Hello"), "Hello");

    // std::launch::async forces a separate thread, and get() waits for its answer, so each call
    // reads the default locale as it is at that moment.
    auto in_other_thread = [] { return std::async(std::launch::async, [] { return hl::gettext("Hello"); }).get(); };
    hl::set_global_locale(de);
    // The call also replaces the standard global locale, not just the library's own default.
    EXPECT_EQ(std::locale().name(), de.name());
    EXPECT_EQ(hl::dgettext("other", "Hello"), "Hallo aus der anderen Domäne");
    EXPECT_EQ(hl::gettext(L"Hello"), L"Hallo");
    EXPECT_EQ(in_other_thread(), "Hallo");
    // Like std::locale::global, it returns the locale it replaces. The other thread must then see
    // the originals again.
    EXPECT_EQ(hl::set_global_locale(std::locale::classic()).name(), de.name());
    EXPECT_EQ(hl::gettext("Hello"), "Hello");
    EXPECT_EQ(in_other_thread(), "Hello");
    // Puts back the locale that was global when the test began, so that later tests in this
    // process do not inherit the one set here.
    hl::set_global_locale(before);
}
