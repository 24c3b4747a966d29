#include "backend_icu/icu_numpunct.hpp"

#include <type_traits>
#include <utility>

namespace halyx {
namespace locale {
namespace impl_icu {

template<typename CharType>
icu_numpunct<CharType>::icu_numpunct(std::shared_ptr<const icu_punctuation> p, const icu_codec& codec,
                                     std::size_t refs)
    : util::impl::numpunct_text<CharType>(refs), source_(std::move(p))
{
    util::impl::basic_number_texts<CharType> whole{punctuation_text<CharType>(codec, source_->decimal),
                                                   punctuation_text<CharType>(codec, source_->group),
                                                   source_->grouping};
    util::impl::single_char_punct<CharType> one = util::impl::single_char_punct_of(whole);
    decimal_point_ = one.decimal_point;
    thousands_sep_ = one.thousands_sep;
    grouping_ = std::move(one.grouping);
    if constexpr (std::is_same<CharType, char>::value)
        this->keep_texts_if_multibyte(std::move(whole));
}

template class icu_numpunct<char>;
template class icu_numpunct<wchar_t>;

} // namespace impl_icu
} // namespace locale
} // namespace halyx
