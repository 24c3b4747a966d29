/*
 * Answers the standard library's character questions (class, case, widening, narrowing) for one
 * POSIX locale through the C library. For char, a 256-entry table of class masks is built first
 * and handed to std::ctype, which reads it for class tests, while case changes call the C library
 * each time. For wchar_t, classes and case are asked of the C library per character, and widening
 * reads a table filled in the constructor. Both constructors reject an empty handle, so the later
 * methods dereference lc_ without testing it.
 */
#include "backend_posix/ctype_posix.hpp"

#include <ctype.h>
#include <cwchar>
#include <wctype.h>

#include <stdexcept>

namespace halyx {
namespace locale {
namespace impl_posix {

namespace {

using mask = std::ctype_base::mask;

// Turns an empty handle into std::invalid_argument before any C library call can receive it.
locale_t checked(const posix_locale& lc)
{
    if (!lc)
        throw std::invalid_argument("ctype facet needs an open POSIX locale");
    return lc.get();
}

/// The classes of `c` among the ten the C library answers per locale.
mask classes_of(wchar_t c, locale_t l)
{
    // The bits add up: 'A' normally collects print, upper, alpha and xdigit. The masks alnum and
    // graph need no test here because std::ctype_base defines them as unions of these bits.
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
    if (iswblank_l(w, l))
        r |= std::ctype_base::blank;
    return r;
}

#if !defined(__GLIBC__)
mask classes_of_byte(unsigned char b, locale_t l)
{
    // The is*_l functions accept only 0 to 255 or EOF, which is why the byte arrives as unsigned
    // char.
    const int c = b;
    mask r = 0;
    if (isspace_l(c, l))
        r |= std::ctype_base::space;
    if (isprint_l(c, l))
        r |= std::ctype_base::print;
    if (iscntrl_l(c, l))
        r |= std::ctype_base::cntrl;
    if (isupper_l(c, l))
        r |= std::ctype_base::upper;
    if (islower_l(c, l))
        r |= std::ctype_base::lower;
    if (isalpha_l(c, l))
        r |= std::ctype_base::alpha;
    if (isdigit_l(c, l))
        r |= std::ctype_base::digit;
    if (isxdigit_l(c, l))
        r |= std::ctype_base::xdigit;
    if (ispunct_l(c, l))
        r |= std::ctype_base::punct;
    if (isblank_l(c, l))
        r |= std::ctype_base::blank;
    return r;
}
#endif

#if defined(__GLIBC__)
/// The classes of a byte from glibc's table entry for it, the bits its
/// is*_l read: ten calls per byte would cost more than the rest of a
/// generated locale's formatting.
mask classes_of_bits(unsigned short bits)
{
    // Translated bit by bit, so the result does not rely on std::ctype_base::mask having the same
    // layout as glibc's bits.
    mask r = 0;
    if (bits & _ISspace)
        r |= std::ctype_base::space;
    if (bits & _ISprint)
        r |= std::ctype_base::print;
    if (bits & _IScntrl)
        r |= std::ctype_base::cntrl;
    if (bits & _ISupper)
        r |= std::ctype_base::upper;
    if (bits & _ISlower)
        r |= std::ctype_base::lower;
    if (bits & _ISalpha)
        r |= std::ctype_base::alpha;
    if (bits & _ISdigit)
        r |= std::ctype_base::digit;
    if (bits & _ISxdigit)
        r |= std::ctype_base::xdigit;
    if (bits & _ISpunct)
        r |= std::ctype_base::punct;
    if (bits & _ISblank)
        r |= std::ctype_base::blank;
    return r;
}
#endif

} // namespace

byte_class_table::byte_class_table(locale_t l)
{
#if defined(__GLIBC__)
    // glibc points __ctype_b at the entry for byte 0, with entries for negative values before it,
    // so indexes 0 to 255 are valid.
    const unsigned short* bits = l->__ctype_b;
    for (unsigned b = 0; b < 256; ++b)
        byte_classes_[b] = classes_of_bits(bits[b]);
#else
    for (unsigned b = 0; b < 256; ++b)
        byte_classes_[b] = classes_of_byte(static_cast<unsigned char>(b), l);
#endif
}

// Initialization order matters. byte_class_table is the first base, so its array is filled before
// std::ctype<char> receives the address, and it is destroyed after that base. The false argument
// keeps std::ctype from deleting the array. checked(lc) also runs before lc is moved into lc_,
// which is initialized last.
ctype_posix<char>::ctype_posix(posix_locale lc, std::size_t refs)
    : byte_class_table(checked(lc)), std::ctype<char>(byte_classes_.data(), false, refs), lc_(std::move(lc))
{
    // std::ctype<char> fills its widen and narrow tables on first use, which
    // races when that use happens on several threads sharing the locale.
    // Fill them now, while the facet has one owner.
    const char c = 'a';
    char out;
    widen(&c, &c + 1, &out);
    narrow(&c, &c + 1, '?', &out);
}

char ctype_posix<char>::do_toupper(char c) const
{
    // Without the cast to unsigned char, byte 0xE9 would reach toupper_l as -23 where char is
    // signed, outside the range it accepts; with it the value is 233.
    return static_cast<char>(toupper_l(static_cast<unsigned char>(c), *lc_));
}

const char* ctype_posix<char>::do_toupper(char* begin, const char* end) const
{
    const locale_t l = *lc_;
    for (; begin != end; ++begin)
        *begin = static_cast<char>(toupper_l(static_cast<unsigned char>(*begin), l));
    return end;
}

char ctype_posix<char>::do_tolower(char c) const
{
    return static_cast<char>(tolower_l(static_cast<unsigned char>(c), *lc_));
}

const char* ctype_posix<char>::do_tolower(char* begin, const char* end) const
{
    const locale_t l = *lc_;
    for (; begin != end; ++begin)
        *begin = static_cast<char>(tolower_l(static_cast<unsigned char>(*begin), l));
    return end;
}

ctype_posix<wchar_t>::ctype_posix(posix_locale lc, std::size_t refs) : std::ctype<wchar_t>(refs), lc_(std::move(lc))
{
    // btowc takes no locale argument and uses the calling thread's current one, hence the scope
    // around the loop. The check is made on lc_ because lc has already been moved from.
    const thread_locale_scope scope(checked(lc_));
    // For a byte that is no character by itself btowc returns WEOF, and the entry holds that value
    // cast to wchar_t.
    for (unsigned b = 0; b < 256; ++b)
        widened_[b] = static_cast<wchar_t>(std::btowc(static_cast<int>(b)));
}

// True when c is in at least one class of m: '7' matches alnum (alpha | digit) through the digit
// test alone. A mask of 0 gives false.
bool ctype_posix<wchar_t>::do_is(mask m, wchar_t c) const
{
    const wint_t w = static_cast<wint_t>(c);
    const locale_t l = *lc_;
    // Each test only when asked: alnum/graph callers ask for two or three.
    return ((m & space) && iswspace_l(w, l)) || ((m & print) && iswprint_l(w, l)) ||
           ((m & cntrl) && iswcntrl_l(w, l)) || ((m & upper) && iswupper_l(w, l)) ||
           ((m & lower) && iswlower_l(w, l)) || ((m & alpha) && iswalpha_l(w, l)) ||
           ((m & digit) && iswdigit_l(w, l)) || ((m & xdigit) && iswxdigit_l(w, l)) ||
           ((m & punct) && iswpunct_l(w, l)) || ((m & blank) && iswblank_l(w, l));
}

const wchar_t* ctype_posix<wchar_t>::do_is(const wchar_t* begin, const wchar_t* end, mask* masks) const
{
    const locale_t l = *lc_;
    // Stores the full class mask of each character, so masks needs room for end - begin entries.
    for (; begin != end; ++begin, ++masks)
        *masks = classes_of(*begin, l);
    return end;
}

const wchar_t* ctype_posix<wchar_t>::do_scan_is(mask m, const wchar_t* begin, const wchar_t* end) const
{
    // Gives end when no character matches, as for a mask of 0; do_scan_not with that mask stops at
    // begin.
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

wchar_t ctype_posix<wchar_t>::do_toupper(wchar_t c) const
{
    return static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), *lc_));
}

const wchar_t* ctype_posix<wchar_t>::do_toupper(wchar_t* begin, const wchar_t* end) const
{
    const locale_t l = *lc_;
    for (; begin != end; ++begin)
        *begin = static_cast<wchar_t>(towupper_l(static_cast<wint_t>(*begin), l));
    return end;
}

wchar_t ctype_posix<wchar_t>::do_tolower(wchar_t c) const
{
    return static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), *lc_));
}

