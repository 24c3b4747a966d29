#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_CTYPE_POSIX_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_CTYPE_POSIX_HPP

#include "backend_posix/posix_locale.hpp"

#include <locale>

namespace halyx {
namespace locale {
namespace impl_posix {

template<typename CharType>
class ctype_posix;

/// The classic narrow table: bytes of a multi-byte encoding have no class.
template<>
class ctype_posix<char> : public std::ctype<char> {
public:
    explicit ctype_posix(posix_locale lc, std::size_t refs = 0);

    const posix_locale& handle() const { return lc_; }

private:
    posix_locale lc_;
};

/// Wide character classes from the locale's isw*_l functions.
template<>
class ctype_posix<wchar_t> : public std::ctype<wchar_t> {
public:
    explicit ctype_posix(posix_locale lc, std::size_t refs = 0);

    const posix_locale& handle() const { return lc_; }

protected:
    bool do_is(mask m, wchar_t c) const override;
    const wchar_t* do_is(const wchar_t* begin, const wchar_t* end, mask* masks) const override;
    const wchar_t* do_scan_is(mask m, const wchar_t* begin, const wchar_t* end) const override;
    const wchar_t* do_scan_not(mask m, const wchar_t* begin, const wchar_t* end) const override;

private:
    posix_locale lc_;
};

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
