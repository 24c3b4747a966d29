/*
 * Checks the library's collation against ICU itself and against fixed tables. The parameterised
 * suite opens a raw ICU collator for the same locale name the library gets, then runs pairs of
 * words through comparison, sort keys and hashes and expects the same sign from both sides. The
 * level tests need no such collator: their tables say at which level two strings start to differ.
 * The remaining tests cover backends that have no levels, and text in a legacy encoding, whose
 * order must match that of the same text in UTF-8.
 */
#include "backend_icu/icu_locale.hpp"
#include "icu_oracle.hpp"
#include "test_locales.hpp"

#include <halyx/locale/collator.hpp>
#include <halyx/locale/encoding.hpp>
#include <halyx/locale/generator.hpp>

#include <unicode/ucol.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace hl = halyx::locale;
namespace hi = halyx::locale::impl_icu;
using cb = hl::collator_base;

namespace {

struct ucol_closer {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using ucollator = std::unique_ptr<UCollator, ucol_closer>;

// The POSIX-style name goes through the backend's own name parser before ucol_open sees it, so
// both sides of the comparison use the same ICU locale.
ucollator open_collator(const std::string& name)
{
    UErrorCode err = U_ZERO_ERROR;
    ucollator c(ucol_open(hi::icu_locale::from_name(name).locale().getName(), &err));
    EXPECT_TRUE(U_SUCCESS(err));
    return c;
}

// Reduces a result to -1, 0 or 1, because std::string::compare promises only the sign. hl::compare
// is checked without this step, so it has to return exactly -1, 0 or 1.
int sign(int r) { return r < 0 ? -1 : (r > 0 ? 1 : 0); }

// Accents, case, punctuation, a space, several scripts and the empty string are mixed on purpose.
// Some plain letters are written as escapes: an a straight after \x8d would be read as one more
// hex digit.
const std::vector<std::string> words{
    "role", "R\xc3\xb4le", "rôle", "Role", "co-op", "coop", "c\xc3\xb4te", "cote", "cot\xc3\xa9", "c\xc3\xb4t\xc3\xa9",
    "\xc3\x84pfel", "Apfel", "Zebra", "\xc3\xa5ngstr\xc3\xb6m", "\xd0\xb0\xd0\xb1\xd0\xb2", "\xd0\x81\xd0\xbb\xd0\xba\xd0\xb0",
    "\xe4\xb8\xad\xe6\x96\x87", "\xe6\x97\xa5\xe6\x9c\xac", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "\xc4\xb1\x73\x69\x6b",
    "Isik", "\xc4\x8d\x61\x6a", "caj", "ch", "cz", "", "a b", "ab", "\xe0\xb8\x81\xe0\xb8\xb2"};

class icu_collation_oracle : public ::testing::TestWithParam<icu_test::locale_case> {};

TEST_P(icu_collation_oracle, compare_key_and_hash_agree_with_ucol)
{
    const std::string name = GetParam().posix;
    const std::locale l = icu_test::icu_locale(name);
    const ucollator c = open_collator(name);
    const auto& narrow = std::use_facet<std::collate<char>>(l);
    const auto& wide = std::use_facet<std::collate<wchar_t>>(l);
    for (const std::string& a : words) {
        const std::wstring wa = icu_test::wide(icu_test::unicode(a));
        // Each word meets the whole list, itself included, so both orders of a pair are checked
        // and the equal case is reached in every locale.
        for (const std::string& b : words) {
            // The status starts afresh for each pair, since ICU functions do nothing when they are
            // handed a status that already holds an error.
            UErrorCode err = U_ZERO_ERROR;
            const int want =
                sign(ucol_strcollUTF8(c.get(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                                      static_cast<int32_t>(b.size()), &err));
            const std::wstring wb = icu_test::wide(icu_test::unicode(b));
            EXPECT_EQ(hl::compare(a, b, l), want) << name << ": " << a << " <> " << b;
            EXPECT_EQ(sign(wide.compare(wa.data(), wa.data() + wa.size(), wb.data(), wb.data() + wb.size())), want);
            // Keys are compared as plain strings, with no collator involved. std::string compares
            // its bytes as unsigned, so key bytes above 0x7F sort after the ASCII ones.
            EXPECT_EQ(sign(hl::sort_key(a, l).compare(hl::sort_key(b, l))), want) << name << ": " << a << " <> " << b;
            EXPECT_EQ(sign(hl::sort_key(wa, l).compare(hl::sort_key(wb, l))), want) << name;
            // Only equal strings must share a hash. Unequal ones may collide, so nothing is
            // asserted about them.
            if (want == 0) {
                EXPECT_EQ(narrow.hash(a.data(), a.data() + a.size()), narrow.hash(b.data(), b.data() + b.size()));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(locales, icu_collation_oracle, ::testing::ValuesIn(icu_test::oracle_locales),
                         [](const ::testing::TestParamInfo<icu_test::locale_case>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so de_DE.UTF-8 turns into de_DE_UTF_8. Two locales must not
                             // end up with the same name.
                             std::string n;
                             for (const char* p = info.param.posix; *p; ++p) {
                                 const char c = *p;
                                 n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return n;
                         });

TEST(icu_collation_levels, each_level_tells_apart_one_more_kind_of_difference)
{
    struct row {
        const char* a;
        const char* b;
        int first_level_that_differs; // 5: equal at every level
    };
    const row rows[] = {
        {"role", "r\xc3\xb4le", cb::secondary},       // accent
        {"role", "Role", cb::tertiary},                // case
        {"ab", "a-b", cb::quaternary},                 // punctuation
        {"a b", "ab", cb::quaternary},                 // space
        {"a\x01" "b", "ab", cb::identical},            // a control character, ignorable everywhere else
        {"\xc3\x85", "A\xcc\x8a", 5},                  // Å and A + ring: canonically equivalent
        {"role", "rule", cb::primary},
    };
    const std::locale l = icu_test::icu_locale("en_US.UTF-8");
    for (const row& r : rows) {
        for (int level = cb::primary; level <= cb::identical; ++level) {
            const auto lv = static_cast<cb::level_type>(level);
            // For role and Role the first differing level is tertiary, so they must be equal at
            // primary and secondary and differ from tertiary upwards. With 5 in the table no level
            // reaches the limit.
            const bool equal = level < r.first_level_that_differs;
            const std::string a = r.a;
            const std::string b = r.b;
            EXPECT_EQ(hl::compare(a, b, lv, l) == 0, equal) << a << " <> " << b << " at " << level;
            EXPECT_EQ(hl::sort_key(a, lv, l) == hl::sort_key(b, lv, l), equal) << a << " <> " << b << " at " << level;
            if (equal) {
                EXPECT_EQ(hl::hash(a, lv, l), hl::hash(b, lv, l)) << a << " <> " << b << " at " << level;
            }
            const std::wstring wa = icu_test::wide(icu_test::unicode(a));
            const std::wstring wb = icu_test::wide(icu_test::unicode(b));
            EXPECT_EQ(hl::compare(wa, wb, lv, l) == 0, equal) << a << " <> " << b << " at " << level;
        }
    }
}

TEST(icu_collation_levels, comparator_sorts_at_its_level)
{
    const std::locale l = icu_test::icu_locale("de_DE.UTF-8");
    std::vector<std::string> v{"b", "A", "a", "\xc3\xa4", "B"};
    // A, a and ä tie at primary, as do b and B, so a stable sort is needed to make the result
    // predictable.
    std::stable_sort(v.begin(), v.end(), hl::comparator<char>(l, cb::primary));
    // Equal at primary keep their order.
    EXPECT_EQ(v, (std::vector<std::string>{"A", "a", "\xc3\xa4", "b", "B"}));
    // Tertiary leaves no ties in this list, so std::sort will do. The accent outranks case, which
    // puts ä after both a and A.
    std::sort(v.begin(), v.end(), hl::comparator<char>(l, cb::tertiary));
    EXPECT_EQ(v, (std::vector<std::string>{"a", "A", "\xc3\xa4", "b", "B"}));
    EXPECT_TRUE(hl::has_collation_levels<char>(l));
    EXPECT_TRUE(hl::has_collation_levels<wchar_t>(l));
}

TEST(icu_collation_levels, backends_without_levels_refuse_them)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    for (const char* backend : {"posix", "std"}) {
        hl::localization_backend_manager m = hl::localization_backend_manager::global();
        m.select(backend, hl::cat_all);
        const std::locale l = hl::generator(m)("de_DE.UTF-8");
        EXPECT_FALSE(hl::has_collation_levels<char>(l)) << backend;
        // The string is compared with itself below, so the refusal has to come even where the
        // answer would plainly be equal.
        const std::string a = "a";
        EXPECT_THROW(hl::compare(a, a, cb::primary, l), std::invalid_argument) << backend;
        EXPECT_THROW(hl::sort_key(a, cb::primary, l), std::invalid_argument) << backend;
        EXPECT_THROW(hl::hash(a, cb::primary, l), std::invalid_argument) << backend;
        // The constructor itself must throw, before the comparator is ever called.
        EXPECT_THROW(hl::comparator<char>(l, cb::primary), std::invalid_argument) << backend;
        EXPECT_EQ(hl::compare(a, std::string("b"), l), -1) << backend << ": the default order still works";
    }
}

TEST(icu_collation, legacy_encodings_collate_as_their_unicode_text)
{
    HALYX_REQUIRE_LOCALE("de_DE.ISO-8859-1");
    const std::locale latin1 = icu_test::icu_locale("de_DE.ISO-8859-1");
    const std::locale utf8 = icu_test::icu_locale("de_DE.UTF-8");
    // The last pair tells collation from byte order: the byte of Z is below that of ä in Latin-1,
    // yet ä sorts with a and so before Z.
    const std::string pairs[][2] = {{"\xc3\xa4rger", "arger"}, {"\xc3\x84pfel", "apfel"}, {"Zebra", "\xc3\xa4rger"}};
    for (const auto& p : pairs) {
        // The pairs are written in UTF-8 and converted here, so ä is the two bytes C3 A4 on the
        // UTF-8 side and the single byte E4 on the Latin-1 side.
        const std::string a = hl::conv::from_utf<char>(p[0], "ISO-8859-1");
        const std::string b = hl::conv::from_utf<char>(p[1], "ISO-8859-1");
        EXPECT_EQ(hl::compare(a, b, latin1), hl::compare(std::string(p[0]), std::string(p[1]), utf8)) << p[0];
    }
}

} // namespace
