#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_TIME_PUT_POSIX_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_TIME_PUT_POSIX_HPP

#include "backend_posix/posix_locale.hpp"
#include "formatting/strftime_flags.hpp"

#include <ctime>
#include <locale>
#include <string>

namespace halyx {
namespace locale {
namespace impl_posix {

/// strftime_l for a character type. Text longer than 1023 bytes (in the
/// locale's code set) is given as the empty string, never truncated.
template<typename CharType>
struct ftime_traits;

template<>
struct ftime_traits<char> {
    static std::string ftime(const char* format, const std::tm* t, locale_t lc);
};

template<>
struct ftime_traits<wchar_t> {
    static std::wstring ftime(const wchar_t* format, const std::tm* t, locale_t lc);
};

/// std::time_put that writes each conversion exactly as strftime_l does,
/// GNU flags and widths included; the stream's width and fill do not apply.
template<typename CharType>
class time_put_posix : public util::flagged_time_put<CharType> {
public:
    using iter_type = typename std::time_put<CharType>::iter_type;

    explicit time_put_posix(posix_locale lc, std::size_t refs = 0);

protected:
    iter_type do_put(iter_type out, std::ios_base& ios, CharType fill, const std::tm* t, char format,
                     char modifier) const override;
    iter_type do_put_flagged(iter_type out, std::ios_base& ios, CharType fill, const std::tm* t,
                             const util::strftime_directive& directive) const override;

private:
    /// The locale's own patterns for %x, %X and %c, or null for another
    /// conversion: strftime expands each of them by formatting the pattern
    /// twice (once to measure it), so the facet hands strftime the pattern.
    const char* pattern_of(char format, char modifier) const;

    posix_locale lc_;
    std::string date_pattern_, time_pattern_, date_time_pattern_;
};

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
