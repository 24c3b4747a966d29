#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_NUM_PUNCT_POSIX_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_NUM_PUNCT_POSIX_HPP

#include "formatting/numpunct_text.hpp"

#include <locale.h>

#include <locale>
#include <string>

namespace halyx {
namespace locale {
namespace impl_posix {

/// std::numpunct from the C library's numeric punctuation. std::numpunct
/// holds one character per separator (single_char_punct_of decides what
/// stands for one that needs more, U+202F in a narrow UTF-8 stream), while
/// the whole texts are kept for the library's number facets. An empty
/// separator turns grouping off.
template<typename CharType>
class num_punct_posix : public util::impl::single_char_numpunct<CharType> {
public:
    using string_type = std::basic_string<CharType>;

    /// Reads the punctuation once; `lc` is not kept.
    explicit num_punct_posix(locale_t lc, std::size_t refs = 0);

    /// Whether the narrow texts need more than the single characters.
    bool multibyte() const { return this->texts() != nullptr; }

    /// The locale_t the punctuation was read from; only ever compared, never used.
    locale_t source() const { return source_; }

private:
    locale_t source_;
};

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
