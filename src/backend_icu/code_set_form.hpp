#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_CODE_SET_FORM_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_CODE_SET_FORM_HPP

#include "backend_icu/icu_codec.hpp"

#include <unicode/smpdtfmt.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>

namespace halyx {
namespace locale {
namespace impl_icu {

/// Whether every digit of `text` is one the encoding can hold.
bool holds_digits(const icu_codec& codec, const icu::UnicodeString& text);

/// `text` as the nearest one the encoding holds, character by character: a
/// digit as the ASCII digit, a dash-like minus as '-', a single quotation
/// mark or apostrophe as '\'', a space as the
/// encoding's no-break space else ' ', an invisible format mark (bidi
/// marks) as nothing, Arabic separators and Hebrew punctuation as their
/// ASCII forms, anything else as ICU's Latin-ASCII transliteration where
/// the encoding holds it, else '?'. Characters the encoding holds stay.
icu::UnicodeString nearest_form(const icu_codec& codec, const icu::UnicodeString& text);

/// The same for every character of a set.
icu::UnicodeSet nearest_form(const icu_codec& codec, const icu::UnicodeSet& chars);

/// Gives `format` the nearest forms of its month, weekday, quarter, era and
/// AM/PM names, so that it reads what was written in those forms; false
/// (and `format` unchanged) when the encoding holds them all.
bool adopt_nearest_names(const icu_codec& codec, icu::SimpleDateFormat& format);

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
