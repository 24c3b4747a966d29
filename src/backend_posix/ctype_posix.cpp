#include "backend_posix/ctype_posix.hpp"

#include <wctype.h>

namespace halyx {
namespace locale {
namespace impl_posix {

ctype_posix<char>::ctype_posix(posix_locale lc, std::size_t refs)
    : std::ctype<char>(nullptr, false, refs), lc_(std::move(lc))
{
}

ctype_posix<wchar_t>::ctype_posix(posix_locale lc, std::size_t refs) : std::ctype<wchar_t>(refs), lc_(std::move(lc))
{
}

namespace {

using mask = std::ctype_base::mask;

/// The classes of `c` among the nine the C library answers per locale.
mask classes_of(wchar_t c, locale_t l)
{
    const wint_t w = static_cast<wint_t>(c);
    mask r = 0;
    if (iswspace_l(w, l))
        r |= std::ctype_base::space;
    if (iswprint_l(w, l))
        r |= std::ctype_base::print;
    if (iswcntrl_l(w, l))
        r |= std::ctype_base::cntrl;
    if (iswupper_l(w, l))
        r |= std::ctype_base::upper;
    if (iswlower_l(w, l))
        r |= std::ctype_base::lower;
    if (iswalpha_l(w, l))
        r |= std::ctype_base::alpha;
    if (iswdigit_l(w, l))
        r |= std::ctype_base::digit;
    if (iswxdigit_l(w, l))
        r |= std::ctype_base::xdigit;
    if (iswpunct_l(w, l))
        r |= std::ctype_base::punct;
    return r;
}

} // namespace

bool ctype_posix<wchar_t>::do_is(mask m, wchar_t c) const
{
    const wint_t w = static_cast<wint_t>(c);
    const locale_t l = *lc_;
    // Each test only when asked: alnum/graph callers ask for two or three.
    return ((m & space) && iswspace_l(w, l)) || ((m & print) && iswprint_l(w, l)) ||
           ((m & cntrl) && iswcntrl_l(w, l)) || ((m & upper) && iswupper_l(w, l)) ||
           ((m & lower) && iswlower_l(w, l)) || ((m & alpha) && iswalpha_l(w, l)) ||
           ((m & digit) && iswdigit_l(w, l)) || ((m & xdigit) && iswxdigit_l(w, l)) ||
           ((m & punct) && iswpunct_l(w, l));
}

const wchar_t* ctype_posix<wchar_t>::do_is(const wchar_t* begin, const wchar_t* end, mask* masks) const
{
    const locale_t l = *lc_;
    for (; begin != end; ++begin, ++masks)
        *masks = classes_of(*begin, l);
    return end;
}

const wchar_t* ctype_posix<wchar_t>::do_scan_is(mask m, const wchar_t* begin, const wchar_t* end) const
{
    while (begin != end && !is(m, *begin))
        ++begin;
    return begin;
}

const wchar_t* ctype_posix<wchar_t>::do_scan_not(mask m, const wchar_t* begin, const wchar_t* end) const
{
    while (begin != end && is(m, *begin))
        ++begin;
    return begin;
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
