/*
 * Turns a stream's display flags, styles, zone and strftime pattern into a borrowed ICU date
 * format, and writes values with it. `of` takes a slot from the pool and resets only what differs
 * from the zone key and pattern the slot remembers. `write` lets ICU format first, then has
 * `fill_computed` put the computed conversions in place of the marks ICU copied through.
 */
#include "backend_icu/stream_date_format.hpp"

#include "backend_icu/time_zone.hpp"

#include <string>

namespace halyx {
namespace locale {
namespace impl_icu {
namespace {

time_style style_of(std::uint64_t field, std::uint64_t short_v, std::uint64_t long_v, std::uint64_t full_v)
{
    if (field == short_v)
        return time_style::short_style;
    if (field == long_v)
        return time_style::long_style;
    if (field == full_v)
        return time_style::full;
    return time_style::medium;
}

time_kind kind_of(std::uint64_t display)
{
    switch (display) {
    case display_date: return time_kind::date;
    case display_time: return time_kind::time;
    case display_date_time: return time_kind::date_time;
    default: return time_kind::pattern;
    }
}

} // namespace

template<typename CharType>
stream_date_format stream_date_format::of(const formatters& f, const icu_codec& codec, const ios_info& info,
                                          bool for_parsing)
{
    const time_kind kind = kind_of(info.display_flags());
    strftime_pattern pattern;
    if (kind == time_kind::pattern) {
        const std::basic_string<CharType> p = info.date_time_pattern_set().template get<CharType>();
        const formatters::medium_patterns& m = f.patterns();
        pattern = translate_strftime(codec.to_unicode(p.data(), p.data() + p.size(), conv::skip_invalid), m.date,
                                     m.time, m.date_time);
    }
    const time_style date = style_of(info.date_flags(), date_style_short, date_style_long, date_style_full);
    const time_style time = style_of(info.time_flags(), time_style_short, time_style_long, time_style_full);
    stream_date_format result{f.dates(kind, date, time).borrow(), std::move(pattern)};
    date_slot& slot = *result.slot;
    const std::string zone = info.time_zone();
    std::string key = time_zone_key(zone);
    // An empty zone name means the local zone, whose key carries the value of TZ, so a changed TZ
    // resets a pooled slot although the name is the same. What was derived for the old zone must
    // go with it.
    if (slot.zone_key != key) {
        slot.format->adoptTimeZone(create_time_zone(zone).release());
        slot.zone_key = std::move(key);
        slot.forget_derived();
    }
    const icu::UnicodeString& wanted = for_parsing ? result.pattern.parse_pattern : result.pattern.pattern;
    // Readers and writers borrow from the same slots, and their patterns can differ: %d is read
    // with dd but written as a quoted mark. Hence the comparison with the pattern last applied.
    if (kind == time_kind::pattern && slot.pattern != wanted) {
        slot.format->applyPattern(wanted);
        slot.pattern = wanted;
        slot.forget_derived();
    }
    return result;
}

bool stream_date_format::write(UDate udate, icu::UnicodeString& text) const
{
    const icu::SimpleDateFormat& format = *slot->format;
    format.format(udate, text);
    return fill_computed(text, pattern, format, udate);
}

template stream_date_format stream_date_format::of<char>(const formatters&, const icu_codec&, const ios_info&, bool);
template stream_date_format stream_date_format::of<wchar_t>(const formatters&, const icu_codec&, const ios_info&,
                                                            bool);

} // namespace impl_icu
} // namespace locale
} // namespace halyx
