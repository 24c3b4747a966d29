#ifndef HALYX_LOCALE_SRC_BACKEND_STD_COLLATE_HPP
#define HALYX_LOCALE_SRC_BACKEND_STD_COLLATE_HPP

#include "backend_std/utf8_support.hpp"

#include <halyx/locale/categories.hpp>
#include <halyx/locale/config.hpp>

#include <locale>
#include <string>

namespace halyx {
namespace locale {
namespace impl_std {

/// `in` with the standard by-name collate facet of `name` for `type`
/// (narrow or wide); any other type returns `in` unchanged. UTF-8 byte
/// strings are compared by the narrow facet as they are.
std::locale
create_collate(const std::locale& in, const std::string& name, char_type_mask type, utf8_support mode);

} // namespace impl_std
} // namespace locale
} // namespace halyx

#endif
