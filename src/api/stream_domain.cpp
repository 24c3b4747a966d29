// The message domain of a stream lives in its formatting state, so that a
// format placeholder's restore puts it back with everything else.
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/message.hpp>

namespace halyx {
namespace locale {
namespace details {

int stream_domain_id(std::ios_base& ios)
{
    return ios_info::get(ios).domain_id();
}

void set_stream_domain_id(std::ios_base& ios, int id)
{
    ios_info::get(ios).domain_id(id);
}

} // namespace details
} // namespace locale
} // namespace halyx
