// The message domain of a stream.
#include <halyx/locale/message.hpp>

namespace halyx {
namespace locale {
namespace details {
namespace {

int domain_slot()
{
    static const int slot = std::ios_base::xalloc();
    return slot;
}

} // namespace

int stream_domain_id(std::ios_base& ios)
{
    return static_cast<int>(ios.iword(domain_slot()));
}

void set_stream_domain_id(std::ios_base& ios, int id)
{
    ios.iword(domain_slot()) = id;
}

} // namespace details
} // namespace locale
} // namespace halyx
