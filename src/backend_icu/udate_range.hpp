#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_UDATE_RANGE_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_UDATE_RANGE_HPP

namespace halyx {
namespace locale {
namespace impl_icu {

/// Whether `ms` (milliseconds since 1970, ICU's UDate) is an instant the
/// backend hands to ICU: within 2^53 ms, about 285,000 years either side,
/// where every whole millisecond is exact and inside ICU's calendars. NaN
/// is not.
inline bool in_udate_range(double ms)
{
    constexpr double limit = 9007199254740992.0;
    return ms >= -limit && ms <= limit;
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
