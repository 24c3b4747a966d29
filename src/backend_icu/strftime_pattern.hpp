#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_STRFTIME_PATTERN_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_STRFTIME_PATTERN_HPP

#include <unicode/unistr.h>

#include <ctime>

namespace halyx {
namespace locale {
namespace impl_icu {

/// A strftime pattern as an ICU date pattern. Conversions ICU has a field
/// for become that field, so names come from the locale (%A is EEEE, %B is
/// MMMM); %x, %X and %c become the locale's medium patterns. The numeric
/// conversions ICU has no field for (%C %e %G %g %k %l %s %u %U %V %w %W)
/// stand in the pattern as private-use marks that `fill_computed` replaces.
/// The E and O modifiers are read and ignored; an unknown conversion is
/// written as it stands, as the C library does.
struct strftime_pattern {
    icu::UnicodeString pattern;
    bool has_computed = false;
};

strftime_pattern translate_strftime(const icu::UnicodeString& strftime, const icu::UnicodeString& date,
                                    const icu::UnicodeString& time, const icu::UnicodeString& date_time);

/// `text` with each mark of translate_strftime replaced by its conversion
/// of `tm` (the broken-down time in the zone written), seconds since the
/// epoch being `seconds`.
void fill_computed(icu::UnicodeString& text, const std::tm& tm, long long seconds);

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
