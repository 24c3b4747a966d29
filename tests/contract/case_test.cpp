// Case conversion: one table of texts, run over every backend. A row has a
// value of its own for a backend only where the README's backend table
// documents the difference (icu's full mappings).
#include "contract_backends.hpp"

#include "test_locales.hpp"

#include <halyx/locale/conversion.hpp>
#include <halyx/locale/encoding.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace hl = halyx::locale;
using how = hl::converter_base::conversion_type;
using halyx_contract::backend_test;

template<typename CharType>
struct case_row {
    using string_type = std::basic_string<CharType>;
    using differences = std::map<std::string, string_type>;

    case_row(const char* l, how k, string_type i, string_type o, differences d = differences())
        : locale(l), kind(k), in(std::move(i)), out(std::move(o)), differs(std::move(d))
    {
    }

    const char* locale;
    how kind;
    string_type in;
    string_type out;
    differences differs; // backend -> its value, where the README documents it
};

template<typename CharType>
void check(const std::string& backend, const case_row<CharType>& r, const std::locale& loc)
{
    const auto& cv = std::use_facet<hl::converter<CharType>>(loc);
    const auto run = [&] { return cv.convert(r.kind, r.in.data(), r.in.data() + r.in.size()); };
    const auto other = r.differs.find(backend);
    std::basic_string<CharType> result;
    ASSERT_NO_THROW(result = run());
    EXPECT_EQ(result, other == r.differs.end() ? r.out : other->second);
}

template<typename CharType>
void run_table(const std::string& backend, const std::vector<case_row<CharType>>& rows,
               std::locale (*make)(const std::string&, const std::string&))
{
    for (const case_row<CharType>& r : rows) {
        SCOPED_TRACE(std::string(r.locale) + " kind " + std::to_string(static_cast<int>(r.kind)) + " row " +
                     std::to_string(&r - rows.data()));
        if (std::string(r.locale) != "C") {
            HALYX_REQUIRE_LOCALE(r.locale);
        }
        check(backend, r, make(backend, r.locale));
    }
}

const how upper = how::to_upper_case;
const how lower = how::to_lower_case;
const how fold = how::to_lower_case_alt;

class contract_case : public backend_test {};

