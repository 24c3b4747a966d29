// The public calls as users write them: every text argument form, the
// deprecated raw-pointer forms, and the old spellings.
#include "test_locales.hpp"

#include <halyx/locale/collator.hpp>
#include <halyx/locale/conversion.hpp>
#include <halyx/locale/encoding.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/message.hpp>
#include <halyx/locale/util.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace hl = halyx::locale;
namespace conv = halyx::locale::conv;
using namespace std::string_literals;

namespace {

// No message path or domain is set, so these locales serve case mapping, collation and info, not
// catalog lookups.
std::locale generated(const std::string& name)
{
    hl::generator gen;
    return gen(name);
}

// Whether to_upper accepts a T for the character type C (void: deduced).
template<typename C, typename T, typename = void>
struct upper_accepts : std::false_type {};
// Picked only when the to_upper call is well formed; a failed substitution drops it silently and
// the primary template answers false. The call is never evaluated, only its type is asked for.
template<typename C, typename T>
struct upper_accepts<C, T, std::void_t<decltype(hl::to_upper<C>(std::declval<T>(), std::locale()))>> : std::true_type {};

// Text arguments of other types, or of another character type than the one
// named, leave the overload set rather than failing inside it.
static_assert(upper_accepts<char, const char*>::value && upper_accepts<char, std::string_view>::value);
// const wchar_t (&)[3] is how a two-character wide literal arrives, its terminator counted.
static_assert(upper_accepts<wchar_t, std::wstring>::value && upper_accepts<void, const wchar_t (&)[3]>::value);
static_assert(!upper_accepts<wchar_t, const char*>::value && !upper_accepts<void, int>::value);
// A vector<char> offers data() and size() as string_view does, so an overload open to any
// contiguous range would let it in.
static_assert(!upper_accepts<void, std::vector<char>>::value);

TEST(call_forms, case_conversion_takes_every_text_form_and_keeps_embedded_nuls)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale de = generated("de_DE.UTF-8");
    // The explicit length keeps the NUL and the b after it; built from the pointer alone, the
    // string would end after two bytes.
    const std::string with_nul("\xc3\xa4\0b", 4);
    // q follows the escape because it is no hex digit: a hex escape swallows every hex digit after
    // it, so a b there would change the character.
    const char array[] = "\xc3\xa4q";
    // Typed as const char*, since a bare nullptr would give the call no character type to deduce.
    const char* null = nullptr;
    EXPECT_EQ(hl::to_upper("\xc3\xa4q", de), "\xc3\x84Q");
    EXPECT_EQ(hl::to_upper(array, de), "\xc3\x84Q");
    EXPECT_EQ(hl::to_upper(std::string_view("\xc3\xa4q"), de), "\xc3\x84Q");
    EXPECT_EQ(hl::to_upper(with_nul, de), std::string("\xc3\x84\0B", 4));
    EXPECT_EQ(hl::to_lower(std::string_view(with_nul), de), with_nul);
    EXPECT_EQ(hl::to_upper<char>("x"s, de), "X");
    EXPECT_EQ(hl::to_upper(null, de), "");
    EXPECT_EQ(hl::fold_case(L"\u00c4Q"s, de), L"\u00e4q");
    const std::wstring wide = L"\u00e4q";
    // Checked against the pointer-range form rather than a literal, so the case tests that both
    // forms agree, whatever title casing yields.
    EXPECT_EQ(hl::to_title(std::wstring_view(wide), de), hl::to_title(wide.data(), wide.data() + 2, de));
    const std::string decomposed = "e\xcc\x81";
    EXPECT_EQ(hl::normalize(decomposed.c_str(), hl::converter_base::norm_nfc, de),
              hl::normalize(decomposed.data(), decomposed.data() + 3, hl::converter_base::norm_nfc, de));
    EXPECT_EQ(hl::to_upper(with_nul.data(), with_nul.data() + with_nul.size(), de), std::string("\xc3\x84\0B", 4));
}

TEST(call_forms, collation_takes_every_text_form)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale de = generated("de_DE.UTF-8");
    const std::string b = "b";
    EXPECT_EQ(hl::compare("a", "b", de), -1);
    EXPECT_EQ(hl::compare(b, "a", de), 1);
    // A bytewise comparison would give 1 here, as 0xC3 is above 0x62; -1 shows the German order at
    // work behind the view form.
    EXPECT_EQ(hl::compare(std::string_view("\xc3\xa4"), "b"s, de), -1);
    EXPECT_EQ(hl::compare<char>("b", b, de), 0);
    EXPECT_EQ(hl::compare(L"b", std::wstring(L"\u00e4"), de), 1);
    // Only the view's characters count, not a NUL-terminated tail.
    EXPECT_EQ(hl::compare(std::string_view("ab", 1), "a", de), 0);
    EXPECT_EQ(hl::sort_key("a", de), hl::sort_key("a"s, de));
    // Reading on to the terminator would hash ab instead of a.
    EXPECT_EQ(hl::hash(std::string_view("ab", 1), de), hl::hash("a", de));
}

