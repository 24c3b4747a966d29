#ifndef HALYX_LOCALE_BOUNDARY_SEGMENT_INDEX_HPP
#define HALYX_LOCALE_BOUNDARY_SEGMENT_INDEX_HPP

#include <halyx/locale/boundary/facets.hpp>
#include <halyx/locale/boundary/types.hpp>
#include <halyx/locale/category_not_served.hpp>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <locale>
#include <memory>
#include <string>
#include <string_view>

namespace halyx {
namespace locale {
namespace boundary {

/// One piece of a text between two boundaries: a view of the caller's text,
/// where it starts, and the rule of the boundary that ends it.
template<typename CharType>
class segment {
public:
    /// The view type of the text.
    using string_view_type = std::basic_string_view<CharType>;

    segment() = default;
    /// The piece `text` at `offset`, ended by a boundary of `rule`.
    segment(string_view_type text, std::size_t offset, rule_type rule) : text_(text), offset_(offset), rule_(rule) {}

    /// The segment's text, as a view of the caller's text and as a copy.
    ///@{
    string_view_type text() const noexcept { return text_; }
    std::basic_string<CharType> str() const { return std::basic_string<CharType>(text_); }
    ///@}
    /// Code units from the start of the text to the first of this segment.
    std::size_t offset() const noexcept { return offset_; }
    /// Its length in code units.
    std::size_t length() const noexcept { return text_.size(); }
    /// The rule of the boundary that ends it (`word_letter`, `line_hard`, ...).
    rule_type rule() const noexcept { return rule_; }
    /// Whether the rule has any bit of `mask`: `seg.is(word_any)`.
    bool is(rule_type mask) const noexcept { return (rule_ & mask) != 0; }

    /// The segment's text, as text().
    operator string_view_type() const noexcept { return text_; }

    /// Whether two segments cover the same place with the same rule.
    ///@{
    friend bool operator==(const segment& a, const segment& b)
    {
        return a.offset_ == b.offset_ && a.text_.size() == b.text_.size() && a.rule_ == b.rule_;
    }
    friend bool operator!=(const segment& a, const segment& b) { return !(a == b); }

///@}
private:
    string_view_type text_;
    std::size_t offset_ = 0;
    rule_type rule_ = 0;
};

/// The boundaries of one text in one locale, and the segments between them:
///
///     segment_index<char> words(boundary_type::word, text, loc);
///     words.rule(word_letter | word_number);      // skip spaces and punctuation
///     for (const segment<char>& w : words) std::cout << w.text() << '\n';
///
/// The index keeps its own copy of the boundaries; the text stays the
/// caller's and must outlive the index, as for a std::string_view. Throws
/// category_not_served (a std::bad_cast) when the locale has no
/// boundary_indexing facet (only the "icu" backend installs one).
template<typename CharType>
class segment_index {
public:
    /// The character type, the view type of the text, and the segment type.
    ///@{
    using char_type = CharType;
    using string_view_type = std::basic_string_view<CharType>;
    using segment_type = segment<CharType>;
    ///@}
    /// No position: what following() and preceding() answer past either end.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    /// Bidirectional iterator over the segments the rule mask selects.
    class const_iterator {
    public:
        /// The standard iterator types.
        ///@{
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = segment_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const segment_type*;
        using reference = const segment_type&;

        ///@}
        const_iterator() = default;

        /// The segment the iterator is at.
        ///@{
        reference operator*() const { return current_; }
        pointer operator->() const { return &current_; }
        ///@}
        /// To the next selected segment, and (the `--` forms) to the one before.
        ///@{
        const_iterator& operator++()
        {
            pos_ = index_->next_selected(pos_);
            load();
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        const_iterator& operator--()
        {
            pos_ = index_->previous_selected(pos_);
            load();
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator old = *this;
            --*this;
            return old;
        }
        ///@}
        /// Whether two iterators of one index stand at the same segment.
        ///@{
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.pos_ == b.pos_; }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.pos_ != b.pos_; }

    ///@}
    private:
        friend class segment_index;
        // pos is the index of the break that ends the segment; breaks.size() is the end.
        const_iterator(const segment_index* index, std::size_t pos) : index_(index), pos_(pos) { load(); }
        void load()
        {
            if (pos_ > 0 && pos_ < index_->breaks_.size())
                current_ = index_->segment_ending_at(pos_);
        }

