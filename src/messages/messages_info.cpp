/*
 * Splits a domain name at its first slash: "app/koi8-r" gives domain_name "app" and keys_encoding
 * "koi8-r"; without a slash only domain_name is assigned.
 */
#include <halyx/locale/gnu_gettext.hpp>

namespace halyx {
namespace locale {
namespace gnu_gettext {

messages_info::domain::domain(const std::string& name)
{
    const std::size_t slash = name.find('/');
    if (slash == std::string::npos) {
        domain_name = name;
    } else {
        domain_name = name.substr(0, slash);
        keys_encoding = name.substr(slash + 1);
    }
}

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx
