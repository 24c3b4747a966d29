#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_CTYPE_POSIX_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_CTYPE_POSIX_HPP

#include "backend_posix/posix_locale.hpp"

#include <array>
#include <locale>

namespace halyx {
namespace locale {
namespace impl_posix {

template<typename CharType>
class ctype_posix;

/// The classes of every byte in the locale, as its is*_l functions answer;
/// a base of ctype_posix<char> so that the table exists before std::ctype
/// is given it.
class byte_class_table {
protected:
    explicit byte_class_table(locale_t l);

    std::array<std::ctype_base::mask, 256> byte_classes_;
};

/// Byte classes and case of the locale's code set, as the C library gives
/// them for that locale (bytes of a multibyte encoding that are no
/// character by themselves have no class).
template<>
class ctype_posix<char> : private byte_class_table, public std::ctype<char> {
public:
    explicit ctype_posix(posix_locale lc, std::size_t refs = 0);

    const posix_locale& handle() const { return lc_; }

protected:
    char do_toupper(char c) const override;
    const char* do_toupper(char* begin, const char* end) const override;
    char do_tolower(char c) const override;
    const char* do_tolower(char* begin, const char* end) const override;

private:
    posix_locale lc_;
};

/// Wide character classes, case, widening and narrowing from the locale's
/// C functions (isw*_l, tow*_l, btowc and wctob in the locale).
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
    wchar_t do_toupper(wchar_t c) const override;
    const wchar_t* do_toupper(wchar_t* begin, const wchar_t* end) const override;
    wchar_t do_tolower(wchar_t c) const override;
    const wchar_t* do_tolower(wchar_t* begin, const wchar_t* end) const override;
    wchar_t do_widen(char c) const override;
    const char* do_widen(const char* begin, const char* end, wchar_t* to) const override;
    char do_narrow(wchar_t c, char dfault) const override;
    const wchar_t* do_narrow(const wchar_t* begin, const wchar_t* end, char dfault, char* to) const override;

private:
    posix_locale lc_;
    /// btowc of every byte in the locale, computed once.
    std::array<wchar_t, 256> widened_;
};

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
