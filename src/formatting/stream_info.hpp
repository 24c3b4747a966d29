#ifndef HALYX_LOCALE_SRC_FORMATTING_STREAM_INFO_HPP
#define HALYX_LOCALE_SRC_FORMATTING_STREAM_INFO_HPP

#include <halyx/locale/formatting.hpp>

#include "core/load_time.hpp"
#include "formatting/ios_prop.hpp"

#include <cstdint>
#include <ios>
#include <locale>

namespace halyx {
namespace locale {
namespace impl {

/// The iostream slot of the formatting state (ios_prop<ios_info>::get_id).
inline int ios_info_slot()
{
    // A copy held inline: every number written reads it.
    static const int id = loaded_state().ios_info_slot;
    return id;
}

inline bool holds_ios_info(void* p)
{
    return p != nullptr && p != reinterpret_cast<void*>(~std::uintptr_t(0));
}

/// ios_info::get for the library's own facets: the same record, reached
/// inline rather than through the exported entry points on every number.
inline ios_info& stream_info(std::ios_base& ios)
{
    void* p = ios.pword(ios_info_slot());
    if (holds_ios_info(p))
        return *static_cast<ios_info*>(p);
    return ios_prop<ios_info>::get(ios);
}

/// The stream's locale, bound as `const std::locale& l = stream_locale(ios)`.
/// libstdc++ hands out its own copy by reference, sparing the two atomic
/// reference count updates of getloc() on every number.
#if defined(__GLIBCXX__)
inline const std::locale& stream_locale(const std::ios_base& ios)
{
    return ios._M_getloc();
}
#else
inline std::locale stream_locale(const std::ios_base& ios)
{
    return ios.getloc();
}
#endif

} // namespace impl
} // namespace locale
} // namespace halyx

#endif
