// The "posix" backend as a whole: registration, options, names the C
// library rejects, message catalogs and the lifetime of what it builds.
#include "test_locales.hpp"

#include "backend_posix/posix_localization_backend.hpp"

#include <halyx/locale/conversion.hpp>
#include <halyx/locale/date_time_facet.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/message.hpp>

#include <gtest/gtest.h>

#include <langinfo.h>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace hl = halyx::locale;
using wide_codecvt = std::codecvt<wchar_t, char, std::mbstate_t>;

namespace {

TEST(posix_backend, is_registered_first_and_serves_every_category)
{
    const std::vector<std::string> names = hl::localization_backend_manager::global().get_all_backends();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "posix");
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale l = hl::generator()("de_DE.UTF-8");
    EXPECT_TRUE(std::has_facet<hl::converter<char>>(l));
    EXPECT_TRUE(std::has_facet<hl::converter<wchar_t>>(l));
    EXPECT_TRUE(std::has_facet<hl::info>(l));
    EXPECT_TRUE(std::has_facet<hl::calendar_facet>(l));
    EXPECT_TRUE(std::has_facet<hl::base_message_format<char>>(l));
    EXPECT_TRUE(std::has_facet<hl::base_message_format<wchar_t>>(l));
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(l).decimal_point(), ',');
    // A code point takes at most four bytes in UTF-8, so this also tells that the code set of the
    // name reached the facet.
    EXPECT_EQ(std::use_facet<wide_codecvt>(l).max_length(), 4);
}

TEST(posix_backend, a_name_the_c_library_rejects_keeps_its_parsed_info)
{
    const std::locale l = hl::generator()("xx_YY.UTF-8");
    const auto& inf = std::use_facet<hl::info>(l);
    EXPECT_EQ(inf.language(), "xx");
    EXPECT_EQ(inf.country(), "YY");
    // The code set is reported in lower case, although the name gives it as "UTF-8".
    EXPECT_EQ(inf.encoding(), "utf-8");
    EXPECT_TRUE(inf.utf8());
    // The C-library facets follow "C": ASCII code set, classic punctuation.
    const auto& cvt = std::use_facet<wide_codecvt>(l);
    std::mbstate_t state{};
    const wchar_t e_acute[] = L"\u00e9";
    const wchar_t* from_next = nullptr;
    // Eight bytes are ample for one character, so a full buffer cannot be the reason the
    // conversion stops, and `error` can only mean that the character was refused.
    char out[8];
    char* to_next = nullptr;
    EXPECT_EQ(cvt.out(state, e_acute, e_acute + 1, from_next, out, out + sizeof(out), to_next), std::codecvt_base::error)
        << "the ASCII code set of C has no \u00e9";
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(l).decimal_point(), '.');
    // These two bytes are one letter in UTF-8, and the parsed info does say UTF-8. That they come
    // back unchanged shows that case conversion follows the C library's locale and not the parsed
    // name.
    const std::string e = "\xc3\xa9";
    EXPECT_EQ(std::use_facet<hl::converter<char>>(l).convert(hl::converter_base::to_upper_case, e.data(),
                                                             e.data() + e.size()),
              e)
        << "the C locale maps no byte above ASCII";
}

TEST(posix_backend, an_empty_name_uses_the_environment)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    // LC_ALL overrides the other locale variables and is set only while the locale is generated.
    // The checks run after it is removed, so they also show that the environment is read then and
    // not at first use.
    const std::locale l = hl::generator()("");
    ::unsetenv("LC_ALL");
    EXPECT_EQ(std::use_facet<hl::info>(l).name(), "de_DE.UTF-8");
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(l).decimal_point(), ',');
}

