#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_STREAM_DATE_FORMAT_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_STREAM_DATE_FORMAT_HPP

#include "backend_icu/formatters.hpp"
#include "backend_icu/icu_codec.hpp"
#include "backend_icu/strftime_pattern.hpp"

#include <halyx/locale/formatting.hpp>

namespace halyx {
namespace locale {
namespace impl_icu {

/// The date format a stream's formatting state asks for, borrowed for one
/// value: its kind and styles, set to the stream's time zone, and in
/// pattern mode to the stream's strftime pattern (kept in `pattern`).
struct stream_date_format {
    template<typename CharType>
    static stream_date_format of(const formatters& f, const icu_codec& codec, const ios_info& info,
                                 bool for_parsing = false);

    /// The text of `udate` (milliseconds since the epoch); false when ICU
    /// cannot compute a field of it.
    bool write(UDate udate, icu::UnicodeString& text) const;

    formatter_pool<date_slot>::lease slot;
    strftime_pattern pattern;
};

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