TEST_P(contract_case, narrow_text)
{
    const std::vector<case_row<char>> rows = {
        // Turkic i: ASCII too follows the locale's data (dotted capital, dotless small).
        {"tr_TR.UTF-8", upper, "istanbul \xc4\xb1", "\xc4\xb0STANBUL I"},
        {"tr_TR.UTF-8", lower, "I\xc4\xb0", "\xc4\xb1i"},
        {"tr_TR.UTF-8", fold, "I", "\xc4\xb1"},
        {"tr_TR.ISO-8859-9", upper, "i", "\xdd"},
        {"tr_TR.ISO-8859-9", lower, "I", "\xfd"},
        {"tr_CY.UTF-8", upper, "i", "\xc4\xb0"},
        {"az_AZ.UTF-8", upper, "i", "\xc4\xb0"},
        {"az_AZ.UTF-8", lower, "I", "\xc4\xb1"},
        // The C library has the Turkic i for these languages too; ICU for tr and az only.
        {"ku_TR.UTF-8", upper, "i", "\xc4\xb0", {{"icu", "I"}}},
        {"crh_UA.UTF-8", upper, "i", "\xc4\xb0", {{"icu", "I"}}},
        {"tt_RU.UTF-8@iqtelif", upper, "i", "\xc4\xb0", {{"icu", "I"}}},
        // Elsewhere ASCII keeps its plain pairs.
        {"de_DE.UTF-8", upper, "istanbul", "ISTANBUL"},
        {"C", upper, "abc \xc3\xa9", "ABC \xc3\xa9"},
        // Sharp s has no capital of one letter; ICU writes SS.
        {"de_DE.UTF-8", upper, "stra\xc3\x9f" "e caf\xc3\xa9", "STRA\xc3\x9f" "E CAF\xc3\x89", {{"icu", "STRASSE CAF\xc3\x89"}}},
        {"de_DE.ISO-8859-1", upper, "stra\xdf" "e caf\xe9", "STRA\xdf" "E CAF\xc9", {{"icu", "STRASSE CAF\xc9"}}},
        {"de_DE.UTF-8", lower, "\xc3\x84PFEL \xc3\x89T\xc3\x89", "\xc3\xa4pfel \xc3\xa9t\xc3\xa9"},
        {"de_DE.UTF-8", fold, "\xc3\x96L", "\xc3\xb6l"},
        // Greek final sigma needs context that one-to-one mapping has not.
        {"el_GR.UTF-8", lower, "\xce\x9f\xce\x94\xce\x9f\xce\xa3", "\xce\xbf\xce\xb4\xce\xbf\xcf\x83",
         {{"icu", "\xce\xbf\xce\xb4\xce\xbf\xcf\x82"}}},
        {"el_GR.UTF-8", upper, "\xce\xbf\xce\xb4\xce\xbf\xcf\x82", "\xce\x9f\xce\x94\xce\x9f\xce\xa3"},
        // Mappings that change the UTF-8 length: U+0250 (2 bytes) and U+2C6F (3 bytes).
        {"de_DE.UTF-8", upper, "x\xc9\x90\xc9\x90", "X\xe2\xb1\xaf\xe2\xb1\xaf"},
        {"de_DE.UTF-8", lower, "\xe2\xb1\xaf" "A", "\xc9\x90" "a"},
        {"ru_RU.UTF-8", upper, "\xd0\xbc\xd0\xb8\xd1\x80", "\xd0\x9c\xd0\x98\xd0\xa0"},
        {"ru_RU.KOI8-R", upper, "\xcd\xc9\xd2", "\xed\xe9\xf2"},
        {"ru_RU.KOI8-R", lower, "\xed\xe9\xf2 OK", "\xcd\xc9\xd2 ok"},
        // GBK: U+4E64 is 81 61, whose trail byte is an ASCII letter and stays.
        {"zh_CN.GBK", upper, "a\x81\x61Z", "A\x81\x61Z"},
        {"zh_CN.GBK", lower, "a\x81\x61Z", "a\x81\x61z"},
        // BIG5-HKSCS 88 A7 is U+00EA, whose capital 88 66 the encoder holds
        // back for a combining mark that may follow.
        {"zh_HK.BIG5-HKSCS", upper, "\x88\xa7", "\x88\x66"},
        {"zh_HK.BIG5-HKSCS", upper, "\x88\xa7x\x88\xa7", "\x88\x66X\x88\x66"},
        {"zh_HK.BIG5-HKSCS", lower, "\x88\x66", "\x88\xa7"},
        // The four codes read as two code points (U+00CA U+0304 and the like) stay.
        {"zh_HK.BIG5-HKSCS", upper, "\x88\x62\x88\x64\x88\xa3\x88\xa5", "\x88\x62\x88\x64\x88\xa3\x88\xa5"},
        {"zh_HK.BIG5-HKSCS", lower, "\x88\x62\x88\x64\x88\xa3\x88\xa5", "\x88\x62\x88\x64\x88\xa3\x88\xa5"},
        {"zh_HK.BIG5-HKSCS", upper, "\x88\xa7\x88\x62", "\x88\x66\x88\x62"},
        // Bytes that start no character, and a character cut off at the end,
        // are kept where they were; the text around them is mapped.
        {"de_DE.UTF-8", upper, "a\xff" "b\xc3\xa9\x80", "A\xff" "B\xc3\x89\x80"},
        {"de_DE.UTF-8", upper, "\xed\xa0\x80" "a", "\xed\xa0\x80" "A"},
        {"de_DE.UTF-8", upper, "ab\xc3", "AB\xc3"},
        {"de_DE.UTF-8", lower, "AB\xe2\x82", "ab\xe2\x82"},
        {"zh_CN.GBK", upper, "a\xff" "b\x81", "A\xff" "B\x81"},
        {"zh_CN.GBK", upper, "\x81\x61\x81", "\x81\x61\x81"},
        {"zh_HK.BIG5-HKSCS", upper, "\x88\xa7\x88", "\x88\x66\x88"},
        // A lead byte without its trail byte: the letter after it is a letter.
        {"zh_HK.BIG5-HKSCS", upper, "\x88 a", "\x88 A"},
        {"zh_CN.GBK", upper, "\x81 b", "\x81 B"},
        // Kinds that posix and std do not perform leave the text as it is.
        {"de_DE.UTF-8", how::to_title_case, "hello wORLD", "hello wORLD", {{"icu", "Hello World"}}},
        {"de_DE.UTF-8", how::normalization, "e\xcc\x81", "e\xcc\x81", {{"icu", "\xc3\xa9"}}},
        {"de_DE.UTF-8", upper, "", ""},
    };
    run_table<char>(backend(), rows, &halyx_contract::make_locale);
}

