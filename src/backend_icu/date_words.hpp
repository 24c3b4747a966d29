#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_DATE_WORDS_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_DATE_WORDS_HPP

#include "backend_icu/icu_codec.hpp"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <cstddef>

namespace halyx {
namespace locale {
namespace impl_icu {

/// The blanks that separate words on a stream; the non-breaking spaces ICU
/// writes inside numbers and dates are not among them.
inline bool is_stream_blank(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// The most blank-separated words a value of `format` takes on a stream:
/// its text of a January and of a July instant in its zone (the nearest
/// form of it when `nearest`), with room for the longest name of every
/// name field of its pattern (months, weekdays, eras, day periods, quarters,
/// the zone's names in every style).
std::size_t most_date_words(const icu::SimpleDateFormat& format, const icu::Locale& locale, const icu_codec& codec,
                            bool nearest);

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
