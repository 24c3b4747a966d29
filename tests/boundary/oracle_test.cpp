// The boundary facet against ICU's own break iterators on the same text.
#include "boundary_support.hpp"

#include <halyx/locale/boundary.hpp>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include "messages/mo_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace hb = halyx::locale::boundary;

namespace {

// The name becomes part of the generated test name, so it must be unique and made of letters,
// digits or underscores.
struct text_case {
    const char* name;
    const char* locale; // glibc-style name, UTF-8
    const char* utf8;
};

// Chosen for what makes boundaries hard: scripts written without spaces, combining marks, joined
// emoji and flag pairs, abbreviations, line and paragraph separators, and text that is empty or
// has no terminator.
const text_case texts[] = {
    {"english", "en_US.UTF-8",
     "Don't stop: 3.14 and 1,000.5 are numbers. Mail john.doe@example.com or see https://example.org/a?b=c. "
     "Mr. Smith arrived at 10 a.m. Did he? Yes!\n"},
    {"german", "de_DE.UTF-8", "Donaudampfschifffahrtsgesellschaft und Stra\u00dfenbahn z.B. heute. Ein Satz!"},
    {"thai", "th_TH.UTF-8", "\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22\u0e44\u0e21\u0e48\u0e21\u0e35\u0e0a\u0e48"
                             "\u0e2d\u0e07\u0e27\u0e48\u0e32\u0e07\u0e23\u0e30\u0e2b\u0e27\u0e48\u0e32\u0e07\u0e04\u0e33"},
    {"japanese", "ja_JP.UTF-8",
     "\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u306b\u306f\u7a7a\u767d\u304c\u3042\u308a\u307e\u305b\u3093\u3002"
     "\u30ab\u30bf\u30ab\u30ca\u3082\u3042\u308b\u3002"},
    {"hindi", "hi_IN.UTF-8", "\u0928\u092e\u0938\u094d\u0924\u0947 \u0926\u0941\u0928\u093f\u092f\u093e\u0964 "
                             "\u0915\u094d\u0937\u0924\u094d\u0930\u093f\u092f"},
    {"tamil", "ta_IN.UTF-8", "\u0ba4\u0bae\u0bbf\u0bb4\u0bcd \u0b8e\u0bb4\u0bc1\u0ba4\u0bcd\u0ba4\u0bc1"
                             "\u0b95\u0bcd\u0b95\u0bb3\u0bcd"},
    {"emoji", "en_US.UTF-8",
     "\U0001F44D\U0001F3FD family \U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 flags "
     "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7 cafe\u0301"},
    {"arabic", "ar_EG.UTF-8", "\u0645\u064e\u0631\u0652\u062d\u064e\u0628\u064b\u0627 \u0628\u0650\u0627\u0644"
                              "\u0652\u0639\u064e\u0627\u0644\u064e\u0645\u0650. \u0643\u064a\u0641\u061f"},
    {"hebrew", "he_IL.UTF-8", "\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd \u05e2\u05d5\u05b9\u05dc\u05b8\u05dd."},
    {"crlf", "en_US.UTF-8", "line one\r\nline two\r\n\r\nlast"},
    {"paragraphs", "en_US.UTF-8", "Hello\nWorld\n\nEnd. Mr. Smith\u2029came. Dr. Who\n"},
    {"unterminated", "en_US.UTF-8", "no terminator here"},
    {"empty", "en_US.UTF-8", ""},
};

struct kind_case {
    const char* name;
    hb::boundary_type type;
};

// The tests loop over this table or combine it with the texts, so a kind added here is checked in
// them too, provided open_iterator and rule_for handle it.
const kind_case kinds[] = {
    {"chars", hb::boundary_type::character},
    {"words", hb::boundary_type::word},
    {"sentences", hb::boundary_type::sentence},
    {"lines", hb::boundary_type::line},
};

// What ICU says, with positions in code points.
struct expected_break {
    // A count of code points, not of UTF-16 units, so one expectation serves both UTF-8 and
    // UTF-32.
    std::size_t offset;
    // ICU's rule status for the segment that ends at this offset. The entry at 0 ends no segment,
    // and its status is not used.
    int32_t status;
};

// The name must contain a '.', since its position is taken as the length to copy: "de_DE.UTF-8"
// gives "de_DE", and "de_DE@ss=standard" for sentences.
icu::Locale icu_locale_for(const char* posix_name, hb::boundary_type type)
{
    std::string id(posix_name, std::string(posix_name).find('.'));
    // This keyword turns on the locale's abbreviation list, so that "Mr." followed by a capital
    // does not end a sentence.
    if (type == hb::boundary_type::sentence)
        id += "@ss=standard";
    return icu::Locale(id.c_str());
}

// ICU hands over the iterator it creates, and the caller owns it. An ICU error is recorded as a
// test failure without ending the test.
std::unique_ptr<icu::BreakIterator> open_iterator(const icu::Locale& loc, hb::boundary_type type)
{
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> bi;
    switch (type) {
    case hb::boundary_type::character: bi.reset(icu::BreakIterator::createCharacterInstance(loc, err)); break;
    case hb::boundary_type::word: bi.reset(icu::BreakIterator::createWordInstance(loc, err)); break;
    case hb::boundary_type::sentence: bi.reset(icu::BreakIterator::createSentenceInstance(loc, err)); break;
    case hb::boundary_type::line: bi.reset(icu::BreakIterator::createLineInstance(loc, err)); break;
    }
    EXPECT_TRUE(U_SUCCESS(err)) << u_errorName(err);
    return bi;
}

// The locale's abbreviations decide where sentences end, but only the plain
// sentence rules say how they end (the iterator with suppressions reports 0).
struct oracle_iterators {
    std::unique_ptr<icu::BreakIterator> breaks;
    // Null except for sentences; the other kinds read the status from `breaks` itself.
    std::unique_ptr<icu::BreakIterator> status;

