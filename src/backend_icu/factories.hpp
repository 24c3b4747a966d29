#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_FACTORIES_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_FACTORIES_HPP

#include "backend_icu/icu_locale.hpp"

#include <halyx/locale/config.hpp>

#include <locale>

namespace halyx {
namespace locale {
namespace impl_icu {

// Each returns `in` plus the facets of one category for one character type
// (chars_narrow or chars_wide) over ICU's data for `data`; any other type
// returns `in` unchanged.

/// converter<CharType>: ICU's full case mappings and normalization.
std::locale create_convert(const std::locale& in, const icu_locale& data, unsigned type);
/// collator<CharType> (a std::collate) over ICU's collator for the locale.
std::locale create_collate(const std::locale& in, const icu_locale& data, unsigned type);
/// codecvt for the narrow encoding.
std::locale create_codecvt(const std::locale& in, const icu_locale& data, unsigned type);
/// boundary_indexing<CharType> over ICU's break iterators.
std::locale create_boundary(const std::locale& in, const icu_locale& data, unsigned type);

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
