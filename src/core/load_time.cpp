// Everything the library must do while it loads, in one place so that the
// order holds by construction rather than by link order.
#include "ids.hpp"

namespace halyx {
namespace locale {
namespace impl {
namespace {

struct load_time_initialiser {
    load_time_initialiser()
    {
        number_facet_ids();
    }
};

const load_time_initialiser initialiser;

} // namespace
} // namespace impl
} // namespace locale
} // namespace halyx