TEST(posix_backend, unsupported_combinations_return_the_base)
{
    std::unique_ptr<hl::localization_backend> b(hl::impl_posix::create_localization_backend());
    b->set_option("locale", "C");
    const std::locale base = std::locale::classic();
    // Equality is a strict test here: a locale with a facet added has no name and is not a copy of
    // the classic one, so it would compare unequal.
    EXPECT_TRUE(b->install(base, hl::cat_boundary, hl::chars_narrow) == base);
    EXPECT_TRUE(b->install(base, hl::cat_message, hl::chars_utf16) == base);
    // Both categories are supported when asked for one at a time, as other tests here do; the mask
    // that joins them is the combination refused.
    EXPECT_TRUE(b->install(base, hl::cat_collation | hl::cat_convert, hl::chars_narrow) == base);
    for (hl::category_mask cat : {hl::cat_convert, hl::cat_collation, hl::cat_formatting, hl::cat_parsing,
                                  hl::cat_codepage})
        for (hl::char_type_mask type : {hl::chars_utf16, hl::chars_utf32})
            EXPECT_TRUE(b->install(base, cat, type) == base) << cat << " " << type;
}

TEST(posix_backend, a_clone_opens_its_own_locale_and_outlives_its_source)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    std::unique_ptr<hl::localization_backend> source(hl::impl_posix::create_localization_backend());
    source->set_option("locale", "de_DE.UTF-8");
    const std::locale first = source->install(std::locale::classic(), hl::cat_formatting, hl::chars_narrow);
    // The copy is made after the source has already opened its locale, and the source is gone
    // before the copy installs anything, so the copy cannot depend on what the source holds.
    std::unique_ptr<hl::localization_backend> copy(source->clone());
    source.reset();
    const std::locale second = copy->install(std::locale::classic(), hl::cat_collation, hl::chars_narrow);
    copy.reset();
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(first).decimal_point(), ',');
    // By byte value the two-byte letter comes after "z", since 0xC3 is above 0x7A. The expected -1
    // therefore needs the German order, even with both backends destroyed.
    const std::string a = "\xc3\xa4", z = "z";
    EXPECT_EQ(std::use_facet<std::collate<char>>(second).compare(a.data(), a.data() + 2, z.data(), z.data() + 1), -1);
}

TEST(posix_backend, an_option_change_reopens_the_locale)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    HALYX_REQUIRE_LOCALE("en_US.UTF-8");
    std::unique_ptr<hl::localization_backend> b(hl::impl_posix::create_localization_backend());
    b->set_option("locale", "de_DE.UTF-8");
    const std::locale de = b->install(std::locale::classic(), hl::cat_formatting, hl::chars_narrow);
    // The first install has already opened de_DE, so the new name must make the backend drop what
    // it keeps. `de` is checked only at the end, to show that the locales it built earlier are not
    // changed.
    b->set_option("locale", "en_US.UTF-8");
    const std::locale en = b->install(std::locale::classic(), hl::cat_formatting, hl::chars_narrow);
    b->clear_options();
    b->set_option("use_ansi_encoding", "true");
    // Information does not depend on a character type, hence the 0. With clear_options the name
    // set above is gone too.
    const std::locale c = b->install(std::locale::classic(), hl::cat_information, 0);
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(de).decimal_point(), ',');
    EXPECT_EQ(std::use_facet<std::numpunct<char>>(en).decimal_point(), '.');
    EXPECT_EQ(std::use_facet<hl::info>(c).name(), hl::util::get_system_locale()) << "no name: the environment's";
}

// ---- messages ----------------------------------------------------------

std::locale with_catalogs(const std::string& name)
{
    // The paths and domains must be added before the generator is called, as the locale is built
    // from what it holds at that moment. The returned locale stays usable after the generator is
    // gone.
    hl::generator gen;
    // Every path is searched in order: the first holds nothing.
    gen.add_messages_path(halyx_test::binary_path("backend_posix/no_catalogs_here"));
    gen.add_messages_path(halyx_test::binary_path("backend_posix/messages"));
    // Added first and therefore given number 0, so "posix_test" becomes 1. With a single domain, a
    // lookup that ignored the number would go unnoticed.
    gen.add_messages_domain("other");
    gen.add_messages_domain("posix_test");
    return gen(name);
}

