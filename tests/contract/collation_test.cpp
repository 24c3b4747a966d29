// Collation of whole strings, embedded NULs included, and the agreement of
// compare, keys and hashes, run over every backend.
#include "contract_backends.hpp"

#include "test_locales.hpp"

#include <halyx/locale/collator.hpp>

#include <map>
#include <string_view>
#include <string>
#include <vector>

namespace {

namespace hl = halyx::locale;
using halyx_contract::backend_test;

class contract_collation : public backend_test {};

// Folds the facet's result to -1, 0 or 1, so the callers can test for exact values and negate it.
// The range comes from data() and size(), not from a C string, which is how an embedded NUL
// reaches the facet.
template<typename CharType>
int compare(const std::collate<CharType>& c, const std::basic_string<CharType>& a, const std::basic_string<CharType>& b)
{
    const int r = c.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// The key is only meaningful against another key from the same facet: plain string order on two
// keys should equal compare() on their texts.
template<typename CharType>
std::basic_string<CharType> key(const std::collate<CharType>& c, const std::basic_string<CharType>& s)
{
    return c.transform(s.data(), s.data() + s.size());
}

template<typename CharType>
long hash(const std::collate<CharType>& c, const std::basic_string<CharType>& s)
{
    return c.hash(s.data(), s.data() + s.size());
}

// Gives key order in the same -1, 0, 1 form as compare(), so the two can be matched directly. For
// char, std::string orders bytes as unsigned, so a key byte of 0x80 or more sorts after ASCII.
template<typename CharType>
int key_order(const std::basic_string<CharType>& a, const std::basic_string<CharType>& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// What follows a NUL counts: "x\0a" and "x\0b" differ, and "x" sorts first.
template<typename CharType>
void check_embedded_nul(const std::locale& loc, const std::basic_string<CharType>& x,
                        const std::basic_string<CharType>& xa, const std::basic_string<CharType>& xb)
{
    const auto& c = std::use_facet<std::collate<CharType>>(loc);
    // A comparison that stopped at the NUL would see "x" twice and return 0 here. Testing both
    // directions also catches a result that ignores the order of its arguments.
    EXPECT_EQ(compare(c, xa, xb), -1);
    EXPECT_EQ(compare(c, xb, xa), 1);
    EXPECT_EQ(compare(c, x, xa), -1);
    EXPECT_EQ(compare(c, xa, x), 1);
    // The copy has its own buffer, so the 0 must come from the contents and not from equal
    // pointers.
    EXPECT_EQ(compare(c, xa, std::basic_string<CharType>(xa)), 0);
    EXPECT_NE(key(c, xa), key(c, xb));
    EXPECT_EQ(key_order(key(c, xa), key(c, xb)), -1);
    EXPECT_EQ(key_order(key(c, x), key(c, xa)), -1);
    // Different texts may in general share a hash; for this pair, equal values would point to a
    // hash that ended at the NUL.
    EXPECT_NE(hash(c, xa), hash(c, xb));
    // A comparator blind to what follows the NUL would treat all three texts as one key, and the
    // map would end with size 1.
    std::map<std::basic_string<CharType>, int, hl::comparator<CharType>> m{hl::comparator<CharType>(loc)};
    m[x] = 1;
    m[xa] = 2;
    m[xb] = 3;
    EXPECT_EQ(m.size(), 3u);
}

TEST_P(contract_collation, embedded_nul_is_part_of_the_text)
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.ISO-8859-1", "C"}) {
        SCOPED_TRACE(name);
        // The "C" locale needs no installed data, so it skips the requirement. The std::string
        // makes this a comparison of text; two const char* would compare addresses.
        if (std::string(name) != "C") {
            HALYX_REQUIRE_LOCALE(name);
        }
        const std::locale loc = make(name);
        // The length 3 is needed: without it the constructor stops at the NUL and yields "x". The
        // explicit <char> lets the literal "x" convert to std::string, which deduction would
        // refuse.
        check_embedded_nul<char>(loc, "x", std::string("x\0a", 3), std::string("x\0b", 3));
        check_embedded_nul<wchar_t>(loc, L"x", std::wstring(L"x\0a", 3), std::wstring(L"x\0b", 3));
    }
}

// The library's calls on whole strings and C strings compare them in place,
// calls on views and the facet copy them: every form gives one order.
TEST_P(contract_collation, every_text_form_orders_alike)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::locale loc = make("de_DE.UTF-8");
    const auto& c = std::use_facet<std::collate<char>>(loc);
    const hl::comparator<char> less(loc);
    // With one more letter added, the two long texts differ only at character 301, so a form that
    // cut its input at 300 or earlier would call them equal.
    const std::string long_word(300, 'm');
    const std::vector<std::string> texts = {"",      "a",    "Apfel", "\xc3\xa4pfel", "zebra", std::string("x\0a", 3),
                                            "x",     std::string("x\0", 2), long_word + "a", long_word + "b"};
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            SCOPED_TRACE(testing::Message() << '"' << a << "\" / \"" << b << '"');
            const int order = compare(c, a, b);
            // The facet's folded result is the reference. The library's own result is not folded,
            // so it must itself be exactly -1, 0 or 1.
            EXPECT_EQ(hl::compare(a, b, loc), order);
            EXPECT_EQ(hl::compare(std::string_view(a), std::string_view(b), loc), order);
            EXPECT_EQ(less(a, b), order < 0);
            // A C string ends at its first NUL: "x\0a" would be read as "x" and rightly order
            // differently, so such pairs are left out.
            if (a.find('\0') == std::string::npos && b.find('\0') == std::string::npos) {
                EXPECT_EQ(hl::compare(a.c_str(), b.c_str(), loc), order);
            }
        }
    }
    // A null C string is expected to act as empty text: equal to "" and before "a".
    const char* const null_text = nullptr;
    EXPECT_EQ(hl::compare(null_text, "", loc), 0);
    EXPECT_EQ(hl::compare(null_text, "a", loc), -1);
    EXPECT_EQ(hl::compare(L"b", std::wstring(L"x\0", 2), loc), -1);
}

