#ifndef HALYX_LOCALE_SRC_FORMATTING_NUMBER_TEXT_HPP
#define HALYX_LOCALE_SRC_FORMATTING_NUMBER_TEXT_HPP

#include "formatting/numpunct_text.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace halyx {
namespace locale {
namespace util {
namespace impl {

/// The positions, counted from the right end of a run of `digits` integer
/// digits, after which `grouping` (std::numpunct format) puts a separator.
/// Calls `cut(count)` from the right, once per group boundary.
template<typename Cut>
void for_each_group_cut(const std::string& grouping, std::size_t digits, Cut cut)
{
    std::size_t done = 0;
    std::size_t index = 0;
    while (!grouping.empty()) {
        const auto size = static_cast<unsigned char>(grouping[index]);
        if (size == 0 || size >= 127) // no further grouping
            return;
        if (digits - done <= size)
            return;
        done += size;
        cut(done);
        if (index + 1 < grouping.size())
            ++index;
    }
}

/// Whether digit groups of these sizes, leftmost first, are what `grouping`
/// writes: every group but the leftmost exactly its size, the leftmost at
/// most its size. One group (no separator) is always right.
bool grouping_matches(const std::string& grouping, const std::vector<unsigned>& groups);

/// A number written in the classic locale (sign, digits, '.', the rest) in
/// the locale's texts: digits grouped with the whole separator, the decimal
/// point's whole text. `sign` receives the length of a leading sign.
std::string localize_number(const char* begin, const char* end, const number_texts& texts, std::size_t& sign);

/// Consumes from `in` the longest of `candidates` (null entries and empty
/// texts are skipped) that the input spells, one byte at a time, never
/// consuming the byte that ends the match. Returns its index, or -1 when
/// none matched; `consumed` tells whether bytes were taken anyway (a text
/// broken off: the input cannot be put back).
template<typename Iter, typename String>
int match_text(Iter& in, Iter end, const String* const* candidates, std::size_t count, bool& consumed)
{
    constexpr std::size_t max_candidates = 16;
    bool alive[max_candidates];
    std::size_t live = 0;
    for (std::size_t i = 0; i < count && i < max_candidates; ++i) {
        alive[i] = candidates[i] != nullptr && !candidates[i]->empty();
        live += alive[i];
    }
    consumed = false;
    int matched = -1;
    for (std::size_t pos = 0; live != 0; ++pos) {
        for (std::size_t i = 0; i < count && i < max_candidates; ++i)
            if (alive[i] && candidates[i]->size() == pos) {
                matched = static_cast<int>(i);
                alive[i] = false;
                --live;
            }
        if (live == 0 || in == end)
            break;
        const auto c = *in;
        std::size_t next = 0;
        for (std::size_t i = 0; i < count && i < max_candidates; ++i) {
            if (alive[i] && (*candidates[i])[pos] != c)
                alive[i] = false;
            next += alive[i];
        }
        if (next == 0)
            break;
        live = next;
        ++in;
        consumed = true;
        matched = -1; // a longer text is under way: the shorter one is no longer what was read
    }
    return matched;
}

template<typename CharType>
bool is_ascii_digit(CharType c)
{
    return c >= CharType('0') && c <= CharType('9');
}

/// Reads a number as the locale writes it with `texts` (sign, grouped
/// digits, for a real the decimal point, fraction and exponent) and gives
/// its classic spelling in `classic`. False when the text cannot be such a
/// number: a separator not between digits, groups the grouping does not
/// write, a separator broken off.
template<typename Iter>
bool read_localized_number(Iter& in, Iter end, const number_texts& texts, bool real, std::string& classic)
{
    if (in != end && (*in == '+' || *in == '-')) {
        classic += *in;
        ++in;
    }
    const bool grouped = !texts.thousands_sep.empty() && !texts.grouping.empty();
    const std::string* candidates[2] = {grouped ? &texts.thousands_sep : nullptr, real ? &texts.decimal_point : nullptr};
    std::vector<unsigned> groups;
    unsigned current = 0;
    bool decimal = false;
    while (in != end) {
        if (is_ascii_digit(*in)) {
            classic += *in;
            ++in;
            ++current;
            continue;
        }
        bool consumed = false;
        const int m = match_text(in, end, candidates, 2, consumed);
        if (m == 0) {
            if (current == 0 || in == end || !is_ascii_digit(*in))
                return false;
            groups.push_back(current);
            current = 0;
            continue;
        }
        if (m == 1)
            decimal = true;
        else if (consumed)
            return false;
        break;
    }
    if (!groups.empty()) {
        groups.push_back(current);
        if (!grouping_matches(texts.grouping, groups))
            return false;
    }
    if (!real)
        return true;
    if (decimal) {
        classic += '.';
        for (; in != end && is_ascii_digit(*in); ++in)
            classic += *in;
    }
    if (in != end && (*in == 'e' || *in == 'E')) {
        classic += 'e';
        ++in;
        if (in != end && (*in == '+' || *in == '-')) {
            classic += *in;
            ++in;
        }
        for (; in != end && is_ascii_digit(*in); ++in)
            classic += *in;
    }
    return true;
}

} // namespace impl
} // namespace util
} // namespace locale
} // namespace halyx

#endif
