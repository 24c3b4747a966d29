#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_CASE_PRIMITIVES_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_CASE_PRIMITIVES_HPP

// What the "posix" backend gives the shared case converter: the C library's
// mapping of every character, ASCII included (Turkish 'i' becomes U+0130 as
// towupper_l says), and the C library's reading and writing of the
// multibyte code sets other than UTF-8.

#include "backend_posix/posix_locale.hpp"
#include "facets/case_converter.hpp"

#include <climits>
#include <cstddef>
#include <cwchar>

#include <ctype.h>
#include <wctype.h>

namespace halyx {
namespace locale {
namespace impl_posix {

/// Code points mapped by towupper_l / towlower_l.
class wide_case {
public:
    explicit wide_case(posix_locale lc) : lc_(std::move(lc)) {}

    char32_t upper(char32_t c) const { return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), *lc_)); }
    char32_t lower(char32_t c) const { return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), *lc_)); }

private:
    posix_locale lc_;
};

/// Bytes of a single-byte code set mapped by toupper_l / tolower_l.
class byte_case {
public:
    explicit byte_case(locale_t l) : l_(l) {}

    char32_t upper(unsigned char b) const { return static_cast<unsigned char>(toupper_l(b, l_)); }
    char32_t lower(unsigned char b) const { return static_cast<unsigned char>(tolower_l(b, l_)); }

private:
    locale_t l_;
};

/// A multibyte code set as mbrtowc and wcrtomb read and write it in the
/// locale (made the thread's locale for the length of one conversion).
class mbrtowc_text {
public:
    using char_type = char;
    static constexpr std::size_t max_width = 2 * MB_LEN_MAX;

    class scope {
    public:
        explicit scope(const mbrtowc_text& text) : thread_(*text.lc_) {}

    private:
        thread_locale_scope thread_;
    };

    explicit mbrtowc_text(posix_locale lc) : lc_(std::move(lc)) {}

    facets::decoded decode(const char* p, const char* end) const
    {
        // A byte below 0x80 at a character boundary is that ASCII character
        // in every code set a glibc locale can have.
        const unsigned char lead = static_cast<unsigned char>(*p);
        if (lead < 0x80)
            return {facets::decoded::character, 1, lead};
        std::mbstate_t st{};
        wchar_t c = 0;
        const std::size_t n = std::mbrtowc(&c, p, static_cast<std::size_t>(end - p), &st);
        if (n == static_cast<std::size_t>(-2))
            return {facets::decoded::cut_off, 0, 0};
        if (n == static_cast<std::size_t>(-1) || n == 0)
            return {facets::decoded::invalid, 1, 0};
        // The decoder still holds a second code point of this character.
        if (!std::mbsinit(&st))
            return {facets::decoded::several, n, 0};
        return {facets::decoded::character, n, static_cast<char32_t>(c)};
    }

    std::size_t encode(char32_t c, char* out) const
    {
        if (c < 0x80) {
            *out = static_cast<char>(c);
            return 1;
        }
        std::mbstate_t st{};
        const std::size_t n = std::wcrtomb(out, static_cast<wchar_t>(c), &st);
        if (n == static_cast<std::size_t>(-1))
            return 0;
        // An encoder that holds a character back for a combining mark writes
        // it with the closing NUL.
        const std::size_t tail = std::wcrtomb(out + n, L'\0', &st);
        if (tail == static_cast<std::size_t>(-1) || n + tail < 2)
            return 0;
        return n + tail - 1;
    }

private:
    posix_locale lc_;
};

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
