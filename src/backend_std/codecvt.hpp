#ifndef HALYX_LOCALE_SRC_BACKEND_STD_CODECVT_HPP
#define HALYX_LOCALE_SRC_BACKEND_STD_CODECVT_HPP

#include "backend_std/utf8_support.hpp"

#include <halyx/locale/categories.hpp>
#include <halyx/locale/config.hpp>

#include <locale>
#include <string>

namespace halyx {
namespace locale {
namespace impl_std {

/// `in` with the standard by-name codecvt of `name` for `type`: the named
/// locale's own conversion for wide text, the identity for narrow text.
/// Other types return `in` unchanged.
std::locale
create_codecvt(const std::locale& in, const std::string& name, char_type_mask type, utf8_support mode);
/// The same from the already opened `named` locale.
std::locale
create_codecvt(const std::locale& in, const std::locale& named, char_type_mask type, utf8_support mode);

} // namespace impl_std
} // namespace locale
} // namespace halyx

#endif
