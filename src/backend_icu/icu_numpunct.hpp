#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_ICU_NUMPUNCT_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_ICU_NUMPUNCT_HPP

#include "backend_icu/icu_codec.hpp"
#include "backend_icu/icu_punctuation.hpp"

#include "formatting/numpunct_text.hpp"

#include <memory>
#include <string>

namespace halyx {
namespace locale {
namespace impl_icu {

/// std::numpunct from ICU's symbols, so that std::num_put used directly
/// (hexadecimal, octal, code with its own std::num_put) writes the locale's
/// punctuation. Narrow text is in the locale's encoding, as the nearest form
/// the code set holds; a separator of several bytes stands as
/// single_char_punct_of says, its whole text kept beside it.
template<typename CharType>
class icu_numpunct : public util::impl::single_char_numpunct<CharType> {
public:
    using string_type = std::basic_string<CharType>;

    icu_numpunct(std::shared_ptr<const icu_punctuation> p, const icu_codec& codec, std::size_t refs = 0);

    /// The punctuation it was made from; only ever compared.
    const icu_punctuation* source() const { return source_.get(); }

private:
    std::shared_ptr<const icu_punctuation> source_;
};

extern template class icu_numpunct<char>;
extern template class icu_numpunct<wchar_t>;

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
