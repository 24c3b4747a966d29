/*
 * Reads a locale's numeric punctuation once, in the constructor, converts it to the facet's
 * character type through to_str and reduces it to the single characters that std::numpunct can
 * return.
 */
#include "backend_posix/num_punct_posix.hpp"

#include "backend_posix/basic_numpunct.hpp"
#include "backend_posix/codeset_text.hpp"

#include <type_traits>

namespace halyx {
namespace locale {
namespace impl_posix {
namespace {

// The null pointer argument only picks the overload by string type and is never read.
std::string to_str(const std::string& narrow, std::string*, locale_t) { return narrow; }
std::wstring to_str(const std::string& narrow, std::wstring*, locale_t lc)
{
    return codeset_to_wide(narrow.data(), narrow.data() + narrow.size(), lc);
}

} // namespace

template<typename CharType>
num_punct_posix<CharType>::num_punct_posix(locale_t lc, std::size_t refs)
    : util::impl::single_char_numpunct<CharType>(refs), source_(lc)
{
    const basic_numpunct np(lc);
    if (std::is_same<CharType, char>::value)
        this->keep_texts_if_multibyte({np.decimal_point, np.thousands_sep, np.grouping});
    // This assignment has to precede the thousands_sep reset below, which it would otherwise
    // overwrite.
    this->chars_ = util::impl::single_char_punct_of<CharType>(
        {to_str(np.decimal_point, static_cast<string_type*>(nullptr), lc),
         to_str(np.thousands_sep, static_cast<string_type*>(nullptr), lc), np.grouping});
    // No separator at all stays NUL, as the C library reports it.
    if (np.thousands_sep.empty())
        this->chars_.thousands_sep = CharType();
}

template class num_punct_posix<char>;
template class num_punct_posix<wchar_t>;

} // namespace impl_posix
} // namespace locale
} // namespace halyx