const wchar_t* ctype_posix<wchar_t>::do_tolower(wchar_t* begin, const wchar_t* end) const
{
    const locale_t l = *lc_;
    for (; begin != end; ++begin)
        *begin = static_cast<wchar_t>(towlower_l(static_cast<wint_t>(*begin), l));
    return end;
}

wchar_t ctype_posix<wchar_t>::do_widen(char c) const
{
    // The cast keeps the index in 0 to 255 where char is signed.
    return widened_[static_cast<unsigned char>(c)];
}

const char* ctype_posix<wchar_t>::do_widen(const char* begin, const char* end, wchar_t* to) const
{
    for (; begin != end; ++begin, ++to)
        *to = widened_[static_cast<unsigned char>(*begin)];
    return end;
}

// The shortcut applies only if the byte with c's value widens back to c: '7' (0x37) returns at
// once when widened_[0x37] is 0x37. Where the code set gives that byte another meaning, wctob
// decides.
char ctype_posix<wchar_t>::do_narrow(wchar_t c, char dfault) const
{
    // The digits and letters number parsing narrows, without a locale switch.
    if (c >= 0 && c < 0x80 && widened_[static_cast<unsigned>(c)] == c)
        return static_cast<char>(c);
    const thread_locale_scope scope(*lc_);
    // wctob gives EOF for a character that has no single-byte form, including one that takes
    // several bytes, and dfault then stands in for it.
    const int b = std::wctob(static_cast<wint_t>(c));
    return b == EOF ? dfault : static_cast<char>(b);
}

const wchar_t* ctype_posix<wchar_t>::do_narrow(const wchar_t* begin, const wchar_t* end, char dfault, char* to) const
{
    // wctob reads the thread's locale, so one scope covers the whole range instead of one per
    // character.
    const thread_locale_scope scope(*lc_);
    for (; begin != end; ++begin, ++to) {
        const int b = std::wctob(static_cast<wint_t>(*begin));
        *to = b == EOF ? dfault : static_cast<char>(b);
    }
    return end;
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
