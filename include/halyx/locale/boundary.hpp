#ifndef HALYX_LOCALE_BOUNDARY_HPP
#define HALYX_LOCALE_BOUNDARY_HPP

#include <halyx/locale/config.hpp>

#include <cstddef>
#include <locale>

namespace halyx {
namespace locale {
namespace boundary {

/// Text boundary analysis. No backend of this library installs one; the
/// identity exists so that a locale can be asked whether it has one.
template<typename CharType>
class HALYX_LOCALE_API boundary_indexing : public std::locale::facet {
public:
    static std::locale::id id;
    explicit boundary_indexing(std::size_t refs = 0) : std::locale::facet(refs) {}
};

template<> HALYX_LOCALE_API std::locale::id boundary_indexing<char>::id;
template<> HALYX_LOCALE_API std::locale::id boundary_indexing<wchar_t>::id;

} // namespace boundary
} // namespace locale
} // namespace halyx

#endif
