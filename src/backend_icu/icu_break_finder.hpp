#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_ICU_BREAK_FINDER_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_ICU_BREAK_FINDER_HPP

#include "backend_icu/code_unit_text.hpp"
#include "backend_icu/icu_handles.hpp"

#include <halyx/locale/boundary/facets.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace halyx {
namespace locale {
namespace impl_icu {

/// UTF-16 of a text that ICU cannot walk in place, with maps both ways
/// between its units and the caller's code units.
struct decoded_text {
    std::vector<UChar> units;
    std::vector<int32_t> source;  ///< per unit: caller's offset of the character it came from
    std::vector<int32_t> unit_of; ///< per caller offset 0..length: first unit whose source is at or after it
    std::size_t length = 0;
};

/// A break_finder over one ICU break iterator, asking it only for the
/// boundaries a call needs. Sentence iterators that suppress abbreviations
/// report no rule status: the finder derives it from the characters before
/// the break, or, where `status` is given (tailored rules), asks that
/// second, plain iterator. Text in UTF-8, UTF-32 or a single-byte code set
/// is read in place: the finder holds O(1) beyond the text.
class icu_break_finder final : public boundary::break_finder {
public:
    /// Over UTF-8; the bytes must outlive the finder.
    icu_break_finder(break_iterator_handle breaks, break_iterator_handle status, boundary::boundary_type type,
                     const char* begin, const char* end);
    /// Over UTF-32; the units must outlive the finder.
    icu_break_finder(break_iterator_handle breaks, break_iterator_handle status, boundary::boundary_type type,
                     const wchar_t* begin, const wchar_t* end);
    /// Over single-byte text, each byte read through `table`.
    icu_break_finder(break_iterator_handle breaks, break_iterator_handle status, boundary::boundary_type type,
                     const char* begin, const char* end, std::shared_ptr<const single_byte_table> table);
    /// Over text decoded to UTF-16, which the finder keeps.
    icu_break_finder(break_iterator_handle breaks, break_iterator_handle status, boundary::boundary_type type,
                     decoded_text text);

    boundary::break_info following(std::size_t pos) override;
    boundary::break_info preceding(std::size_t pos) override;

private:
    enum class form { utf8, utf16, utf32, single_byte };
    // Where the rule of a boundary comes from.
    enum class rules { character, own, derived, asked };

    icu_break_finder(break_iterator_handle breaks, break_iterator_handle status, boundary::boundary_type type,
                     form f, const void* units, std::size_t length);
    void attach(text_handle text);
    boundary::break_info found(int32_t unit);
    std::size_t source_of(int32_t unit) const;
    int32_t step_following(int32_t unit);
    int32_t step_preceding(int32_t unit);
    UChar32 char_before(int32_t& unit) const;
    boundary::rule_type sentence_rule_at(int32_t unit) const;

    // The text first, so that the iterators reading it go before it.
    std::shared_ptr<const single_byte_table> table_;
    decoded_text decoded_;
    form form_;
    const void* units_; // what text_ reads
    std::size_t length_; // in the caller's code units
    int32_t text_units_; // in text_'s native units
    text_handle text_;
    break_iterator_handle breaks_;
    break_iterator_handle status_; // null where the rule is breaks_' own or derived
    boundary::boundary_type type_;
    rules rules_;
    int32_t at_ = -1; // where breaks_ stands, -1 when unknown
};

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
