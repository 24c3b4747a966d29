#ifndef HALYX_LOCALE_SRC_FACETS_CASE_CODECS_HPP
#define HALYX_LOCALE_SRC_FACETS_CASE_CODECS_HPP

// The codecs of case_converter that need nothing from a backend: UTF-8,
// wide text (one code point a unit) and single-byte text (one byte a
// character, mapped as a byte value).

#include "facets/case_converter.hpp"

#include <halyx/locale/utf.hpp>

#include <cstddef>

namespace halyx {
namespace locale {
namespace facets {

/// UTF-8 as the library's strict codec reads it.
struct utf8_text {
    using char_type = char;
    using scope = no_scope<utf8_text>;
    static constexpr std::size_t max_width = 4;

    decoded decode(const char* p, const char* end) const
    {
        const unsigned char lead = static_cast<unsigned char>(*p);
        if (lead < 0x80)
            return {decoded::character, 1, lead};
        const char* next = p;
        const utf::code_point c = utf::utf_traits<char>::decode(next, end);
        if (c == utf::incomplete)
            return {decoded::cut_off, 0, 0};
        if (c == utf::illegal)
            return {decoded::invalid, 1, 0};
        return {decoded::character, static_cast<std::size_t>(next - p), c};
    }

    std::size_t encode(char32_t c, char* out) const
    {
        if (c < 0x80) {
            *out = static_cast<char>(c);
            return 1;
        }
        if (!utf::is_valid_codepoint(c))
            return 0;
        return static_cast<std::size_t>(utf::utf_traits<char>::encode(c, out) - out);
    }
};

/// wchar_t text: each unit one code point; a unit that is none (a surrogate,
/// a value beyond U+10FFFF) is invalid.
struct utf32_text {
    using char_type = wchar_t;
    using scope = no_scope<utf32_text>;
    static constexpr std::size_t max_width = 1;

    decoded decode(const wchar_t* p, const wchar_t* /*end*/) const
    {
        const char32_t c = static_cast<char32_t>(*p);
        if (!utf::is_valid_codepoint(c))
            return {decoded::invalid, 1, 0};
        return {decoded::character, 1, c};
    }

    std::size_t encode(char32_t c, wchar_t* out) const
    {
        if (!utf::is_valid_codepoint(c))
            return 0;
        *out = static_cast<wchar_t>(c);
        return 1;
    }
};

/// Text of a single-byte code set: the value of a character is its byte,
/// and the Mapping maps bytes.
struct byte_text {
    using char_type = char;
    using scope = no_scope<byte_text>;
    static constexpr std::size_t max_width = 1;

    decoded decode(const char* p, const char* /*end*/) const
    {
        return {decoded::character, 1, static_cast<unsigned char>(*p)};
    }

    std::size_t encode(char32_t c, char* out) const
    {
        if (c > 0xFF)
            return 0;
        *out = static_cast<char>(static_cast<unsigned char>(c));
        return 1;
    }
};

} // namespace facets
} // namespace locale
} // namespace halyx

#endif
