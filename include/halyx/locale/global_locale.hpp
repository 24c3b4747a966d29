#ifndef HALYX_LOCALE_GLOBAL_LOCALE_HPP
#define HALYX_LOCALE_GLOBAL_LOCALE_HPP

#include <halyx/locale/config.hpp>

#include <locale>

namespace halyx {
namespace locale {

/// Makes loc the global locale: calls std::locale::global(loc) and keeps the
/// library's own copy, which the calls that default their locale argument
/// (gettext() and its kin) then read without the lock that libstdc++ takes
/// for every default-constructed std::locale once a global one is set.
/// Returns the previous global locale. After the first call, set the global
/// locale only through this function: a later std::locale::global alone is
/// not seen by those calls.
HALYX_LOCALE_API std::locale set_global_locale(const std::locale& loc);

namespace details {

/// The locale that a defaulted locale argument stands for: the one last
/// given to set_global_locale, or std::locale() when it was never called.
/// Valid in the calling thread until that thread's next call.
HALYX_LOCALE_API const std::locale& default_locale();

} // namespace details

} // namespace locale
} // namespace halyx

#endif
