#include "backend_posix/factories.hpp"

#include "backend_posix/ctype_posix.hpp"
#include "backend_posix/money_punct_posix.hpp"
#include "backend_posix/num_format.hpp"
#include "backend_posix/num_punct_posix.hpp"
#include "backend_posix/time_put_posix.hpp"

#include <halyx/locale/categories.hpp>
#include "formatting/formatting_facets.hpp"

#include <stdexcept>

namespace halyx {
namespace locale {
namespace impl_posix {
namespace {

template<typename CharType>
std::locale with_punctuation(const std::locale& in, const posix_locale& lc)
{
    if (!lc)
        throw std::invalid_argument("formatting facets need an open POSIX locale");
    std::locale l(in, new num_punct_posix<CharType>(*lc));
    l = std::locale(l, new money_punct_posix<CharType, false>(*lc));
    l = std::locale(l, new money_punct_posix<CharType, true>(*lc));
    return std::locale(l, new ctype_posix<CharType>(lc));
}

/// Whether the punctuation installed in `l` takes more than one byte.
template<typename CharType>
bool multibyte_punctuation(const std::locale& l)
{
    return static_cast<const num_punct_posix<CharType>&>(std::use_facet<std::numpunct<CharType>>(l)).multibyte();
}

template<typename CharType>
std::locale formatting(const std::locale& in, const posix_locale& lc)
{
    std::locale l = with_punctuation<CharType>(in, lc);
    l = std::locale(l, new time_put_posix<CharType>(lc));
    return std::locale(l, new num_format<CharType>(lc, multibyte_punctuation<CharType>(l)));
}

/// Whether `in` already holds the punctuation and classes over `lc`, as
/// right after the formatting category: parsing then adds only num_get.
/// The ctype facet owns a share of `lc`, so a matching address is this very
/// locale_t, not an earlier one freed and reallocated.
template<typename CharType>
bool has_punctuation(const std::locale& in, const posix_locale& lc)
{
    const auto* ct = dynamic_cast<const ctype_posix<CharType>*>(&std::use_facet<std::ctype<CharType>>(in));
    const auto* np = dynamic_cast<const num_punct_posix<CharType>*>(&std::use_facet<std::numpunct<CharType>>(in));
    return ct != nullptr && np != nullptr && ct->handle().get() == lc.get() && np->source() == lc.get();
}

template<typename CharType>
std::locale parsing(const std::locale& in, const posix_locale& lc)
{
    const std::locale l = has_punctuation<CharType>(in, lc) ? in : with_punctuation<CharType>(in, lc);
    return std::locale(l, new util::base_num_parse<CharType>(multibyte_punctuation<CharType>(l), 0));
}

} // namespace

std::locale create_formatting(const std::locale& in, posix_locale lc, unsigned type)
{
    switch (type) {
    case chars_narrow: return formatting<char>(in, lc);
    case chars_wide: return formatting<wchar_t>(in, lc);
    default: return in;
    }
}

std::locale create_parsing(const std::locale& in, posix_locale lc, unsigned type)
{
    switch (type) {
    case chars_narrow: return parsing<char>(in, lc);
    case chars_wide: return parsing<wchar_t>(in, lc);
    default: return in;
    }
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
