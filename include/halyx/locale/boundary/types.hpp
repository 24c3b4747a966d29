#ifndef HALYX_LOCALE_BOUNDARY_TYPES_HPP
#define HALYX_LOCALE_BOUNDARY_TYPES_HPP

#include <cstddef>
#include <cstdint>
#include <vector>

namespace halyx {
namespace locale {
namespace boundary {

/// What a text is cut into.
enum class boundary_type {
    character, ///< user-perceived characters (extended grapheme clusters)
    word,      ///< words, numbers, and the spaces and punctuation between them
    sentence,  ///< sentences, with the locale's abbreviations ("Mr.") not ending one
    line,      ///< the pieces between line-break opportunities
};

/// What is known about the boundary that ends a segment, as bits, so that a
/// mask of several selects segments of any of them.
using rule_type = std::uint32_t;

// Words: the kind of the word the boundary ends.
constexpr rule_type word_none = 0x1;         ///< spaces, punctuation, symbols
constexpr rule_type word_number = 0x2;       ///< 3.14, 1,000
constexpr rule_type word_letter = 0x4;       ///< letters of alphabets and syllabaries other than kana
constexpr rule_type word_kana = 0x8;         ///< hiragana and katakana
constexpr rule_type word_ideographic = 0x10; ///< han ideographs
constexpr rule_type word_any = word_number | word_letter | word_kana | word_ideographic; ///< every word, no spaces
constexpr rule_type word_mask = word_none | word_any;

// Lines: may the line break here, or must it?
constexpr rule_type line_soft = 0x20; ///< a break is allowed
constexpr rule_type line_hard = 0x40; ///< a break is mandatory (a newline)
constexpr rule_type line_mask = line_soft | line_hard;

// Sentences: how the sentence ends.
constexpr rule_type sentence_term = 0x80; ///< with a terminator (. ? !)
constexpr rule_type sentence_sep = 0x100; ///< with a paragraph separator or the end of the text
constexpr rule_type sentence_mask = sentence_term | sentence_sep;

// Characters carry this one bit.
constexpr rule_type character_any = 0x200;

/// One boundary: the offset in code units (bytes for `char`) where a segment
/// ends and the rule of that segment. The first boundary, offset 0, has rule 0.
struct break_info {
    /// Where the segment ends.
    std::size_t offset = 0;
    /// The segment's rule.
    rule_type rule = 0;
};

/// Every boundary of a text in increasing order, from 0 to its length.
using index_type = std::vector<break_info>;

} // namespace boundary
} // namespace locale
} // namespace halyx

#endif
