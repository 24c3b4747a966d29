#ifndef HALYX_LOCALE_SRC_BACKEND_STD_CONVERT_HPP
#define HALYX_LOCALE_SRC_BACKEND_STD_CONVERT_HPP

#include "backend_std/utf8_support.hpp"

#include <halyx/locale/categories.hpp>
#include <halyx/locale/config.hpp>

#include <locale>
#include <string>

namespace halyx {
namespace locale {
namespace impl_std {

/// `in` with the case converter for `type` built from the ctype facets of
/// `name`: wide text through the wide facet, narrow text through wide
/// characters in a UTF-8 locale and byte-wise otherwise. Other types return
/// `in` unchanged.
std::locale
create_convert(const std::locale& in, const std::string& name, char_type_mask type, utf8_support mode);
/// The same with `named`, the standard library's locale of `name`, already opened.
std::locale create_convert(const std::locale& in, const std::string& name, const std::locale& named,
                           char_type_mask type, utf8_support mode);

} // namespace impl_std
} // namespace locale
} // namespace halyx

#endif