        const segment_index* index_ = nullptr;
        std::size_t pos_ = 0;
        segment_type current_;
    };
    /// The iterator, as const_iterator.
    using iterator = const_iterator;

    /// The boundaries of `type` in `text`, in `loc`.
    segment_index(boundary_type type, string_view_type text, const std::locale& loc = std::locale())
        : text_(text),
          breaks_(details::use_served_facet<boundary_indexing<CharType>>(loc, cat_boundary).map(type, text.data(), text.data() + text.size()))
    {}

    /// Over [first, last) of contiguous storage (a std::basic_string,
    /// std::vector or array of CharType).
    template<typename ContiguousIterator,
             typename = decltype(std::addressof(*std::declval<ContiguousIterator>()))>
    segment_index(boundary_type type, ContiguousIterator first, ContiguousIterator last,
                  const std::locale& loc = std::locale())
        : segment_index(type, view_of(first, last), loc)
    {}

    /// Only segments whose rule has a bit of `mask` are iterated; every
    /// segment by default.
    void rule(rule_type mask) noexcept { mask_ = mask; }
    /// The mask rule(mask) set.
    rule_type rule() const noexcept { return mask_; }

    /// The first selected segment, and the end.
    ///@{
    const_iterator begin() const { return const_iterator(this, next_selected(0)); }
    const_iterator end() const { return const_iterator(this, breaks_.size()); }

    ///@}
    /// The selected segment that holds code unit `pos`, or end().
    const_iterator find(std::size_t pos) const
    {
        if (pos >= text_.size())
            return end();
        const std::size_t i = upper(pos);
        return selected(i) ? const_iterator(this, i) : end();
    }

    /// Every boundary, 0 and the text's length included, whatever the mask.
    const index_type& breaks() const noexcept { return breaks_; }
    /// Whether `pos` is a boundary.
    bool is_boundary(std::size_t pos) const
    {
        const auto it = lower(pos);
        return it != breaks_.end() && it->offset == pos;
    }
    /// The first boundary after `pos`, or npos.
    std::size_t following(std::size_t pos) const
    {
        const std::size_t i = upper(pos);
        return i < breaks_.size() ? breaks_[i].offset : npos;
    }
    /// The last boundary before `pos`, or npos.
    std::size_t preceding(std::size_t pos) const
    {
        const auto it = lower(pos);
        return it == breaks_.begin() ? npos : std::prev(it)->offset;
    }
    /// `pos` when it is a boundary, else the one before it.
    std::size_t at_or_preceding(std::size_t pos) const { return is_boundary(pos) ? pos : preceding(pos); }
    /// `pos` when it is a boundary, else the one after it.
    std::size_t at_or_following(std::size_t pos) const { return is_boundary(pos) ? pos : following(pos); }

    /// The text the index was built over.
    string_view_type text() const noexcept { return text_; }

private:
    template<typename ContiguousIterator>
    static string_view_type view_of(ContiguousIterator first, ContiguousIterator last)
    {
        const auto n = static_cast<std::size_t>(std::distance(first, last));
        return n == 0 ? string_view_type() : string_view_type(std::addressof(*first), n);
    }

    typename index_type::const_iterator lower(std::size_t pos) const
    {
        return std::lower_bound(breaks_.begin(), breaks_.end(), pos,
                                [](const break_info& b, std::size_t p) { return b.offset < p; });
    }
    // Index of the first break after pos.
    std::size_t upper(std::size_t pos) const
    {
        const auto it = std::upper_bound(breaks_.begin(), breaks_.end(), pos,
                                         [](std::size_t p, const break_info& b) { return p < b.offset; });
        return static_cast<std::size_t>(it - breaks_.begin());
    }
    bool selected(std::size_t i) const { return (breaks_[i].rule & mask_) != 0; }
    std::size_t next_selected(std::size_t i) const
    {
        do
            ++i;
        while (i < breaks_.size() && !selected(i));
        return std::min(i, breaks_.size());
    }
    std::size_t previous_selected(std::size_t i) const
    {
        while (i > 1) {
            --i;
            if (selected(i))
                return i;
        }
        return breaks_.size();
    }
    segment_type segment_ending_at(std::size_t i) const
    {
        const std::size_t from = breaks_[i - 1].offset;
        return segment_type(text_.substr(from, breaks_[i].offset - from), from, breaks_[i].rule);
    }

    string_view_type text_;
    index_type breaks_;
    rule_type mask_ = ~rule_type(0);
};

} // namespace boundary
} // namespace locale
} // namespace halyx

#endif
