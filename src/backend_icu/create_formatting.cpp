/*
 * Builds locales whose number formatting or parsing facet comes with matching ICU punctuation.
 * Both factories first pass the locale through with_punctuation, then add num_format or num_parse
 * on top. The shared_punctuation argument lets the two steps use the same data.
 */
#include "backend_icu/formatting_factories.hpp"

#include "backend_icu/icu_moneypunct.hpp"
#include "backend_icu/icu_numpunct.hpp"
#include "backend_icu/num_format.hpp"
#include "backend_icu/num_parse.hpp"

#include <halyx/locale/categories.hpp>

namespace halyx {
namespace locale {
namespace impl_icu {
namespace {

/// `in` with ICU's punctuation for std::num_put and std::money_put, unless
/// it already has this very punctuation (the parsing facets after the
/// formatting ones).
template<typename CharType>
std::locale with_punctuation(const std::locale& in, const formatters& f, const icu_locale& data,
                             shared_punctuation& punct)
{
    const std::shared_ptr<const icu_punctuation> p = punct.get(f, data.codec(), sizeof(CharType) == 1);
    // The cast gives null for a foreign numpunct, which is then replaced. Comparing the source
    // pointer is enough to recognize the moneypunct facets too, as all three are installed
    // together from one `p`.
    const auto* np = dynamic_cast<const icu_numpunct<CharType>*>(&std::use_facet<std::numpunct<CharType>>(in));
    if (np != nullptr && np->source() == p.get())
        return in;
    std::locale l(in, new icu_numpunct<CharType>(p, data.codec()));
    l = std::locale(l, new icu_moneypunct<CharType, false>(p, data.codec()));
    return std::locale(l, new icu_moneypunct<CharType, true>(p, data.codec()));
}

} // namespace

std::locale create_formatting(const std::locale& in, std::shared_ptr<const formatters> f, icu_locale data,
                              shared_punctuation& punct, unsigned type)
{
    switch (type) {
    case chars_narrow: {
        // This must precede the return, which moves from `f` and `data`; the punctuation reads
        // both.
        const std::locale l = with_punctuation<char>(in, *f, data, punct);
        return std::locale(l, new num_format<char>(std::move(f), std::move(data)));
    }
    case chars_wide: {
        const std::locale l = with_punctuation<wchar_t>(in, *f, data, punct);
        return std::locale(l, new num_format<wchar_t>(std::move(f), std::move(data)));
    }
    default: return in;
    }
}

// Run on a locale from create_formatting with the same punctuation object, this adds only
// num_parse if `punct` returns the same pointer again.
std::locale create_parsing(const std::locale& in, std::shared_ptr<const formatters> f, icu_locale data,
                           shared_punctuation& punct, unsigned type)
{
    switch (type) {
    case chars_narrow: {
        const std::locale l = with_punctuation<char>(in, *f, data, punct);
        return std::locale(l, new num_parse<char>(std::move(f), std::move(data)));
    }
    case chars_wide: {
        const std::locale l = with_punctuation<wchar_t>(in, *f, data, punct);
        return std::locale(l, new num_parse<wchar_t>(std::move(f), std::move(data)));
    }
    default: return in;
    }
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
