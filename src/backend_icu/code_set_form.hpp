#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_CODE_SET_FORM_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_CODE_SET_FORM_HPP

#include "backend_icu/icu_codec.hpp"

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
/// marks) as nothing, anything else as '?'. Characters the encoding holds
/// stay.
icu::UnicodeString nearest_form(const icu_codec& codec, const icu::UnicodeString& text);

/// The same for every character of a set.
icu::UnicodeSet nearest_form(const icu_codec& codec, const icu::UnicodeSet& chars);

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
