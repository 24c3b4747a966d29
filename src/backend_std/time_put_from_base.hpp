#ifndef HALYX_LOCALE_SRC_BACKEND_STD_TIME_PUT_FROM_BASE_HPP
#define HALYX_LOCALE_SRC_BACKEND_STD_TIME_PUT_FROM_BASE_HPP

#include <halyx/locale/config.hpp>

#include "formatting/strftime_flags.hpp"

#include <ctime>
#include <iterator>
#include <locale>

namespace halyx {
namespace locale {
namespace impl_std {

/// Date and time output by the time_put facet of a named standard locale,
/// whatever the locale and flags of the stream written to; GNU flags and
/// widths are applied to its text as strftime_l applies them.
template<typename CharType>
class time_put_from_base : public util::flagged_time_put<CharType> {
public:
    using iter_type = typename std::time_put<CharType>::iter_type;

    explicit time_put_from_base(const std::locale& named_locale, std::size_t refs = 0);

protected:
    iter_type do_put(iter_type out, std::ios_base& ios, CharType fill, const std::tm* t, char format,
                     char modifier) const override;
    iter_type do_put_flagged(iter_type out, std::ios_base& ios, CharType fill, const std::tm* t,
                             const util::strftime_directive& directive) const override;

private:
    std::locale named_locale_;
    const std::time_put<CharType>* named_put_;  // owned by named_locale_
};

} // namespace impl_std
} // namespace locale
} // namespace halyx

#endif
