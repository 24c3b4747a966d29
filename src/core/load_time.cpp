// Everything the library must do while it loads, in one place so that the
// order holds by construction rather than by link order.
#include "ids.hpp"

#include <halyx/locale/formatting.hpp>

namespace halyx {
namespace locale {
namespace impl {
namespace {

struct load_time_initialiser {
    load_time_initialiser()
    {
        ios_prop<ios_info>::get_id();
        number_facet_ids();
    }
};

const load_time_initialiser initialiser;

} // namespace
} // namespace impl
} // namespace locale
} // namespace halyx
