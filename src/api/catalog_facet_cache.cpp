// The catalog facet of a locale, found once per locale and thread: every
// gettext-style call asks for it, and the two dynamic_casts of has_facet
// and use_facet cost more than the lookup in the catalog itself.
#include <halyx/locale/message.hpp>

#include "formatting/cached_facet.hpp"

namespace halyx {
namespace locale {
namespace details {

template<>
const message_format<char>* catalogs_of<char>(const std::locale& loc)
{
    return impl::cached_facet<message_format<char>>(loc);
}

template<>
const message_format<wchar_t>* catalogs_of<wchar_t>(const std::locale& loc)
{
    return impl::cached_facet<message_format<wchar_t>>(loc);
}

} // namespace details
} // namespace locale
} // namespace halyx
