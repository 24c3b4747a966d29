#ifndef HALYX_LOCALE_UTF_HPP
#define HALYX_LOCALE_UTF_HPP

#include <cstdint>

namespace halyx {
namespace locale {
namespace utf {

/// A Unicode code point, or one of the two special results below.
using code_point = std::uint32_t;

/// The bytes are not a valid character / the code point cannot be encoded.
constexpr code_point illegal = 0xFFFFFFFFu;
/// The input ends inside a character / the output has no room for it.
constexpr code_point incomplete = 0xFFFFFFFEu;

inline bool is_valid_codepoint(code_point c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

template<typename CharType, int Size = sizeof(CharType)>
struct utf_traits;

/// Strict UTF-8: overlong forms, surrogates and values above U+10FFFF are
/// illegal; a sequence cut off by the end of input is incomplete as long as
/// the bytes so far are well-formed.
template<typename CharType>
struct utf_traits<CharType, 1> {
    /// The most code units one code point takes.
    static constexpr int max_width = 4;

    /// Bytes the encoding of a valid code point takes.
    static int width(code_point c)
    {
        return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }

    /// Decodes the character at p, moving p over every byte read (also when
    /// the result is illegal or incomplete). Never reads at or past e.
    template<typename Iterator>
    static code_point decode(Iterator& p, Iterator e)
    {
        if (p == e)
            return incomplete;
        const unsigned char lead = static_cast<unsigned char>(*p++);
        if (lead < 0x80)
            return lead;
        if (lead < 0xC2)
            return illegal; // stray continuation byte or overlong 2-byte lead
        if (lead > 0xF4)
            return illegal;
        if (p == e)
            return incomplete;
        const unsigned char b1 = static_cast<unsigned char>(*p++);
        if ((b1 & 0xC0u) != 0x80u)
            return illegal;
        if (lead < 0xE0)
            return ((lead & 0x1Fu) << 6) | (b1 & 0x3Fu);
        if (p == e)
            return incomplete;
        const unsigned char b2 = static_cast<unsigned char>(*p++);
        if ((b2 & 0xC0u) != 0x80u)
            return illegal;
        if (lead < 0xF0) {
            const code_point c = ((lead & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
            // overlong, or a surrogate
            return c < 0x800 || (c >= 0xD800 && c <= 0xDFFF) ? illegal : c;
        }
        if (p == e)
            return incomplete;
        const unsigned char b3 = static_cast<unsigned char>(*p++);
        if ((b3 & 0xC0u) != 0x80u)
            return illegal;
        const code_point c = ((lead & 0x07u) << 18) | ((b1 & 0x3Fu) << 12) | ((b2 & 0x3Fu) << 6) | (b3 & 0x3Fu);
        return c < 0x10000 || c > 0x10FFFF ? illegal : c;
    }

    /// Writes the width(c) bytes of a valid code point c at out.
    template<typename Iterator>
    static Iterator encode(code_point c, Iterator out)
    {
        if (c < 0x80) {
            *out++ = static_cast<CharType>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<CharType>(0xC0 | (c >> 6));
            *out++ = static_cast<CharType>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = static_cast<CharType>(0xE0 | (c >> 12));
            *out++ = static_cast<CharType>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<CharType>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<CharType>(0xF0 | (c >> 18));
            *out++ = static_cast<CharType>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<CharType>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<CharType>(0x80 | (c & 0x3F));
        }
        return out;
    }
};

} // namespace utf
} // namespace locale
} // namespace halyx

#endif
