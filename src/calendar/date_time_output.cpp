// A date_time written to a stream: through the stream's locale, formatting
// state and time zone, as a number written with as::datetime would be.
#include <halyx/locale/date_time.hpp>
#include <halyx/locale/formatting.hpp>
#include "formatting/formatting_facets.hpp"

#include <cstdint>
#include <ios>
#include <iterator>
#include <locale>
#include <ostream>

namespace halyx {
namespace locale {
namespace {

bool shows_a_time(std::uint64_t display)
{
    return display == display_date || display == display_time || display == display_date_time
           || display == display_pattern;
}

template<typename CharType>
std::basic_ostream<CharType>& write(std::basic_ostream<CharType>& out, const date_time& t)
{
    const typename std::basic_ostream<CharType>::sentry ready(out);
    if (!ready)
        return out;
    ios_info& info = ios_info::get(out);
    struct restore_display {
        ios_info& info;
        std::uint64_t display;
        ~restore_display() { info.display_flags(display); }
    } restore{info, info.display_flags()};
    if (!shows_a_time(restore.display))
        info.display_flags(display_date_time);
    const long long seconds = t.to_sys_seconds().time_since_epoch().count();
    try {
        std::locale with_format = out.getloc();
        // A stream in a locale the library did not make still shows a date.
        if (dynamic_cast<const util::base_num_format<CharType>*>(&std::use_facet<std::num_put<CharType>>(with_format))
            == nullptr)
            with_format = std::locale(with_format, new util::base_num_format<CharType>());
        const std::num_put<CharType>& put = std::use_facet<std::num_put<CharType>>(with_format);
        if (put.put(std::ostreambuf_iterator<CharType>(out), out, out.fill(), seconds).failed())
            out.setstate(std::ios_base::badbit);
    } catch (...) {
        // As the standard inserters do: badbit, and the exception only when
        // the stream asks for one.
        try {
            out.setstate(std::ios_base::badbit);
        } catch (const std::ios_base::failure&) {
        }
        if (out.exceptions() & std::ios_base::badbit)
            throw;
    }
    return out;
}

} // namespace

std::ostream& operator<<(std::ostream& out, const date_time& t)
{
    return write(out, t);
}

std::wostream& operator<<(std::wostream& out, const date_time& t)
{
    return write(out, t);
}

} // namespace locale
} // namespace halyx
