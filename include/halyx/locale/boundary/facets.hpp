#ifndef HALYX_LOCALE_BOUNDARY_FACETS_HPP
#define HALYX_LOCALE_BOUNDARY_FACETS_HPP

#include <halyx/locale/boundary/types.hpp>
#include <halyx/locale/config.hpp>

#include <cstddef>
#include <locale>
#include <memory>

namespace halyx {
namespace locale {
namespace boundary {

/// The boundaries of one text, found on demand: each call walks only as
/// far as its answer needs, so a position deep in a long text costs no more
/// than one near its start. Offsets count code units of the text it was
/// opened on. One finder serves one thread at a time.
class HALYX_LOCALE_API break_finder {
public:
    /// No boundary: the offset following() and preceding() give past either end.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    /// Releases the iterator and any decoded copy of the text.
    virtual ~break_finder() = default;

    /// The first boundary after `pos` and the rule of the segment it ends;
    /// offset npos when there is none.
    virtual break_info following(std::size_t pos) = 0;
    /// The last boundary before `pos` and the rule of the segment it ends
    /// (rule 0 for the boundary at 0); offset npos when there is none.
    virtual break_info preceding(std::size_t pos) = 0;
};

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

    /// A finder over [begin, end), which must outlive it. Offsets count
    /// code units: bytes of the locale's narrow encoding for `char`, UTF-32
    /// units for `wchar_t`. Invalid code units are taken as U+FFFD, so every
    /// input has an answer.
    virtual std::unique_ptr<break_finder> open(boundary_type type, const CharType* begin,
                                               const CharType* end) const = 0;

    /// Every boundary of [begin, end) in increasing order, the first at
    /// offset 0 and the last at end - begin (only {0} for empty text).
    index_type map(boundary_type type, const CharType* begin, const CharType* end) const
    {
        index_type out{break_info{}};
        const std::unique_ptr<break_finder> f = open(type, begin, end);
        for (break_info b = f->following(0); b.offset != break_finder::npos; b = f->following(b.offset))
            out.push_back(b);
        return out;
    }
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
