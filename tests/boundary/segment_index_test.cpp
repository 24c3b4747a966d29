// What the segment index promises its callers, on text whose answer is known.
#include "boundary_support.hpp"

#include <halyx/locale/boundary.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace hb = halyx::locale::boundary;

namespace {

// Copies each segment with str(), so the result owns its strings and can be compared after the
// index is gone. Iteration follows the rule mask set on the index, so the same helper shows either
// the whole text or only the kinds of segment selected.
template<typename CharType>
std::vector<std::basic_string<CharType>> texts_of(const hb::segment_index<CharType>& index)
{
    std::vector<std::basic_string<CharType>> out;
    for (const hb::segment<CharType>& s : index)
        out.push_back(s.str());
    return out;
}

// The function-local static is built on the first call and lives until the program ends, so
// callers may hold the reference.
const std::locale& en()
{
    static const std::locale l = boundary_test::icu_boundaries("en_US.UTF-8");
    return l;
}

TEST(segment_index, words_keep_contractions_and_numbers_whole_and_say_their_kind)
{
    hb::segment_index<char> words(hb::boundary_type::word, "Don't stop: 3.14 is \u65e5\u672c.", en());
    // Iteration now skips segments of kind word_none. The text splits into eleven segments, and
    // the spaces, the colon and the full stop drop out to leave five.
    words.rule(hb::word_any);
    EXPECT_EQ(texts_of(words), (std::vector<std::string>{"Don't", "stop", "3.14", "is", "\u65e5\u672c"}));
    std::vector<hb::rule_type> kinds;
    for (const auto& w : words)
        kinds.push_back(w.rule());
    EXPECT_EQ(kinds, (std::vector<hb::rule_type>{hb::word_letter, hb::word_letter, hb::word_number, hb::word_letter,
                                                  hb::word_ideographic}));
    // The opposite mask on the same index gives the six segments left out above. The rule is
    // applied when iterating, so the text does not have to be indexed again.
    words.rule(hb::word_none);
    EXPECT_EQ(texts_of(words), (std::vector<std::string>{" ", ":", " ", " ", " ", "."}));
}

TEST(segment_index, sentences_do_not_end_after_the_locales_abbreviations)
{
    const hb::segment_index<char> s(hb::boundary_type::sentence, "Mr. Smith arrived. Did he? Yes!", en());
    // The space after a terminator belongs to the sentence it follows, so the pieces still join up
    // to the full text. "Mr. " opens no new sentence, although a capital letter comes next.
    EXPECT_EQ(texts_of(s), (std::vector<std::string>{"Mr. Smith arrived. ", "Did he? ", "Yes!"}));
}

TEST(segment_index, sentences_say_whether_a_terminator_or_a_separator_ends_them)
{
    hb::segment_index<char> s(hb::boundary_type::sentence, "Hello\nWorld\n\nEnd. Mr. Smith came? Yes", en());
    std::vector<std::pair<std::string, hb::rule_type>> got;
    for (const auto& seg : s)
        got.emplace_back(seg.str(), seg.rule());
    // Each newline ends a sentence as a separator, so the blank line becomes a segment of its own
    // holding just "\n". "Yes" has no terminator and ends with the text, which is also reported as
    // sentence_sep.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, hb::rule_type>>{{"Hello\n", hb::sentence_sep},
                                                                       {"World\n", hb::sentence_sep},
                                                                       {"\n", hb::sentence_sep},
                                                                       {"End. ", hb::sentence_term},
                                                                       {"Mr. Smith came? ", hb::sentence_term},
                                                                       {"Yes", hb::sentence_sep}}));
    // Filtering hides segments but does not merge them with their neighbours: "Yes" stays "Yes"
    // and does not take in the skipped "Mr. Smith came? " before it.
    s.rule(hb::sentence_sep);
    EXPECT_EQ(texts_of(s), (std::vector<std::string>{"Hello\n", "World\n", "\n", "Yes"}));
}

// The index only points into the text, so a temporary string must not compile.
static_assert(!std::is_constructible<hb::segment_index<char>, hb::boundary_type, std::string&&, const std::locale&>::value,
              "an index over a temporary string would dangle");