// Equal keys, equal comparison and equal hashes go together; keys sort as
// compare does (for texts that differ in their letters: glibc's keys and
// strcoll may order some pairs differing only in punctuation apart).
template<typename CharType>
void check_agreement(const std::locale& loc, const std::vector<std::basic_string<CharType>>& texts)
{
    const auto& c = std::use_facet<std::collate<CharType>>(loc);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = 0; j < texts.size(); ++j) {
            SCOPED_TRACE(testing::Message() << "texts " << i << " and " << j);
            const auto& a = texts[i];
            const auto& b = texts[j];
            const int order = compare(c, a, b);
            // Swapping the arguments must flip the sign. Where i equals j this also forces 0, the
            // only value equal to its own negation.
            EXPECT_EQ(order, -compare(c, b, a));
            EXPECT_EQ(key_order(key(c, a), key(c, b)), order);
            // Checked one way only, since texts that compare unequal are still free to share a
            // hash.
            if (order == 0) {
                EXPECT_EQ(hash(c, a), hash(c, b));
            }
        }
    }
}

TEST_P(contract_collation, keys_compare_and_hashes_agree)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    HALYX_REQUIRE_LOCALE("sv_SE.UTF-8");
    const std::vector<std::string> words = {
        "apfel", "Apfel", "\xc3\xa4pfel", "birne", "zebra", "\xc3\xa5sna", "", std::string("x\0a", 3),
        std::string("x\0b", 3), "x", "xa", std::string(300, 'm') + "a", std::string(300, 'm') + "b"};
    const std::vector<std::wstring> wide = {L"apfel", L"Apfel", L"\u00e4pfel", L"birne", L"zebra", L"\u00e5sna",
                                            L"", std::wstring(L"x\0a", 3), std::wstring(L"x\0b", 3), L"x", L"xa"};
    for (const char* name : {"de_DE.UTF-8", "sv_SE.UTF-8"}) {
        SCOPED_TRACE(name);
        const std::locale loc = make(name);
        check_agreement(loc, words);
        check_agreement(loc, wide);
    }
}

HALYX_CONTRACT_SUITE(contract_collation);

} // namespace
