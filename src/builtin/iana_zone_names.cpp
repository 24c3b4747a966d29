// Only the icu backend knows IANA zones; the question belongs where the
// build decides which backends there are.
#include <halyx/locale/time_zone.hpp>

#ifdef HALYX_LOCALE_HAVE_ICU
#include "backend_icu/time_zone.hpp"
#endif

namespace halyx {
namespace locale {
namespace time_zone {

bool is_iana_name(const std::string& name)
{
#ifdef HALYX_LOCALE_HAVE_ICU
    return impl_icu::is_iana_zone(name);
#else
    (void)name;
    return false;
#endif
}

} // namespace time_zone
} // namespace locale
} // namespace halyx
