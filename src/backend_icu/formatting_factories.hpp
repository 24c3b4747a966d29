#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_FORMATTING_FACTORIES_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_FORMATTING_FACTORIES_HPP

#include "backend_icu/formatters.hpp"
#include "backend_icu/icu_locale.hpp"
#include "backend_icu/icu_punctuation.hpp"

#include <locale>
#include <memory>

namespace halyx {
namespace locale {
namespace impl_icu {

/// `in` with the ICU number output facet and ICU's std::numpunct and
/// std::moneypunct for one character type bit (chars_narrow or chars_wide;
/// any other returns `in`).
std::locale create_formatting(const std::locale& in, std::shared_ptr<const formatters> f, icu_locale data,
                              shared_punctuation& punct, unsigned type);
/// The same for the number input facet.
std::locale create_parsing(const std::locale& in, std::shared_ptr<const formatters> f, icu_locale data,
                           shared_punctuation& punct, unsigned type);

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
