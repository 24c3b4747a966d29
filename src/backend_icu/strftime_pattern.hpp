#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_STRFTIME_PATTERN_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_STRFTIME_PATTERN_HPP

#include "formatting/strftime_flags.hpp"

#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <vector>

namespace halyx {
namespace locale {
namespace impl_icu {

/// A strftime pattern as an ICU date pattern. Names ICU has a field for
/// stay that field, so they come from the locale (%A is EEEE, %B is MMMM);
/// %x, %X and %c become the locale's medium patterns. Every numeric
/// conversion, %P, %z, %Z and any conversion with GNU flags or a width stand
/// in the pattern as marks that `fill_computed` replaces with text computed
/// from the fields of the format's own calendar. The E and O modifiers are
/// read and ignored; an unknown conversion is written as it stands, as the
/// C library does.
struct strftime_pattern {
    icu::UnicodeString pattern;
    std::vector<util::strftime_directive> computed; ///< one per mark, in order
    /// Per mark, the ICU pattern whose text the flags apply to (a name or a
    /// whole locale pattern with flags); empty for the rest.
    std::vector<icu::UnicodeString> flagged_patterns;
    /// The same pattern for reading dates back, every conversion an ICU
    /// field; `parsable` is false when some conversion has none.
    icu::UnicodeString parse_pattern;
    bool parsable = true;
};

strftime_pattern translate_strftime(const icu::UnicodeString& strftime, const icu::UnicodeString& date,
                                    const icu::UnicodeString& time, const icu::UnicodeString& date_time);

/// `text`, which `format` wrote of `udate` from pattern `p`, with each mark
/// replaced by its conversion: numbers in the digits `format` writes,
/// fields of its calendar in its zone. False when ICU fails.
bool fill_computed(icu::UnicodeString& text, const strftime_pattern& p, const icu::SimpleDateFormat& format,
                   UDate udate);

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
