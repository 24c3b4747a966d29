#ifndef HALYX_LOCALE_SRC_FORMATTING_NUMBER_TEXT_HPP
#define HALYX_LOCALE_SRC_FORMATTING_NUMBER_TEXT_HPP

#include "formatting/numpunct_text.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace halyx {
namespace locale {
namespace util {
namespace impl {

template<typename CharType>
bool is_ascii_digit(CharType c)
{
    return c >= CharType('0') && c <= CharType('9');
}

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

/// The sizes of the digit groups read so far, leftmost first: on the stack
/// for every number a reader meets in practice.
class digit_groups {
public:
    void push_back(unsigned size)
    {
        if (count_ < inline_size)
            local_[count_] = size;
        else
            spill_.push_back(size);
        ++count_;
    }
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    unsigned operator[](std::size_t i) const { return i < inline_size ? local_[i] : spill_[i - inline_size]; }

private:
    static constexpr std::size_t inline_size = 24;
    unsigned local_[inline_size] = {};
    std::vector<unsigned> spill_;
    std::size_t count_ = 0;
};

/// Whether digit groups of these sizes, leftmost first, are what `grouping`
/// writes: every group but the leftmost exactly its size, the leftmost at
/// most its size. One group (no separator) is always right.
bool grouping_matches(const std::string& grouping, const digit_groups& groups);

/// Writes a number written in the classic locale (sign, digits, '.', the
/// rest) in the locale's texts: digits grouped with the whole separator,
/// the decimal point's whole text. Plain loops: the pieces are a few bytes.
template<typename Out, typename CharType>
Out localize_number(const char* begin, const char* end, const basic_number_texts<CharType>& texts, Out out)
{
    auto put = [&out](const char* b, const char* e) {
        for (; b != e; ++b)
            *out++ = static_cast<CharType>(*b);
    };
    auto put_text = [&out](const std::basic_string<CharType>& t) {
        for (const CharType c : t)
            *out++ = c;
    };
    const char* p = begin;
    if (p != end && (*p == '+' || *p == '-'))
        *out++ = static_cast<CharType>(*p++);
    const char* digits = p;
    while (p != end && is_ascii_digit(*p))
        ++p;
    const std::size_t n = static_cast<std::size_t>(p - digits);
    if (texts.thousands_sep.empty()) {
        put(digits, p);
    } else {
        // Cuts come from the right; write left to right between them.
        // At most one cut per digit; huge reals have thousands of digits.
        std::size_t local[64];
        std::vector<std::size_t> heap;
        std::size_t* cuts = local;
        if (n > 64) {
            heap.resize(n);
            cuts = heap.data();
        }
        std::size_t count = 0;
        for_each_group_cut(texts.grouping, n, [&](std::size_t from_right) { cuts[count++] = from_right; });
        const char* q = digits;
        for (std::size_t i = count; i-- > 0;) {
            const char* cut = digits + (n - cuts[i]);
            put(q, cut);
            put_text(texts.thousands_sep);
            q = cut;
        }
        put(q, p);
    }
    if (p != end && *p == '.') {
        put_text(texts.decimal_point);
        ++p;
    }
    put(p, end);
    return out;
}

/// Writes the decimal digits of `v` grouped with the whole separator, with a
/// '-' (or a '+' for a signed type with `showpos`), ending just before
/// `end`; returns where the text starts. `end` needs 21 + 20 × the
/// separator's length characters before it.
template<typename ValueType>
char* grouped_decimal(ValueType v, bool showpos, const number_texts& texts, char* end)
{
    using unsigned_type = std::make_unsigned_t<ValueType>;
    const bool negative = v < 0;
    unsigned_type u = negative ? static_cast<unsigned_type>(unsigned_type(0) - static_cast<unsigned_type>(v))
                               : static_cast<unsigned_type>(v);
    const std::string& g = texts.grouping;
    const char* const sep = texts.thousands_sep.data();
    const std::size_t sep_size = texts.thousands_sep.size();
    std::size_t index = 0;
    auto size_at = [&g](std::size_t i) -> unsigned {
        const auto size = static_cast<unsigned char>(g[i]);
        return size == 0 || size >= 127 ? 0 : size; // 0: no further grouping
    };
    unsigned want = sep_size != 0 && !g.empty() ? size_at(0) : 0;
    unsigned in_group = 0;
    char* p = end;
    do {
        if (want != 0 && in_group == want) {
            for (std::size_t k = sep_size; k-- > 0;)
                *--p = sep[k];
            in_group = 0;
            if (index + 1 < g.size())
                want = size_at(++index);
        }
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
        ++in_group;
    } while (u != 0);
    if (negative)
        *--p = '-';
    else if (std::is_signed<ValueType>::value && showpos)
        *--p = '+';
    return p;
}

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

/// How a locale number read off a stream stands.
enum class read_status { invalid, bad_grouping, ok };

/// Reads a number as the locale writes it with `texts` (sign, grouped
/// digits, for a real the decimal point, fraction and exponent) and gives
/// its classic spelling in `classic`, as std::num_get reads: invalid when
/// the text cannot be such a number (a separator before any digit, one
/// broken off), bad_grouping when the digits stand in groups the grouping
/// does not write (or a separator ends them).
template<typename Iter, typename Texts>
read_status read_localized_number(Iter& in, Iter end, const Texts& texts, bool real, std::string& classic)
{
    if (in != end && (*in == '+' || *in == '-')) {
        classic += static_cast<char>(*in);
        ++in;
    }
    const bool grouped = !texts.thousands_sep.empty() && !texts.grouping.empty();
    using string_type = std::remove_const_t<std::remove_reference_t<decltype(texts.decimal_point)>>;
    const string_type* candidates[2] = {grouped ? &texts.thousands_sep : nullptr,
                                        real ? &texts.decimal_point : nullptr};
    digit_groups groups;
    unsigned current = 0;
    bool decimal = false;
    bool broken_group = false;
    while (in != end) {
        if (is_ascii_digit(*in)) {
            classic += static_cast<char>(*in);
            ++in;
            ++current;
            continue;
        }
        bool consumed = false;
        const int m = match_text(in, end, candidates, 2, consumed);
        if (m == 0) {
            if (current == 0)
                return read_status::invalid;
            groups.push_back(current);
            current = 0;
            if (in == end || !is_ascii_digit(*in)) {
                broken_group = true;
                break;
            }
            continue;
        }
        if (m == 1)
            decimal = true;
        else if (consumed)
            return read_status::invalid;
        break;
    }
    bool grouping_ok = !broken_group;
    if (!groups.empty() && grouping_ok) {
        groups.push_back(current);
        grouping_ok = grouping_matches(texts.grouping, groups);
    }
    if (real && !broken_group) {
        if (decimal) {
            classic += '.';
            for (; in != end && is_ascii_digit(*in); ++in)
                classic += static_cast<char>(*in);
        }
        if (in != end && (*in == 'e' || *in == 'E')) {
            classic += 'e';
            ++in;
            if (in != end && (*in == '+' || *in == '-')) {
                classic += static_cast<char>(*in);
                ++in;
            }
            for (; in != end && is_ascii_digit(*in); ++in)
                classic += static_cast<char>(*in);
        }
    }
    return grouping_ok ? read_status::ok : read_status::bad_grouping;
}

} // namespace impl
} // namespace util
} // namespace locale
} // namespace halyx

#endif
