/*
 * Turns an opened POSIX locale into a table of factories, one per facet category listed, which
 * build their facets only when called with a base locale and a character type.
 */
#include "backend_posix/posix_localization_backend.hpp"

#include "backend_posix/codecvt.hpp"
#include "backend_posix/factories.hpp"

namespace halyx {
namespace locale {
namespace impl_posix {

localization_backend* posix_localization_backend::clone() const
{
    return new posix_localization_backend(*this);
}

impl::backend_locale posix_localization_backend::open(const impl::opened_locale& locale) const
{
    // Each lambda captures its own copy, because the factories outlive this call; the shared
    // ownership keeps the locale_t open until the last copy is gone.
    const posix_locale lc = locale.platform;
    impl::backend_locale made;
    // Availability is only reported here; the factories are filled in either way.
    made.available = locale.platform_has_locale;
    made.factories = {
        {cat_convert, [lc](const std::locale& base, char_type_mask type) { return create_convert(base, lc, type); }},
        {cat_collation, [lc](const std::locale& base, char_type_mask type) { return create_collate(base, lc, type); }},
        {cat_formatting,
         [lc](const std::locale& base, char_type_mask type) { return create_formatting(base, lc, type); }},
        {cat_parsing, [lc](const std::locale& base, char_type_mask type) { return create_parsing(base, lc, type); }},
        // The code set of the locale opened, which is that of "C" for a name the C library rejects.
        {cat_codepage,
         [lc](const std::locale& base, char_type_mask type) {
             return create_codecvt(base, lc.codeset(), type, lc.max_char_length());
         }},
    };
    return made;
}

localization_backend* create_localization_backend()
{
    return new posix_localization_backend();
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
