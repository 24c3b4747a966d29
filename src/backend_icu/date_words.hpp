#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_DATE_WORDS_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_DATE_WORDS_HPP

#include "backend_icu/icu_codec.hpp"

#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <cstddef>
#include <vector>

namespace halyx {
namespace locale {
namespace impl_icu {

/// The blanks that separate words on a stream; the non-breaking spaces ICU
/// writes inside numbers and dates are not among them.
inline bool is_stream_blank(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// How many words a value of one date format takes on a stream.
struct date_words {
    /// The most blank-separated words of a value: its text of a January
    /// and of a July instant in its zone, with room for the longest name of
    /// every name field of its pattern (months, weekdays, eras, day periods,
    /// quarters, the zone's names in every style).
    std::size_t most = 0;
    /// The fewest: the same texts with a word for each name field, so no
    /// value needs ICU's parse before it has this many.
    std::size_t least = 1;
    /// A name of several words whose first words may be a name too
    /// ("bazar ertəsi" and "bazar"): after a value ending in `first_words`,
    /// a word starting with `next` may still be the name's.
    struct continued_name {
        icu::UnicodeString first_words;
        UChar32 next;
        std::size_t rest_words;
    };
    std::vector<continued_name> continued;
};

/// The words of `format`'s values as a stream in `codec` shows them
/// (`nearest`: the nearest form of a narrow code set).
date_words count_date_words(const icu::SimpleDateFormat& format, const icu_codec& codec, bool nearest);

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
