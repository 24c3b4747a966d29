#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_COLLATOR_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_COLLATOR_HPP

#include "backend_posix/posix_locale.hpp"

#include <locale>
#include <string>

namespace halyx {
namespace locale {
namespace impl_posix {

/// std::collate over strcoll_l / strxfrm_l (wcscoll_l / wcsxfrm_l for wchar_t),
/// over the whole range: text with embedded NULs orders as std::collate_byname
/// orders it on the same locale.
template<typename CharType>
class collator final : public std::collate<CharType> {
public:
    using string_type = std::basic_string<CharType>;

    explicit collator(posix_locale lc, std::size_t refs = 0);

    /// compare() of [a, a + na) and [b, b + nb) where a[na] and b[nb] are
    /// NULs that may be read: compared in place, without a copy.
    int compare_terminated(const CharType* a, std::size_t na, const CharType* b, std::size_t nb) const;

protected:
    int do_compare(const CharType* b1, const CharType* e1, const CharType* b2, const CharType* e2) const override;
    string_type do_transform(const CharType* b, const CharType* e) const override;
    long do_hash(const CharType* b, const CharType* e) const override;

private:
    posix_locale lc_;
    locale_t l_; // lc_'s, kept beside it: compare is called per pair of words
};

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
