/*
 * Copies the code conversion facet of a named standard library locale into a base locale. The
 * overload taking a name opens that locale first, then hands over to the one that picks by
 * character type.
 */
#include "backend_std/codecvt.hpp"

#include <cwchar>

namespace halyx {
namespace locale {
namespace impl_std {

std::locale create_codecvt(const std::locale& in, const std::string& name, char_type_mask type, utf8_support mode)
{
    return create_codecvt(in, std::locale(name), type, mode);
}

std::locale create_codecvt(const std::locale& in, const std::locale& named, char_type_mask type, utf8_support /*mode*/)
{
    switch (type) {
    case chars_wide: return in.combine<std::codecvt<wchar_t, char, std::mbstate_t>>(named);
    case chars_narrow: return in.combine<std::codecvt<char, char, std::mbstate_t>>(named);
    default: return in;
    }
}

} // namespace impl_std
} // namespace locale
} // namespace halyx