TEST(posix_messages, finds_translations_and_converts_them_to_the_locale_encoding)
{
    struct row {
        const char* locale;
        const char* narrow;  // null: no translation
        const wchar_t* wide;
    };
    // The two German rows expect one translation in two encodings: the second letter pair is four
    // bytes in UTF-8 and two in ISO-8859-1. The wide text is the same in both.
    const row rows[] = {
        {"de_DE.UTF-8", "Gr\xc3\xbc\xc3\x9f Gott", L"Gr\u00fc\u00df Gott"},
        {"de_DE.ISO-8859-1", "Gr\xfc\xdf Gott", L"Gr\u00fc\u00df Gott"},
        {"fr_FR.UTF-8", nullptr, nullptr},
    };
    for (const row& r : rows) {
        HALYX_REQUIRE_LOCALE(r.locale);
        const std::locale l = with_catalogs(r.locale);
        const auto& m = std::use_facet<hl::message_format<char>>(l);
        const int id = m.domain("posix_test");
        ASSERT_EQ(id, 1) << "domains keep the order they were added in";
        // A missing translation gives a null pointer and not the key, so the caller can tell the
        // two apart. The null context asks for the message without one.
        const char* got = m.get(id, nullptr, "hello");
        if (r.narrow == nullptr) {
            EXPECT_EQ(got, nullptr) << r.locale;
        } else {
            ASSERT_NE(got, nullptr) << r.locale;
            EXPECT_STREQ(got, r.narrow) << r.locale;
            // The count of 3 selects the plural form of the message stored under "file".
            EXPECT_STREQ(m.get(id, nullptr, "file", 3), "Dateien");
        }
        const auto& w = std::use_facet<hl::message_format<wchar_t>>(l);
        const wchar_t* wgot = w.get(id, nullptr, L"hello");
        if (r.wide == nullptr) {
            EXPECT_EQ(wgot, nullptr) << r.locale;
        } else {
            ASSERT_NE(wgot, nullptr) << r.locale;
            EXPECT_EQ(std::wstring(wgot), r.wide) << r.locale;
        }
    }
}

// ---- lifetime ----------------------------------------------------------

TEST(posix_backend, locales_outlive_their_generator_and_serve_many_threads)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    std::locale l;
    {
        // The inner block destroys the generator before any thread starts, so the facets must be
        // kept alive by the locale alone.
        hl::generator gen;
        l = gen("de_DE.UTF-8");
    }
    std::vector<std::thread> threads;
    // Sized before the threads start, since each of them holds a reference to its own element;
    // growing the vector later would leave those references dangling. As no two threads share an
    // element, no lock is needed.
    std::vector<std::string> results(4);
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([copy = l, &out = results[i]] {
            std::string s;
            for (int k = 0; k < 50; ++k) {
                std::ostringstream ss;
                ss.imbue(copy);
                ss << std::use_facet<std::numpunct<char>>(copy).decimal_point();
                // The literal is split because a hex escape takes every hex digit that follows,
                // and the "e" would become part of it.
                const std::string word = "stra\xc3\x9f" "e";
                ss << std::use_facet<hl::converter<char>>(copy).convert(hl::converter_base::to_upper_case,
                                                                        word.data(), word.data() + word.size());
                const std::string a = "\xc3\xa4", b = "b";
                // Gives -1, as the umlaut sorts with "a" and so before "b". It follows the comma
                // and the upper-case word, whose sharp s stays as it is, for ",STRA\xc3\x9f"
                // "E-1".
                ss << std::use_facet<std::collate<char>>(copy).compare(a.data(), a.data() + 2, b.data(),
                                                                        b.data() + 1);
                s = ss.str();
            }
            out = s;
        });
    // The results may only be read after the joins, which also keep the vector alive until the
    // last thread has written to it.
    for (std::thread& t : threads)
        t.join();
    for (const std::string& r : results)
        EXPECT_EQ(r, ",STRA\xc3\x9f" "E-1");
}

} // namespace
