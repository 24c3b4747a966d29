#include "backend_std/collate.hpp"

namespace halyx {
namespace locale {
namespace impl_std {

std::locale create_collate(const std::locale& in, const std::string& name, char_type_mask type, utf8_support /*mode*/)
{
    switch (type) {
    case chars_narrow: return std::locale(in, new std::collate_byname<char>(name));
    case chars_wide: return std::locale(in, new std::collate_byname<wchar_t>(name));
    default: return in;
    }
}

} // namespace impl_std
} // namespace locale
} // namespace halyx