// Two arguments instead of three, so the form that leaves the locale out must refuse a temporary
// too.
static_assert(!std::is_constructible<hb::segment_index<wchar_t>, hb::boundary_type, std::wstring>::value,
              "an index over a temporary string would dangle");
// These also give the refusals above their meaning: is_constructible is false for any unsupported
// argument list, so the same lists must be shown to work with an lvalue, a pointer or a view.
static_assert(std::is_constructible<hb::segment_index<char>, hb::boundary_type, std::string&>::value &&
                  std::is_constructible<hb::segment_index<char>, hb::boundary_type, const std::string&>::value &&
                  std::is_constructible<hb::segment_index<char>, hb::boundary_type, const char*>::value &&
                  std::is_constructible<hb::segment_index<char>, hb::boundary_type, std::string_view>::value,
              "lasting text is still accepted");

TEST(segment_index, characters_are_whole_grapheme_clusters)
{
    // Five clusters in a row: a letter with a combining accent, three emoji held together by
    // joiners, a flag made of two regional indicators, CR LF, and an emoji with a skin tone. The
    // text is a named string because the index points into it.
    const std::string text = "e\u0301\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F1E9\U0001F1EA\r\n\U0001F44D\U0001F3FD";
    const hb::segment_index<char> c(hb::boundary_type::character, text, en());
    EXPECT_EQ(texts_of(c), (std::vector<std::string>{"e\u0301", "\U0001F468\u200D\U0001F469\u200D\U0001F467",
                                                      "\U0001F1E9\U0001F1EA", "\r\n", "\U0001F44D\U0001F3FD"}));
}

TEST(segment_index, lines_tell_mandatory_breaks_from_allowed_ones)
{
    const hb::segment_index<char> l(hb::boundary_type::line, "hello world\nnext one", en());
    std::vector<std::pair<std::string, hb::rule_type>> got;
    for (const auto& s : l)
        got.emplace_back(s.str(), s.rule());
    // Only the newline makes a hard break. The end of the text counts as a soft one, so "one" is
    // line_soft.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, hb::rule_type>>{
                       {"hello ", hb::line_soft}, {"world\n", hb::line_hard}, {"next ", hb::line_soft},
                       {"one", hb::line_soft}}));
}

TEST(segment_index, positions_at_before_and_after)
{
    const hb::segment_index<char> w(hb::boundary_type::word, "ab cd", en());
    std::vector<std::size_t> offsets;
    for (const hb::break_info& b : w.breaks())
        offsets.push_back(b.offset);
    // Both ends of the text are breaks, so three segments have four: "ab" ends at 2, the space at
    // 3 and "cd" at 5.
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 2, 3, 5}));
    EXPECT_TRUE(w.is_boundary(0));
    EXPECT_FALSE(w.is_boundary(1));
    EXPECT_TRUE(w.is_boundary(5));
    // following() and preceding() look strictly past the position given, even when it is a
    // boundary itself: from 2 the next is 3. They return npos when nothing lies on that side.
    EXPECT_EQ(w.following(0), 2u);
    EXPECT_EQ(w.following(2), 3u);
    EXPECT_EQ(w.following(4), 5u);
    EXPECT_EQ(w.following(5), w.npos);
    EXPECT_EQ(w.preceding(3), 2u);
    EXPECT_EQ(w.preceding(0), w.npos);
    // A position beyond the end is accepted and gives the last boundary.
    EXPECT_EQ(w.preceding(99), 5u);
    EXPECT_EQ(w.at_or_preceding(1), 0u);
    EXPECT_EQ(w.at_or_following(1), 2u);
    // The at_or_ forms may return the position itself: 3 is a boundary and stays 3, where
    // following(3) would go on to 5.
    EXPECT_EQ(w.at_or_following(3), 3u);
    // ASSERT rather than EXPECT, because the next lines dereference the iterator and must not run
    // on end().
    ASSERT_NE(w.find(4), w.end());
    EXPECT_EQ(w.find(4)->text(), "cd");
    EXPECT_EQ(w.find(4)->offset(), 3u);
    // Position 5 is a boundary but lies in no segment, since the last one covers offsets 3 and 4.
    EXPECT_EQ(w.find(5), w.end());
    EXPECT_EQ((--w.find(4))->text(), " ");

    // Positions inside a UTF-8 sequence: "ab \u00e9" has boundaries 0, 2, 3, 5.
    const hb::segment_index<char> e(hb::boundary_type::word, "ab \u00e9", en());
    // The accented letter takes bytes 3 and 4, so 4 falls inside a character. Lookups from there
    // still work and land on the segment starting at 3.
    EXPECT_FALSE(e.is_boundary(4));
    EXPECT_EQ(e.preceding(4), 3u);
    EXPECT_EQ(e.following(3), 5u);
    EXPECT_EQ(e.find(4)->offset(), 3u);
}

