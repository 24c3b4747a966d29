#include "backend_std/time_put_from_base.hpp"

#include <sstream>

namespace halyx {
namespace locale {
namespace impl_std {

template<typename CharType>
time_put_from_base<CharType>::time_put_from_base(const std::locale& named_locale, std::size_t refs)
    : std::time_put<CharType>(refs), named_locale_(named_locale)
{
}

template<typename CharType>
typename time_put_from_base<CharType>::iter_type
time_put_from_base<CharType>::do_put(iter_type out, std::ios_base& /*ios*/, CharType fill, const std::tm* t,
                                     char format, char modifier) const
{
    // The named facet reads its names and patterns through the stream's
    // locale, so it gets a stream of its own locale.
    std::basic_ostringstream<CharType> local;
    local.imbue(named_locale_);
    return std::use_facet<std::time_put<CharType>>(named_locale_).put(out, local, fill, t, format, modifier);
}

template class time_put_from_base<char>;
template class time_put_from_base<wchar_t>;

} // namespace impl_std
} // namespace locale
} // namespace halyx
