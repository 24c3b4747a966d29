#ifndef HALYX_LOCALE_BOUNDARY_FACETS_HPP
#define HALYX_LOCALE_BOUNDARY_FACETS_HPP

#include <halyx/locale/boundary/types.hpp>
#include <halyx/locale/config.hpp>

#include <cstddef>
#include <locale>

namespace halyx {
namespace locale {
namespace boundary {

/// Finds the boundaries of a text in a locale. The "icu" backend installs it
/// (category cat_boundary); "posix" and "std" do not, so the segment_index of
/// a locale they made throws category_not_served.
template<typename CharType>
class HALYX_LOCALE_API boundary_indexing : public std::locale::facet {
public:
    /// The facet identity.
    static std::locale::id id;
    /// `refs` as std::locale::facet takes it.
    explicit boundary_indexing(std::size_t refs = 0) : std::locale::facet(refs) {}

    /// Every boundary of [begin, end) in increasing order, the first at
    /// offset 0 and the last at end - begin (only {0} for empty text).
    /// Offsets count code units: bytes of the locale's narrow encoding for
    /// `char`, UTF-32 units for `wchar_t`. Invalid code units are taken as
    /// U+FFFD, so every input has an answer.
    virtual index_type map(boundary_type type, const CharType* begin, const CharType* end) const = 0;
};

/// The identities, defined in the library.
///@{
template<> HALYX_LOCALE_API std::locale::id boundary_indexing<char>::id;
template<> HALYX_LOCALE_API std::locale::id boundary_indexing<wchar_t>::id;
///@}

} // namespace boundary
} // namespace locale
} // namespace halyx

#endif
