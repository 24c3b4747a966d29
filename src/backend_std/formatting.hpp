#ifndef HALYX_LOCALE_SRC_BACKEND_STD_FORMATTING_HPP
#define HALYX_LOCALE_SRC_BACKEND_STD_FORMATTING_HPP

#include "backend_std/utf8_support.hpp"

#include <halyx/locale/categories.hpp>
#include <halyx/locale/config.hpp>

#include <locale>
#include <string>

namespace halyx {
namespace locale {
namespace impl_std {

/// `in` with the numpunct, moneypunct (international, then national) and
/// ctype facets of `named`, a standard library locale opened by name.
template<typename CharType>
std::locale create_basic_parsing(const std::locale& in, const std::locale& named);

/// create_basic_parsing plus date and time output by the named locale.
template<typename CharType>
std::locale create_basic_formatting(const std::locale& in, const std::locale& named);

/// `in` with the library's number formatting over the punctuation, monetary
/// and time facets of `name` (for narrow text of a UTF-8 locale, punctuation
/// derived from the wide facets). Types other than narrow and wide return
/// `in` unchanged.
std::locale
create_formatting(const std::locale& in, const std::string& name, char_type_mask type, utf8_support mode);
/// The same with `named`, the standard library's locale of `name`, already opened.
std::locale create_formatting(const std::locale& in, const std::locale& named, char_type_mask type, utf8_support mode);

/// The same for number parsing.
std::locale
create_parsing(const std::locale& in, const std::string& name, char_type_mask type, utf8_support mode);
std::locale create_parsing(const std::locale& in, const std::locale& named, char_type_mask type, utf8_support mode);

} // namespace impl_std
} // namespace locale
} // namespace halyx

#endif
