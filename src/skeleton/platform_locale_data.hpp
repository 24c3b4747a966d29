#ifndef HALYX_LOCALE_SRC_SKELETON_PLATFORM_LOCALE_DATA_HPP
#define HALYX_LOCALE_SRC_SKELETON_PLATFORM_LOCALE_DATA_HPP

#include <halyx/locale/util/locale_data.hpp>

#include <locale.h>

#include <string>

namespace halyx {
namespace locale {
namespace util {

/// A locale name as every backend must describe it once the C library has
/// opened it: parsed as locale_data::parse does and, when the name gives no
/// code set (de_DE, de_DE@euro, en_US, C), with the encoding and UTF-8 flag
/// of the code set the C library reports (nl_langinfo_l CODESET) for
/// `opened`, the locale_t opened for the name ("C" when it fell back). A
/// name that gives a code set keeps it as written.
locale_data platform_locale_data(const std::string& name, locale_t opened);

} // namespace util
} // namespace locale
} // namespace halyx

#endif