TEST_P(contract_case, wide_text)
{
    const std::vector<case_row<wchar_t>> rows = {
        {"tr_TR.UTF-8", upper, L"i\u0131", L"\u0130I"},
        {"tr_TR.UTF-8", lower, L"I\u0130", L"\u0131i"},
        {"az_AZ.UTF-8", upper, L"i", L"\u0130"},
        {"de_DE.UTF-8", upper, L"stra\u00dfe", L"STRA\u00dfE", {{"icu", L"STRASSE"}}},
        {"el_GR.UTF-8", lower, L"\u039f\u0394\u039f\u03a3", L"\u03bf\u03b4\u03bf\u03c3", {{"icu", L"\u03bf\u03b4\u03bf\u03c2"}}},
        // The wide mapping is by code point, whatever the narrow code set.
        {"ru_RU.KOI8-R", upper, L"\u043c\u0438\u0440", L"\u041c\u0418\u0420"},
        {"de_DE.ISO-8859-1", upper, L"\u00e9\u0144", L"\u00c9\u0143"},
        // Units that are no code point are kept.
        {"de_DE.UTF-8", upper, std::wstring(L"a") + wchar_t(0xd800) + L"b", std::wstring(L"A") + wchar_t(0xd800) + L"B"},
        {"de_DE.UTF-8", how::to_title_case, L"abc", L"abc", {{"icu", L"Abc"}}},
    };
    run_table<wchar_t>(backend(), rows, &halyx_contract::make_locale);
}

// Multibyte code sets other than UTF-8 are mapped character by character: a
// trail byte that is an ASCII letter stays, and a mapping the code set
// cannot write leaves the character as it was.
struct multibyte_row {
    const char* locale;
    const char* charset;
    std::wstring text, upper, lower;
};

TEST_P(contract_case, multibyte_code_sets_map_whole_characters)
{
    const multibyte_row rows[] = {
        // U+4E64 is 81 61 and U+4E04 is 81 41; GBK has no capital of U+00E9.
        {"zh_CN.GBK", "GBK", L"a\u4e64Z\u03b1\uff41\u00e9", L"A\u4e64Z\u0391\uff21\u00e9", L"a\u4e64z\u03b1\uff41\u00e9"},
        {"zh_CN.GBK", "GBK", L"\u4e04\u0391", L"\u4e04\u0391", L"\u4e04\u03b1"},
        // GB18030 writes every code point: U+00C9 takes four bytes.
        {"zh_CN.GB18030", "GB18030", L"\u00e9\u4e64x", L"\u00c9\u4e64X", L"\u00e9\u4e64x"},
        // U+4E02 is the three-byte 8F B0 A1.
        {"ja_JP.EUC-JP", "EUC-JP", L"\uff41\u03b1\u4e02\u0436", L"\uff21\u0391\u4e02\u0416", L"\uff41\u03b1\u4e02\u0436"},
        {"zh_TW.BIG5", "BIG5", L"\u4e59\u03b1b", L"\u4e59\u0391B", L"\u4e59\u03b1b"},
        {"zh_TW.EUC-TW", "EUC-TW", L"\u4e59\u03b1b", L"\u4e59\u0391B", L"\u4e59\u03b1b"},
        {"ko_KR.EUC-KR", "EUC-KR", L"\u03c9\uac00q", L"\u03a9\uac00Q", L"\u03c9\uac00q"},
        {"de_DE.ISO-8859-1", "ISO-8859-1", L"gr\u00fcn", L"GR\u00dcN", L"gr\u00fcn"},
    };
    for (const multibyte_row& r : rows) {
        SCOPED_TRACE(r.locale);
        HALYX_REQUIRE_LOCALE(r.locale);
        const std::locale l = make(r.locale);
        const auto bytes = [&](const std::wstring& w) { return hl::conv::from_utf(w, r.charset, hl::conv::stop_on_invalid); };
        EXPECT_EQ(hl::to_upper(bytes(r.text), l), bytes(r.upper));
        EXPECT_EQ(hl::to_lower(bytes(r.text), l), bytes(r.lower));
    }
}

HALYX_CONTRACT_SUITE(contract_case);

} // namespace
