/*
 * Builds a std::numpunct facet from ICU's decimal and group symbols, converted to the facet's
 * character type. The single characters are derived first, and the narrow facet then hands the
 * whole texts to its base class.
 */
#include "backend_icu/icu_numpunct.hpp"

#include <type_traits>
#include <utility>

namespace halyx {
namespace locale {
namespace impl_icu {

template<typename CharType>
icu_numpunct<CharType>::icu_numpunct(std::shared_ptr<const icu_punctuation> p, const icu_codec& codec,
                                     std::size_t refs)
    : util::impl::single_char_numpunct<CharType>(refs), source_(std::move(p))
{
    util::impl::basic_number_texts<CharType> whole{punctuation_text<CharType>(codec, source_->decimal),
                                                   punctuation_text<CharType>(codec, source_->group),
                                                   source_->grouping};
    // Must come before the move below, which gives the strings of `whole` away.
    this->chars_ = util::impl::single_char_punct_of(whole);
    if constexpr (std::is_same<CharType, char>::value)
        this->keep_texts_if_multibyte(std::move(whole));
}

template class icu_numpunct<char>;
template class icu_numpunct<wchar_t>;

} // namespace impl_icu
} // namespace locale
} // namespace halyx
