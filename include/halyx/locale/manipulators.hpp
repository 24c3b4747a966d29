#ifndef HALYX_LOCALE_MANIPULATORS_HPP
#define HALYX_LOCALE_MANIPULATORS_HPP

#include <halyx/locale/formatting.hpp>
#include <halyx/locale/time_zone.hpp>

#include <ios>
#include <istream>
#include <ostream>
#include <string>

namespace halyx {
namespace locale {

/// Stream manipulators that set the formatting state of a stream:
///
///     out << as::currency << as::currency_iso << 12.5;
///     out << as::time_zone("GMT+1") << as::ftime("%H:%M") << std::time(nullptr);
namespace as {

// Display modes.
/// Numbers as the classic "C" locale writes them, whatever the stream's locale (the default).
inline std::ios_base& classic(std::ios_base& ios)
{
    ios_info::get(ios).display_flags(display_classic);
    return ios;
}
/// The same as classic.
inline std::ios_base& posix(std::ios_base& ios) { return classic(ios); }
/// Numbers with the locale's grouping and decimal point: `1.234.567,891` in de_DE.
inline std::ios_base& number(std::ios_base& ios)
{
    ios_info::get(ios).display_flags(display_number);
    return ios;
}
/// Amounts of the locale's currency: `1.234,50 €` in de_DE.
inline std::ios_base& currency(std::ios_base& ios)
{
    ios_info::get(ios).display_flags(display_currency);
    return ios;
}
/// Percentages: `25 %` for 0.25 through icu; a plain locale number in posix and std.
inline std::ios_base& percent(std::ios_base& ios)
{
    ios_info::get(ios).display_flags(display_percent);
    return ios;
}
/// Time points (seconds since the epoch) as a date: `20.12.2026`.
inline std::ios_base& date(std::ios_base& ios)
{
    ios_info::get(ios).display_flags(display_date);
    return ios;
}
/// Time points as a time of day: `15:30:00`.
inline std::ios_base& time(std::ios_base& ios)
{
    ios_info::get(ios).display_flags(display_time);
    return ios;
}
/// Time points as date and time: `So 20 Dez 2026 15:30:00 GMT` in posix, `20.12.2026, 15:30:00` through icu.
inline std::ios_base& datetime(std::ios_base& ios)
{
    ios_info::get(ios).display_flags(display_date_time);
    return ios;
}
/// Numbers in words: `zwei­und­vierzig` for 42 through icu; a plain locale number in posix and std.
inline std::ios_base& spellout(std::ios_base& ios)
{
    ios_info::get(ios).display_flags(display_spellout);
    return ios;
}
/// Ordinal numbers: `2.` in de_DE, `2nd` in en_US through icu; a plain locale number in posix and std.
inline std::ios_base& ordinal(std::ios_base& ios)
{
    ios_info::get(ios).display_flags(display_ordinal);
    return ios;
}

// Currency styles.
/// The currency's national symbol (`€`), the default.
inline std::ios_base& currency_default(std::ios_base& ios)
{
    ios_info::get(ios).currency_flags(currency_style_default);
    return ios;
}
/// The currency's ISO code (`EUR`).
inline std::ios_base& currency_iso(std::ios_base& ios)
{
    ios_info::get(ios).currency_flags(currency_style_iso);
    return ios;
}
/// The currency's national symbol (`€`).
inline std::ios_base& currency_national(std::ios_base& ios)
{
    ios_info::get(ios).currency_flags(currency_style_national);
    return ios;
}

// Date and time styles; they leave the display mode alone.
/// The default date style (medium).
inline std::ios_base& date_default(std::ios_base& ios)
{
    ios_info::get(ios).date_flags(date_style_default);
    return ios;
}
/// Short dates (`20.12.26` through icu; the one style `%x` in posix and std).
inline std::ios_base& date_short(std::ios_base& ios)
{
    ios_info::get(ios).date_flags(date_style_short);
    return ios;
}
/// Medium dates (`20.12.2026`).
inline std::ios_base& date_medium(std::ios_base& ios)
{
    ios_info::get(ios).date_flags(date_style_medium);
    return ios;
}
/// Long dates (`20. Dezember 2026` through icu).
inline std::ios_base& date_long(std::ios_base& ios)
{
    ios_info::get(ios).date_flags(date_style_long);
    return ios;
}
/// Full dates (`Sonntag, 20. Dezember 2026` through icu).
inline std::ios_base& date_full(std::ios_base& ios)
{
    ios_info::get(ios).date_flags(date_style_full);
    return ios;
}
/// The default time style (medium).
inline std::ios_base& time_default(std::ios_base& ios)
{
    ios_info::get(ios).time_flags(time_style_default);
    return ios;
}
/// Short times (`15:30` through icu; the one style `%X` in posix and std).
inline std::ios_base& time_short(std::ios_base& ios)
{
    ios_info::get(ios).time_flags(time_style_short);
    return ios;
}
/// Medium times (`15:30:00`).
inline std::ios_base& time_medium(std::ios_base& ios)
{
    ios_info::get(ios).time_flags(time_style_medium);
    return ios;
}
/// Long times, with the zone (through icu).
inline std::ios_base& time_long(std::ios_base& ios)
{
    ios_info::get(ios).time_flags(time_style_long);
    return ios;
}
/// Full times, with the zone's name (`15:30:00 Mittlere Greenwich-Zeit` through icu).
inline std::ios_base& time_full(std::ios_base& ios)
{
    ios_info::get(ios).time_flags(time_style_full);
    return ios;
}

// Time zones.
/// Times in GMT.
inline std::ios_base& gmt(std::ios_base& ios)
{
    ios_info::get(ios).time_zone("GMT");
    return ios;
}
/// The process-wide default zone as it is now.
inline std::ios_base& local_time(std::ios_base& ios)
{
    ios_info::get(ios).time_zone(::halyx::locale::time_zone::global());
    return ios;
}

namespace details {

struct set_time_zone {
    std::string name;
};

template<typename CharType>
struct set_pattern {
    std::basic_string<CharType> pattern;
};

template<typename CharType, typename Traits>
std::basic_ostream<CharType, Traits>& operator<<(std::basic_ostream<CharType, Traits>& out, const set_time_zone& z)
{
    ios_info::get(out).time_zone(z.name);
    return out;
}

template<typename CharType, typename Traits>
std::basic_istream<CharType, Traits>& operator>>(std::basic_istream<CharType, Traits>& in, const set_time_zone& z)
{
    ios_info::get(in).time_zone(z.name);
    return in;
}

template<typename CharType>
void apply_pattern(std::ios_base& ios, const set_pattern<CharType>& p)
{
    ios_info& state = ios_info::get(ios);
    state.date_time_pattern_set().set(p.pattern.c_str());
    state.display_flags(display_pattern);
}

template<typename CharType, typename Traits>
std::basic_ostream<CharType, Traits>& operator<<(std::basic_ostream<CharType, Traits>& out,
                                                 const set_pattern<CharType>& p)
{
    apply_pattern(out, p);
    return out;
}

template<typename CharType, typename Traits>
std::basic_istream<CharType, Traits>& operator>>(std::basic_istream<CharType, Traits>& in,
                                                 const set_pattern<CharType>& p)
{
    apply_pattern(in, p);
    return in;
}

} // namespace details

/// Writes and reads times in zone `name` ("GMT+2", "UTC", or empty for local time).
inline details::set_time_zone time_zone(const std::string& name)
{
    return details::set_time_zone{name};
}

/// Writes time points through a strftime-style pattern of the stream's character type.
template<typename CharType>
details::set_pattern<CharType> ftime(const CharType* pattern)
{
    return details::set_pattern<CharType>{pattern};
}

/// The same, with the pattern as a string.
template<typename CharType>
details::set_pattern<CharType> ftime(const std::basic_string<CharType>& pattern)
{
    return details::set_pattern<CharType>{pattern};
}

} // namespace as
} // namespace locale
} // namespace halyx

#endif
