#ifndef HALYX_LOCALE_BOUNDARY_SEGMENT_INDEX_HPP
#define HALYX_LOCALE_BOUNDARY_SEGMENT_INDEX_HPP

#include <halyx/locale/boundary/facets.hpp>
#include <halyx/locale/boundary/types.hpp>
#include <halyx/locale/category_not_served.hpp>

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
/// Boundaries are found on demand as the index is walked or asked, so the
/// index holds no copy of them and a position deep in the text costs no
/// walk from its start. The text stays the caller's and must outlive the
/// index, as for a std::string_view; a temporary std::basic_string is
/// refused at compile time. An index and its iterators serve one thread at
/// a time. Throws category_not_served (a std::bad_cast) when the locale has
/// no boundary_indexing facet (only the "icu" backend installs one).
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
            *this = index_->first_selected_from(to_);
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
            *this = index_->last_selected_before(to_ == npos ? index_->text_.size() + 1 : to_);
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
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.to_ == b.to_; }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.to_ != b.to_; }

    ///@}
    private:
        friend class segment_index;
        explicit const_iterator(const segment_index* index) : index_(index) {}
        const_iterator(const segment_index* index, std::size_t from, break_info to)
            : index_(index),
              to_(to.offset),
              current_(index->text_.substr(from, to.offset - from), from, to.rule)
        {}

        const segment_index* index_ = nullptr;
        std::size_t to_ = npos; // where the segment ends; npos past the last one
        segment_type current_;
    };
    /// The iterator, as const_iterator.
    using iterator = const_iterator;

    /// The boundaries of `type` in `text`, in `loc`.
    segment_index(boundary_type type, string_view_type text, const std::locale& loc = std::locale())
        : text_(text),
          finder_(details::use_served_facet<boundary_indexing<CharType>>(loc, cat_boundary)
                      .open(type, text.data(), text.data() + text.size()))
    {}

    /// The index would outlive the string's characters.
    template<typename Traits, typename Alloc>
    segment_index(boundary_type type, std::basic_string<CharType, Traits, Alloc>&& text,
                  const std::locale& loc = std::locale()) = delete;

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
    const_iterator begin() const { return first_selected_from(0); }
    const_iterator end() const { return const_iterator(this); }

    ///@}
    /// The selected segment that holds code unit `pos`, or end().
    const_iterator find(std::size_t pos) const
    {
        if (pos >= text_.size())
            return end();
        const break_info to = finder_->following(pos);
        if (!selected(to))
            return end();
        return const_iterator(this, finder_->preceding(to.offset).offset, to);
    }

    /// Every boundary, 0 and the text's length included, whatever the mask
    /// (walks the whole text).
    index_type breaks() const
    {
        index_type out{break_info{}};
        for (break_info b = finder_->following(0); b.offset != npos; b = finder_->following(b.offset))
            out.push_back(b);
        return out;
    }
    /// Whether `pos` is a boundary.
    bool is_boundary(std::size_t pos) const
    {
        if (pos == 0 || pos > text_.size())
            return pos == 0;
        return finder_->following(pos - 1).offset == pos;
    }
    /// The first boundary after `pos`, or npos.
    std::size_t following(std::size_t pos) const { return pos >= text_.size() ? npos : finder_->following(pos).offset; }
    /// The last boundary before `pos`, or npos.
    std::size_t preceding(std::size_t pos) const { return pos == 0 ? npos : finder_->preceding(pos).offset; }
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

    bool selected(const break_info& b) const { return b.offset != npos && (b.rule & mask_) != 0; }

    // The first selected segment that starts at or after the boundary `from`.
    const_iterator first_selected_from(std::size_t from) const
    {
        for (;;) {
            if (from >= text_.size())
                return end();
            const break_info to = finder_->following(from);
            if (to.offset == npos)
                return end();
            if (selected(to))
                return const_iterator(this, from, to);
            from = to.offset;
        }
    }
    // The last selected segment that ends before `to`.
    const_iterator last_selected_before(std::size_t to) const
    {
        for (;;) {
            const break_info b = finder_->preceding(to);
            if (b.offset == npos || b.offset == 0)
                return end();
            if (selected(b))
                return const_iterator(this, finder_->preceding(b.offset).offset, b);
            to = b.offset;
        }
    }

    string_view_type text_;
    std::unique_ptr<break_finder> finder_;
    rule_type mask_ = ~rule_type(0);
};

} // namespace boundary
} // namespace locale
} // namespace halyx

#endif
