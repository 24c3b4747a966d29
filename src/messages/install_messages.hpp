#ifndef HALYX_LOCALE_SRC_MESSAGES_INSTALL_MESSAGES_HPP
#define HALYX_LOCALE_SRC_MESSAGES_INSTALL_MESSAGES_HPP

#include <halyx/locale/categories.hpp>
#include <halyx/locale/util/locale_data.hpp>

#include <locale>
#include <string>
#include <vector>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// `base` plus the catalog facet of one character type for a parsed locale
/// name, the backend's domains and search paths; `base` when no catalog
/// applies or the type is neither narrow nor wide. Shared by both backends.
std::locale install_messages_facet(const std::locale& base, const util::locale_data& name,
                                   const std::vector<std::string>& domains, const std::vector<std::string>& paths,
                                   char_type_mask type);

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