TEST(segment_index, segments_joined_give_the_text_back_forwards_and_backwards)
{
    const std::string text = "Thai \u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22 and CRLF\r\nend. Two? \U0001F44D\U0001F3FD";
    for (hb::boundary_type type : {hb::boundary_type::character, hb::boundary_type::word,
                                   hb::boundary_type::sentence, hb::boundary_type::line}) {
        const hb::segment_index<char> index(type, text, en());
        std::string joined;
        for (const auto& s : index) {
            // Each segment must start exactly where the joined text ends so far, which rules out
            // gaps and overlaps as well as wrong content.
            EXPECT_EQ(s.offset(), joined.size());
            joined += s.str();
        }
        EXPECT_EQ(joined, text);
        std::vector<std::string> backwards;
        // The decrement comes before the dereference because end() refers to no segment; the loop
        // stops once begin() has been read.
        for (auto it = index.end(); it != index.begin();)
            backwards.push_back((--it)->str());
        std::reverse(backwards.begin(), backwards.end());
        EXPECT_EQ(backwards, texts_of(index));
    }
}

TEST(segment_index, iterator_ranges_and_wide_text)
{
    const std::string text = "one two";
    const hb::segment_index<char> from_range(hb::boundary_type::word, text.begin(), text.end(), en());
    EXPECT_EQ(texts_of(from_range), (std::vector<std::string>{"one", " ", "two"}));

    const std::vector<wchar_t> wide = {L'\u00e9', L't', L'\u00e9', L' ', L'\U0001F600'};
    hb::segment_index<wchar_t> w(hb::boundary_type::word, wide.begin(), wide.end(), en());
    // The mask drops the space and the emoji, so one word is left of the five wide characters.
    w.rule(hb::word_any);
    ASSERT_EQ(std::distance(w.begin(), w.end()), 1);
    EXPECT_EQ(w.begin()->text(), std::wstring_view(L"\u00e9t\u00e9"));

    const hb::segment_index<char> empty(hb::boundary_type::sentence, std::string_view(), en());
    EXPECT_EQ(empty.begin(), empty.end());
    // Empty text has no segments but still one break, where its start and end coincide.
    EXPECT_EQ(empty.breaks().size(), 1u);
}

TEST(segment_index, segments_outlive_their_index)
{
    const std::string text = "alpha beta gamma";
    std::vector<hb::segment<char>> kept;
    {
        hb::segment_index<char> w(hb::boundary_type::word, text, en());
        w.rule(hb::word_any);
        // The segments are copied out before the index is destroyed. They still refer to the
        // characters of text, which is why text is declared outside the inner block.
        kept.assign(w.begin(), w.end());
    }
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[2].text(), "gamma");
    EXPECT_EQ(kept[2].offset(), 11u);
}

TEST(segment_index, locales_without_the_facet_throw_bad_cast)
{
    halyx::locale::generator gen; // every category with posix
    const std::locale posix = gen("en_US.UTF-8");
    // The constructor itself throws, so a locale lacking the facet is noticed before any
    // iteration.
    EXPECT_THROW(hb::segment_index<char>(hb::boundary_type::word, "a b", posix), std::bad_cast);
    EXPECT_THROW(hb::segment_index<wchar_t>(hb::boundary_type::word, L"a b", std::locale::classic()), std::bad_cast);
}

} // namespace