TEST(call_forms, charset_conversion_takes_every_text_form_and_keeps_embedded_nuls)
{
    // The same three characters in both: ä is one byte in ISO-8859-1 and two in UTF-8, hence
    // lengths 3 and 4.
    const std::string latin1("\xe4\0x", 3), utf8("\xc3\xa4\0x", 4);
    EXPECT_EQ(conv::to_utf<char>(latin1, "ISO-8859-1"), utf8);
    EXPECT_EQ(conv::to_utf<char>(std::string_view(latin1), "ISO-8859-1"), utf8);
    EXPECT_EQ(conv::to_utf<char>("\xe4", "ISO-8859-1"), "\xc3\xa4");
    EXPECT_EQ(conv::to_utf<wchar_t>(latin1.data(), latin1.data() + 3, "ISO-8859-1"), std::wstring(L"\u00e4\0x", 3));
    EXPECT_EQ(conv::from_utf(utf8, "ISO-8859-1"), latin1);
    EXPECT_EQ(conv::from_utf<char>(utf8, "ISO-8859-1"), latin1);
    EXPECT_EQ(conv::from_utf(std::string_view(utf8), "ISO-8859-1"), latin1);
    EXPECT_EQ(conv::from_utf(L"\u00e4", "ISO-8859-1"), "\xe4");
    EXPECT_EQ(conv::from_utf(std::wstring_view(L"\u00e4\0x", 3), "ISO-8859-1"), latin1);
    const wchar_t* w = L"\u00e4";
    EXPECT_EQ(conv::from_utf(w, w + 1, "ISO-8859-1"), "\xe4");
    // The target encoding comes before the source, so this call reads ISO-8859-1 and writes UTF-8.
    EXPECT_EQ(conv::between(latin1, "UTF-8", "ISO-8859-1"), utf8);
    EXPECT_EQ(conv::between("\xe4", "UTF-8", "ISO-8859-1"), "\xc3\xa4");
    EXPECT_EQ(conv::between(latin1.data(), latin1.data() + 3, "UTF-8", "ISO-8859-1"), utf8);
}

TEST(call_forms, translate_takes_every_text_form_and_a_null_context_is_no_context)
{
    const char* no_context = nullptr;
    EXPECT_FALSE(hl::translate(no_context, "id").has_context());
    // An empty context still counts as one; the null pointer above is what stands for none.
    EXPECT_TRUE(hl::translate("", "id").has_context());
    EXPECT_TRUE(hl::translate(""s, "id").has_context());
    EXPECT_FALSE(hl::translate(no_context, "one", "many", 2).has_context());

    const hl::message m = hl::translate("menu"s, std::string_view("Open"));
    EXPECT_EQ(m.context(), "menu");
    EXPECT_EQ(m.id(), "Open");
    const hl::wmessage plural = hl::translate(L"file", std::wstring(L"files"), 3);
    // No catalog is involved in the classic locale, so the count alone picks between the two
    // source texts: 3 takes the plural.
    EXPECT_EQ(plural.str(std::locale::classic()), L"files");
    EXPECT_EQ(hl::translate(std::string("a\0b", 3)).id(), std::string("a\0b", 3));
    EXPECT_EQ(hl::translate<char>("x").str(std::locale::classic()), "x");
}

// The raw-pointer forms stay for existing callers; this test uses them on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

TEST(call_forms, deprecated_forms_still_work)
{
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    const std::unique_ptr<hl::localization_backend> composite(m.create());
    EXPECT_NE(composite, nullptr);
    hl::localization_backend_manager copy;
    // The clone is passed on without an owner here: adopt_backend takes it over.
    copy.adopt_backend("posix", composite->clone());
    EXPECT_EQ(copy.get_all_backends(), std::vector<std::string>{"posix"});
    EXPECT_THROW(copy.adopt_backend("none", nullptr), std::invalid_argument);

    const std::unique_ptr<hl::util::base_converter> utf8(hl::util::create_utf8_converter_new_ptr());
    EXPECT_EQ(utf8->max_len(), 4);
    // UTF-8 is no single-byte code set, so the simple converter declines with null rather than
    // throwing.
    EXPECT_EQ(hl::util::create_simple_converter_new_ptr("UTF-8"), nullptr);
    const std::unique_ptr<hl::util::base_converter> koi8(hl::util::create_simple_converter_new_ptr("KOI8-R"));
    EXPECT_NE(koi8, nullptr);

    // A null converter is ASCII.
    const std::locale ascii = hl::util::create_codecvt_from_pointer(std::locale::classic(), nullptr, hl::chars_wide);
    using cvt_type = std::codecvt<wchar_t, char, std::mbstate_t>;
    EXPECT_EQ(std::use_facet<cvt_type>(ascii).max_length(), 1);

    // Kept in its old spelling on purpose; correcting the name would drop the case from the test.
    const hl::info::string_propery old = hl::info::info_language;
    // The facet reference is used within the full expression, while the temporary locale still
    // lives.
    EXPECT_EQ(std::use_facet<hl::info>(generated("de_DE.UTF-8")).get_string_property(old), "de");
}

#pragma GCC diagnostic pop

} // namespace