    // getBaseName drops the keywords, so "en_US@ss=standard" becomes "en_US" and the second
    // iterator runs the plain rules.
    oracle_iterators(const icu::Locale& loc, hb::boundary_type type)
        : breaks(open_iterator(loc, type)),
          status(type == hb::boundary_type::sentence ? open_iterator(icu::Locale(loc.getBaseName()), type) : nullptr)
    {}
    // The iterators keep a reference to the string, so it must outlive the walk and stay
    // unmodified. Both need the same text, or a position from one would mean nothing to the other.
    void set_text(const icu::UnicodeString& text)
    {
        breaks->setText(text);
        if (status)
            status->setText(text);
    }
    void set_text(UText* text, UErrorCode& err)
    {
        breaks->setText(text, err);
        if (status)
            status->setText(text, err);
    }
    // `p` must be the position `breaks` has just returned, because without a second iterator the
    // status read is simply that of the last break found.
    int32_t status_at(int32_t p) const
    {
        if (!status)
            return breaks->getRuleStatus();
        // The call also moves the second iterator to `p`, which is what makes the status read next
        // belong to `p`. Suppressions only remove breaks, so each one that remains must be a
        // boundary under the plain rules too.
        EXPECT_TRUE(status->isBoundary(p)) << p;
        return status->getRuleStatus();
    }
};

// Walks the text once with ICU. Empty text yields just the entry at 0, because the first next()
// already returns DONE.
std::vector<expected_break> oracle(const icu::UnicodeString& text, const icu::Locale& loc, hb::boundary_type type)
{
    oracle_iterators it(loc, type);
    it.set_text(text);
    std::vector<expected_break> out{{0, 0}};
    // ICU counts in UTF-16 units, so the position is turned into code points: after an emoji
    // stored as a surrogate pair, p is 2 and the offset is 1.
    for (int32_t p = it.breaks->next(); p != icu::BreakIterator::DONE; p = it.breaks->next())
        out.push_back({static_cast<std::size_t>(text.countChar32(0, p)), it.status_at(p)});
    return out;
}

// The kind of segment each ICU status range means.
hb::rule_type rule_for(hb::boundary_type type, int32_t status)
{
    switch (type) {
    case hb::boundary_type::character: return hb::character_any;
    case hb::boundary_type::word: {
        // ICU gives each kind of word a range of one hundred values, in this order. A status of
        // 200 divides to index 2, a letter word; values outside the table count as no word.
        const hb::rule_type by_hundred[] = {hb::word_none, hb::word_number, hb::word_letter, hb::word_kana,
                                            hb::word_ideographic};
        return status >= 0 && status < 500 ? by_hundred[status / 100] : hb::word_none;
    }
    // Values below 100 mean that a terminator or the end of the text closed the sentence, and
    // those from 100 up that a separator such as a newline did.
    case hb::boundary_type::sentence: return status < 100 ? hb::sentence_term : hb::sentence_sep;
    case hb::boundary_type::line: break;
    }
    return status < 100 ? hb::line_soft : hb::line_hard;
}

// Code points before each byte offset of valid UTF-8.
std::size_t code_points_before(const std::string& utf8, std::size_t bytes)
{
    // Continuation bytes have the form 10xxxxxx and are not counted. For "éa", bytes C3 A9 61, the
    // count before offset 2 is 1 and before offset 3 is 2.
    std::size_t n = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        n += (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
    return n;
}

// With a null `utf8` the offsets pass through unchanged. That suits wide text, where one unit is
// one code point, and comparisons made in bytes on both sides.
std::vector<std::pair<std::size_t, hb::rule_type>> in_code_points(const hb::index_type& index, const std::string* utf8)
{
    std::vector<std::pair<std::size_t, hb::rule_type>> out;
    for (const hb::break_info& b : index)
        out.emplace_back(utf8 ? code_points_before(*utf8, b.offset) : b.offset, b.rule);
    return out;
}

// Gives ICU's breaks the shape of the facet's index. The first entry has rule 0, as no segment
// ends at the start of the text; the rest are translated by rule_for.
std::vector<std::pair<std::size_t, hb::rule_type>> expected(const std::vector<expected_break>& breaks,
                                                            hb::boundary_type type)
{
    std::vector<std::pair<std::size_t, hb::rule_type>> out;
    for (const expected_break& b : breaks)
        out.emplace_back(b.offset, out.empty() ? 0 : rule_for(type, b.status));
    return out;
}

class boundary_oracle : public testing::TestWithParam<std::tuple<text_case, kind_case>> {};

TEST_P(boundary_oracle, narrow_utf8_and_wide_match_icu)
{
    const text_case& t = std::get<0>(GetParam());
    const hb::boundary_type type = std::get<1>(GetParam()).type;
    const std::string utf8 = t.utf8;
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    // Computed once in code points, then compared with both the narrow and the wide result, so the
    // two forms must also agree with each other.
    const auto want = expected(oracle(text, icu_locale_for(t.locale, type), type), type);
    const std::locale loc = boundary_test::icu_boundaries(t.locale);

    const hb::index_type narrow = std::use_facet<hb::boundary_indexing<char>>(loc).map(type, utf8.data(),
                                                                                       utf8.data() + utf8.size());
    EXPECT_EQ(in_code_points(narrow, &utf8), want);

    std::wstring wide;
    // Stepping by code point joins surrogate pairs into one wide character, which relies on a
    // 32-bit wchar_t. Offsets into `wide` are then code point offsets already.
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        wide.push_back(static_cast<wchar_t>(text.char32At(i)));
    const hb::index_type w = std::use_facet<hb::boundary_indexing<wchar_t>>(loc).map(type, wide.data(),
                                                                                      wide.data() + wide.size());
    EXPECT_EQ(in_code_points(w, nullptr), want);
}

// Each text is paired with each kind, 13 by 4, giving 52 tests with names such as "thai_words".
INSTANTIATE_TEST_SUITE_P(texts, boundary_oracle, testing::Combine(testing::ValuesIn(texts), testing::ValuesIn(kinds)),
                         [](const testing::TestParamInfo<boundary_oracle::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST(boundary_oracle_8bit, single_byte_code_sets_match_icu_in_byte_offsets)
{
    struct row {
        const char* locale;
        const char* charset;
        const char* utf8;
    };
    const row rows[] = {
        {"de_DE.ISO-8859-1", "ISO-8859-1", "Die Stra\u00dfenbahn f\u00e4hrt z.B. \u00fcber Br\u00fccken. Gr\u00fc\u00dfe!"},
        {"ru_RU.KOI8-R", "KOI8-R", "\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440. "
                                  "\u041a\u0430\u043a \u0434\u0435\u043b\u0430? 42 \u0440\u0443\u0431."},
    };
    for (const row& r : rows) {
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(r.utf8);
        UErrorCode err = U_ZERO_ERROR;
        // One extra byte leaves room for the terminator the converter writes; the resize below
        // then cuts the string to the length it reports.
        std::string bytes(static_cast<std::size_t>(text.length()) + 1, '\0');
        UConverter* cnv = ucnv_open(r.charset, &err);
        bytes.resize(static_cast<std::size_t>(ucnv_fromUChars(cnv, &bytes[0], static_cast<int32_t>(bytes.size()),
                                                              text.getBuffer(), text.length(), &err)));
        ucnv_close(cnv);
        ASSERT_TRUE(U_SUCCESS(err)) << u_errorName(err);
        // With one byte per UTF-16 unit, and no characters outside the basic plane in these rows,
        // byte offsets equal code point offsets and the expectation needs no mapping.
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(text.length()));
        const std::locale loc = boundary_test::icu_boundaries(r.locale);
        for (const kind_case& k : kinds) {
            SCOPED_TRACE(std::string(r.locale) + " " + k.name);
            const auto want = expected(oracle(text, icu_locale_for(r.locale, k.type), k.type), k.type);
            const hb::index_type got = std::use_facet<hb::boundary_indexing<char>>(loc).map(
                k.type, bytes.data(), bytes.data() + bytes.size());
            EXPECT_EQ(in_code_points(got, nullptr), want);
        }
    }
}

// ICU over the same UTF-8 bytes in place, so positions are byte offsets.
std::vector<std::pair<std::size_t, hb::rule_type>> utf8_oracle(const std::string& bytes, const char* locale,
                                                               hb::boundary_type type)
{
    oracle_iterators it(icu_locale_for(locale, type), type);
    UErrorCode err = U_ZERO_ERROR;
    // The UText reads the bytes where they lie, so `bytes` must stay alive and unchanged during
    // the walk. Its native index is a byte offset, and malformed sequences read as U+FFFD.
    UText* ut = utext_openUTF8(nullptr, bytes.data(), static_cast<int64_t>(bytes.size()), &err);
    it.set_text(ut, err);
    std::vector<std::pair<std::size_t, hb::rule_type>> want{{0, 0}};
    for (int32_t p = it.breaks->next(); p != icu::BreakIterator::DONE; p = it.breaks->next())
        want.emplace_back(static_cast<std::size_t>(p), rule_for(type, it.status_at(p)));
    utext_close(ut);
    return want;
}

hb::index_type narrow_map(const std::locale& loc, hb::boundary_type type, const std::string& bytes)
{
    return std::use_facet<hb::boundary_indexing<char>>(loc).map(type, bytes.data(), bytes.data() + bytes.size());
}

// A text of many chunks for the readers that decode a piece at a time:
// words of every length between every kind of separator, so that breaks
// and non-breaks fall on every offset modulo any chunk size up to 256.
std::string long_text(const std::vector<std::string>& words)
{
    // Ten gaps against nine cut lengths: the two cycles line up again only after 90 words, so the
    // same length keeps meeting different separators.
    const char* const gaps[] = {" ", ", ", ". ", "\n", "! ", " (", ") ", "? ", "\n\n", " - "};
    std::string text;
    for (std::size_t i = 0; text.size() < 6000; ++i) {
        const std::string& w = words[i % words.size()];
        // Cut after i % 9 + 1 characters (bytes of a UTF-8 lead or ASCII).
        std::size_t end = 0;
        // Each step takes a lead byte and then its continuation bytes, so a cut never splits a
        // character. Six characters of "Straßenbahnen" end at byte 7, since ß takes two. Words
        // shorter than the limit are taken whole.
        for (std::size_t chars = 0; end < w.size() && chars < i % 9 + 1; ++chars)
            do
                ++end;
            while (end < w.size() && (static_cast<unsigned char>(w[end]) & 0xC0) == 0x80);
        text += w.substr(0, end);
        text += gaps[i % std::size(gaps)];
    }
    return text;
}

// The text in `charset` (null: UTF-8) through iconv, which knows code
// sets ICU has no converter for, one character at a time, with where each
// character starts and the end; every character must fit.
std::string encoded(const icu::UnicodeString& text, const char* charset, std::vector<std::size_t>& starts)
{
    const iconv_t cd = iconv_open(charset ? charset : "UTF-8", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << charset;
    std::string out;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        // Recorded before the character is written, so entry i is where code point i begins. With
        // the end added after the loop there is one entry more than there are characters.
        starts.push_back(out.size());
        std::string one;
        icu::UnicodeString(text, i, text.moveIndex32(i, 1) - i).toUTF8String(one);
        // Enough for one character in the code sets used here; a character that did not fit would
        // make iconv return -1 and fail the check.
        char bytes[8];
        char* in = &one[0];
        char* to = bytes;
        std::size_t in_left = one.size(), out_left = sizeof bytes;
        EXPECT_NE(iconv(cd, &in, &in_left, &to, &out_left), static_cast<std::size_t>(-1)) << charset << " " << one;
        // iconv advances `to` past what it wrote, so the difference is the character's length in
        // bytes, which may be one or several.
        out.append(bytes, static_cast<std::size_t>(to - bytes));
    }
    starts.push_back(out.size());
    iconv_close(cd);
    return out;
}

// Breaks in code units: `units_before[i]` is where code point i starts.
std::vector<std::pair<std::size_t, hb::rule_type>> in_units(const std::vector<std::pair<std::size_t, hb::rule_type>>& cps,
                                                            const std::vector<std::size_t>& units_before)
{
    // Each offset serves as an index, and a break at the end of the text uses the final entry. If
    // é takes two bytes and starts the text, a break at code point 1 moves to byte 2.
    auto out = cps;
    for (auto& b : out)
        b.first = units_before[b.first];
    return out;
}

// Random access from a fresh index at each offset: the segment find()
// answers and the neighbouring boundaries are those of the whole walk.
template<typename CharType>
void check_random_access(const std::basic_string<CharType>& text, hb::boundary_type type, const std::locale& loc,
                         const std::vector<std::pair<std::size_t, hb::rule_type>>& want)
{
    // Mostly on and beside powers of two, where a reader that decodes in pieces is likely to
    // change piece. The text must be longer than 1000 units for every offset to lie inside it.
    std::vector<std::size_t> offsets = {1, 127, 128, 129, 255, 256, 257, 511, 512, 1000, text.size() / 2,
                                        text.size() - 1};
    for (std::size_t pos : offsets) {
        SCOPED_TRACE(pos);
        // Finds the first break beyond `pos`, so the entry before it is the last one at or before
        // `pos`. With breaks at 0, 5 and 6, position 5 gives 6 and 5. Since `want` starts at 0,
        // that earlier entry exists.
        const auto after = std::upper_bound(want.begin(), want.end(), pos,
                                            [](std::size_t p, const auto& b) { return p < b.first; });
        ASSERT_NE(after, want.end());
        const hb::segment_index<CharType> found(type, text, loc);
        const auto seg = found.find(pos);
        ASSERT_NE(seg, found.end());
        EXPECT_EQ(seg->offset(), (after - 1)->first);
        EXPECT_EQ(seg->offset() + seg->length(), after->first);
        // A segment's rule is stored with the break that ends it, hence the later of the two
        // entries.
        EXPECT_EQ(seg->rule(), after->second);
        const hb::segment_index<CharType> around(type, text, loc);
        // preceding() answers strictly before `pos`, so when `pos` is itself a boundary the entry
        // one further back is expected: with breaks at 0, 5 and 6, position 5 gives 0 and position
        // 4 also gives 0.
        EXPECT_EQ(around.preceding(pos), (after - 1)->first == pos ? (after - 2)->first : (after - 1)->first);
        EXPECT_EQ(around.following(pos), after->first);
        EXPECT_EQ(around.is_boundary(pos), (after - 1)->first == pos);
    }
}

// The same text in UTF-8 or a legacy code set and in UTF-32 against ICU
// over its UTF-16, at offsets of the text's own code units.
TEST(boundary_oracle_code_units, long_texts_in_every_form_match_icu)
{
    struct row {
        const char* locale;
        const char* charset; // null: UTF-8
        // Each word must be representable in the row's charset, since the conversion has no
        // fallback for characters that are missing from it.
        std::vector<std::string> words;
    };
    const row rows[] = {
        {"en_US.UTF-8", nullptr,
         {"Stra\u00dfenbahnen", "\u041f\u0440\u0438\u0432\u0435\u0442\u0441\u0442\u0432\u0438\u0435",
          "\U0001F44D\U0001F3FD\U0001F468\u200D\U0001F469\U0001F1E9\U0001F1EA\U0001F600\U0001F601",
          "\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u3067\u3059\u3002", "3.14159265", "Mr. Smith",
          "\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22\u0e44\u0e21\u0e48", "\U00020000\U00020001\U00020002x",
          "e\u0301e\u0301e\u0301e\u0301e\u0301"}},
        {"de_DE.ISO-8859-1", "ISO-8859-1",
         {"Stra\u00dfenbahnf\u00fchrer", "\u00fcberall", "Gr\u00fc\u00dfe", "z.B.", "1.234,50", "\u00c4rger",
          "\u00abZitat\u00bb"}},
        {"ru_RU.KOI8-R", "KOI8-R",
         {"\u041f\u0440\u0438\u0432\u0435\u0442\u0441\u0442\u0432\u0438\u0435", "\u043c\u0438\u0440",
          "\u0451\u043b\u043a\u0430", "42", "\u0440\u0443\u0431.", "\"\u0434\u0430\""}},
        {"bg_BG.CP1251", "CP1251",
         {"\u0417\u0434\u0440\u0430\u0432\u0435\u0439\u0442\u0435", "\u0441\u0432\u044f\u0442",
          "\u044a\u0433\u044a\u043b", "\u201e\u0446\u0438\u0442\u0430\u0442\u201c", "2026",
          "\u0433\u0440."}},
        {"ja_JP.EUC-JP", "EUC-JP",
         {"\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u3067\u3059", "\u30ab\u30bf\u30ab\u30ca", "ABC",
          "\uff11\uff12\uff13", "\u4e00\u4e8c\u4e09\u56db"}},
        // A code set ICU has no converter for: read through the C library's table.
        {"tg_TJ.KOI8-T", "KOI8-T",
         {"\u0422\u043e\u04b7\u0438\u043a\u0438\u0441\u0442\u043e\u043d", "\u04b7\u0443\u043c\u04b3\u0443\u0440\u04e3",
          "\u0493\u0430\u043b\u043b\u0430", "\u049b\u043e\u043d\u0443\u043d", "2026", "\u04b3\u0430\u0444\u0442\u0430."}},
        {"zh_CN.GBK", "GBK",
         {"\u4e2d\u6587\u6587\u672c\u5206\u8bcd", "\u6d4b\u8bd5\u3002", "2026", "\u201c\u5f15\u53f7\u201d"}},
    };
    for (const row& r : rows) {
        // The words are joined and cut as UTF-8 whatever the row's charset; conversion to that
        // charset comes afterwards, from the UTF-16 text.
        const icu::UnicodeString text = icu::UnicodeString::fromUTF8(long_text(r.words));
        std::vector<std::size_t> bytes_before;
        const std::string narrow = encoded(text, r.charset, bytes_before);
        std::wstring wide;
        for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
            wide.push_back(static_cast<wchar_t>(text.char32At(i)));
        // One start per code point plus the end. The byte mapping below indexes this table with
        // code point offsets, so a different size would make it wrong or out of range.
        ASSERT_EQ(bytes_before.size(), wide.size() + 1);
        const std::locale loc = boundary_test::icu_boundaries(r.locale);
        for (const kind_case& k : kinds) {
            SCOPED_TRACE(std::string(r.locale) + " " + k.name);
            const auto want = expected(oracle(text, icu_locale_for(r.locale, k.type), k.type), k.type);
            EXPECT_EQ(in_code_points(std::use_facet<hb::boundary_indexing<wchar_t>>(loc).map(
                                         k.type, wide.data(), wide.data() + wide.size()),
                                     nullptr),
                      want);
            // The same ICU breaks moved to byte offsets. For multibyte charsets these differ from
            // the wide ones; for single-byte charsets the numbers stay the same.
            const auto want_narrow = in_units(want, bytes_before);
            EXPECT_EQ(in_code_points(narrow_map(loc, k.type, narrow), nullptr), want_narrow);
            check_random_access(wide, k.type, loc, want);
            check_random_access(narrow, k.type, loc, want_narrow);
        }
    }
}

TEST(boundary_oracle_invalid, invalid_utf8_breaks_as_icu_walks_the_same_bytes)
{
    // Holds a byte that can never occur in UTF-8, a lead byte followed by a space, and three- and
    // four-byte sequences cut short, with valid text between them.
    const std::string bytes = "ab\xff cd \xc3 ef\xe2\x82 gh. \xf0\x9f\x98 Ok.";
    const std::locale loc = boundary_test::icu_boundaries("en_US.UTF-8");
    for (const kind_case& k : kinds) {
        SCOPED_TRACE(k.name);
        // Both sides are byte offsets, so the comparison needs no count of the characters that
        // malformed bytes stand for.
        EXPECT_EQ(in_code_points(narrow_map(loc, k.type, bytes), nullptr), utf8_oracle(bytes, "en_US.UTF-8", k.type));
    }
}

// Every ordering of one character of each sentence class, as short texts:
// how a sentence ends (terminator, closing marks, spaces, separators, the
// start and end of the text) decides its rule. Greek's tailored rules end a
// question with ';'.
TEST(boundary_oracle_sentences, rules_of_every_ending_match_icu)
{
    // "\r\n" is a piece of its own beside "\r" and "\n", so the pair turns up more often than
    // chance would join it. "Mr." brings the abbreviation list into play.
    const char* const pieces[] = {"a", "A", "1", ".", "?", "!", ")", "\"", "\u00bb", " ", "\t", "\n", "\r",
                                  "\r\n", "\u2029", "\u0085", "\u0301", "\u00ad", ",", "\u65e5", ";", "\u037e",
                                  "\u3002", "Mr."};
    // A fixed seed repeats the same texts on every run with a given standard library. The
    // generator is shared by both locales, so Greek gets other texts than English.
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1), count(1, 10);
    for (const char* locale : {"en_US.UTF-8", "el_GR.UTF-8"}) {
        const std::locale loc = boundary_test::icu_boundaries(locale);
        for (int i = 0; i < 1500; ++i) {
            std::string text;
            // The count is drawn once, before the loop, giving one to ten pieces and never an
            // empty text.
            for (std::size_t n = count(rng); n > 0; --n)
                text += pieces[piece(rng)];
            SCOPED_TRACE(std::string(locale) + " \"" + text + "\"");
            ASSERT_EQ(in_code_points(narrow_map(loc, hb::boundary_type::sentence, text), nullptr),
                      utf8_oracle(text, locale, hb::boundary_type::sentence));
        }
    }
}

// The installed programs' translations, one per line, as running text.
std::string catalog_text(const std::string& lang, std::size_t size)
{
    std::string text;
    for (const char* domain : {"coreutils", "bash", "git", "tar", "grep"}) {
        const std::string path = "/usr/share/locale/" + lang + "/LC_MESSAGES/" + domain + ".mo";
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr)
            continue;
        // The file is closed straight after this, while `mo` is still in use, so the constructor
        // has to have read everything by then.
        const halyx::locale::gnu_gettext::mo_file mo(f);
        std::fclose(f);
        // Entry 0 of a catalog is its header, which names the charset. Catalogs in other code sets
        // are left out because the text is compared as UTF-8.
        if (std::strstr(mo.value(0).first, "charset=UTF-8") == nullptr)
            continue;
        // Starts after the header and stops once `size` is reached, so the last message may
        // overshoot it. Each value is appended up to its first null, which for plural entries
        // takes just the first form.
        for (std::size_t i = 1; i < mo.entry_count() && text.size() < size; ++i)
            text.append(mo.value(static_cast<int>(i)).first).append("\n");
    }
    return text;
}

TEST(boundary_oracle_sentences, rules_over_installed_translations_match_icu)
{
    const std::pair<const char*, const char*> langs[] = {
        {"de", "de_DE.UTF-8"}, {"el", "el_GR.UTF-8"}, {"fr", "fr_FR.UTF-8"}, {"ja", "ja_JP.UTF-8"},
        {"ru", "ru_RU.UTF-8"}, {"zh_CN", "zh_CN.UTF-8"}, {"pl", "pl_PL.UTF-8"}, {"tr", "tr_TR.UTF-8"},
        {"uk", "uk_UA.UTF-8"}, {"fi", "fi_FI.UTF-8"}};
    int checked = 0;
    for (const auto& l : langs) {
        const std::string text = catalog_text(l.first, 300 << 10);
        // No usable catalog for this language, so it is passed over without counting as checked.
        if (text.empty())
            continue;
        ++checked;
        SCOPED_TRACE(l.first);
        const auto want = utf8_oracle(text, l.second, hb::boundary_type::sentence);
        const auto got = in_code_points(narrow_map(boundary_test::icu_boundaries(l.second),
                                                   hb::boundary_type::sentence, text), nullptr);
        // Equal sizes must be settled first, because the loop indexes both lists by the same
        // counter.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], want[i]) << "break " << i << " after \"" << text.substr(i ? want[i - 1].first : 0, 80);
    }
    // With no catalogs at all the loop has compared nothing, so the test reports a skip instead of
    // a pass.
    if (checked == 0)
        GTEST_SKIP() << "no translations installed";
}

} // namespace
