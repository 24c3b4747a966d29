#ifndef HALYX_LOCALE_SRC_FORMATTING_IOS_PROP_HPP
#define HALYX_LOCALE_SRC_FORMATTING_IOS_PROP_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/formatting.hpp>

#include <ios>

namespace halyx {
namespace locale {
namespace impl {

template<typename Property>
class ios_prop;

/// Attaches one `ios_info` to a stream through an iostream pointer slot; the
/// stream owns it through the callback registered with it.
template<>
class ios_prop<ios_info> {
public:
    /// The slot index, taken once from std::ios_base::xalloc().
    static int get_id();
    static bool has(std::ios_base& ios);
    static void set(const ios_info& value, std::ios_base& ios);
    static ios_info& get(std::ios_base& ios);
    static void callback(std::ios_base::event ev, std::ios_base& ios, int index);
};

} // namespace impl
} // namespace locale
} // namespace halyx

#endif
