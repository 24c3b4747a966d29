#ifndef HALYX_LOCALE_SRC_MESSAGES_CATALOG_HEADER_HPP
#define HALYX_LOCALE_SRC_MESSAGES_CATALOG_HEADER_HPP

#include <halyx/locale/config.hpp>

#include <string>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// The text after the first `field` in `header`, up to the first of
/// `terminators` or the end; empty when the field is absent.
std::string extract(const std::string& header, const std::string& field, const char* terminators);

/// 0 when two encoding names are the same once reduced to lowered ASCII
/// letters and digits ("UTF-8", "utf8", "Utf_8").
int compare_encodings(const std::string& left, const std::string& right);

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
