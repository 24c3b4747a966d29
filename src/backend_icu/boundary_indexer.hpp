#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_BOUNDARY_INDEXER_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_BOUNDARY_INDEXER_HPP

#include "backend_icu/code_unit_text.hpp"
#include "backend_icu/icu_handles.hpp"
#include "backend_icu/icu_locale.hpp"

#include <halyx/locale/boundary/facets.hpp>

#include <locale>
#include <memory>
#include <mutex>

namespace halyx {
namespace locale {
namespace impl_icu {

/// boundary_indexing over ICU's break iterators for one locale. One
/// iterator per boundary type is opened on its first use (opening all four
/// costs about a millisecond, too much for every generated locale) and
/// cloned per finder, as an ICU break iterator serves one thread at a time.
/// UTF-8, UTF-32 and single-byte code sets are walked in place. Multibyte
/// legacy code sets are decoded to UTF-16 with maps to and from the
/// caller's offsets: their trail bytes overlap ASCII (Shift_JIS, BIG5, GBK,
/// GB18030) or are told from lead bytes only by counting from the last
/// ASCII byte (EUC), so decoding cannot restart near an arbitrary offset
/// within a bounded distance, and a break iterator asks for such offsets
/// whenever it looks back.
template<typename CharType>
class boundary_indexer : public boundary::boundary_indexing<CharType> {
public:
    explicit boundary_indexer(const icu_locale& data, std::size_t refs = 0);

    std::unique_ptr<boundary::break_finder> open(boundary::boundary_type type, const CharType* begin,
                                                 const CharType* end) const override;

private:
    static constexpr int plain_sentences = 4; // after the four boundary types

    break_iterator_handle clone(int which) const;
    break_iterator_handle status_for(boundary::boundary_type type) const;

    icu_locale data_;
    std::shared_ptr<const single_byte_table> bytes_; // single-byte code sets
    converter_handle decoder_;                       // multibyte legacy code sets
    mutable std::once_flag opened_[5];
    mutable break_iterator_handle prototypes_[5];
    mutable std::once_flag tailoring_checked_;
    mutable bool tailored_ = false; // sentence rules other than the root ones
};

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
