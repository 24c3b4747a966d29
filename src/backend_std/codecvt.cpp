#include "backend_std/codecvt.hpp"

#include <cwchar>

namespace halyx {
namespace locale {
namespace impl_std {

std::locale create_codecvt(const std::locale& in, const std::string& name, char_type_mask type, utf8_support /*mode*/)
{
    switch (type) {
    case chars_wide: return std::locale(in, new std::codecvt_byname<wchar_t, char, std::mbstate_t>(name));
    case chars_narrow: return std::locale(in, new std::codecvt_byname<char, char, std::mbstate_t>(name));
    default: return in;
    }
}

} // namespace impl_std
} // namespace locale
} // namespace halyx
