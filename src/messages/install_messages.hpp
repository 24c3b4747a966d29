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
/// applies or the type is neither narrow nor wide. Shared by every backend.
/// `from_environment`: the name is the environment's (generate("")), so
/// LANGUAGE, when set, replaces it as the list of languages searched, as
/// GNU gettext does, unless the locale is "C" or "POSIX". Catalogs skipped
/// as unusable are reported to the generator generating on this thread.
std::locale install_messages_facet(const std::locale& base, const util::locale_data& name,
                                   const std::vector<std::string>& domains, const std::vector<std::string>& paths,
                                   char_type_mask type, bool from_environment = false);

/// The LANGUAGE list as it applies to a messages locale named `name`: its
/// non-empty colon-separated entries, or nothing where it does not apply.
std::vector<std::string> language_list(const char* language, const util::locale_data& name);

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
