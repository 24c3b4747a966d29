#ifndef HALYX_LOCALE_SRC_BACKEND_STD_CASE_PRIMITIVES_HPP
#define HALYX_LOCALE_SRC_BACKEND_STD_CASE_PRIMITIVES_HPP

// What the "std" backend gives the shared case converter: the standard
// by-name ctype facets' mapping, and the by-name codecvt's reading and
// writing of the multibyte code sets other than UTF-8.

#include "facets/case_converter.hpp"

#include <cstddef>
#include <cwchar>
#include <locale>

namespace halyx {
namespace locale {
namespace impl_std {

/// Code points mapped by the std::ctype<wchar_t> of a named locale.
class wide_case {
public:
    /// `named` must carry the by-name ctype<wchar_t>.
    explicit wide_case(const std::locale& named)
        : named_(named), ctype_(&std::use_facet<std::ctype<wchar_t>>(named_))
    {
    }

    char32_t upper(char32_t c) const { return static_cast<char32_t>(ctype_->toupper(static_cast<wchar_t>(c))); }
    char32_t lower(char32_t c) const { return static_cast<char32_t>(ctype_->tolower(static_cast<wchar_t>(c))); }

private:
    std::locale named_; // keeps the facet alive
    const std::ctype<wchar_t>* ctype_;
};

/// Bytes of a single-byte code set mapped by a std::ctype<char>.
class byte_case {
public:
    explicit byte_case(const std::ctype<char>& ct) : ctype_(&ct) {}

    char32_t upper(unsigned char b) const { return static_cast<unsigned char>(ctype_->toupper(static_cast<char>(b))); }
    char32_t lower(unsigned char b) const { return static_cast<unsigned char>(ctype_->tolower(static_cast<char>(b))); }

private:
    const std::ctype<char>* ctype_;
};

/// A multibyte code set as the by-name std::codecvt<wchar_t, char> reads and
/// writes it. glibc asserts (aborts) when its wcsnrtombs is handed one
/// character that its encoder holds back for a combining mark (BIG5-HKSCS
/// U+00CA, U+00EA), and libstdc++ hands it straight on: so every character
/// is written followed by a plain 'a', which flushes it, and the 'a' is cut.
class codecvt_text {
public:
    using char_type = char;
    using scope = facets::no_scope<codecvt_text>;
    static constexpr std::size_t max_width = 32;

    /// `named` must carry the by-name codecvt<wchar_t, char, mbstate_t>.
    explicit codecvt_text(const std::locale& named)
        : named_(named), cvt_(&std::use_facet<cvt_type>(named_)), max_length_(cvt_->max_length())
    {
    }

    facets::decoded decode(const char* p, const char* end) const
    {
        // A byte below 0x80 at a character boundary is that ASCII character
        // in every code set a glibc locale can have.
        const unsigned char lead = static_cast<unsigned char>(*p);
        if (lead < 0x80)
            return {facets::decoded::character, 1, lead};
        // The shortest prefix that reads as a whole character: the facet
        // takes a prefix of one as a start and reports nothing for it.
        const std::size_t left = static_cast<std::size_t>(end - p);
        for (std::size_t n = 1; n <= left && static_cast<int>(n) <= max_length_; ++n) {
            std::mbstate_t st{};
            wchar_t out[4];
            const char* from_next = nullptr;
            wchar_t* to_next = nullptr;
            const auto r = cvt_->in(st, p, p + n, from_next, out, out + 4, to_next);
            if (r == cvt_type::error)
                return {facets::decoded::invalid, 1, 0};
            if (r != cvt_type::ok || from_next != p + n || to_next == out)
                continue;
            if (to_next - out > 1 || !std::mbsinit(&st))
                return {facets::decoded::several, n, 0};
            return {facets::decoded::character, n, static_cast<char32_t>(out[0])};
        }
        if (left < static_cast<std::size_t>(max_length_))
            return {facets::decoded::cut_off, 0, 0};
        return {facets::decoded::invalid, 1, 0};
    }

    std::size_t encode(char32_t c, char* out) const
    {
        if (c < 0x80) {
            *out = static_cast<char>(c);
            return 1;
        }
        const wchar_t in[2] = {static_cast<wchar_t>(c), L'a'};
        std::mbstate_t st{};
        const wchar_t* from_next = nullptr;
        char* to_next = nullptr;
        if (cvt_->out(st, in, in + 2, from_next, out, out + max_width, to_next) != cvt_type::ok ||
            from_next != in + 2 || to_next - out < 2 || to_next[-1] != 'a' || !std::mbsinit(&st))
            return 0;
        return static_cast<std::size_t>(to_next - out) - 1;
    }

private:
    using cvt_type = std::codecvt<wchar_t, char, std::mbstate_t>;

    std::locale named_; // keeps the facet alive
    const cvt_type* cvt_;
    int max_length_;
};

} // namespace impl_std
} // namespace locale
} // namespace halyx

#endif
