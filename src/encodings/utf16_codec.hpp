#ifndef HALYX_LOCALE_SRC_ENCODINGS_UTF16_CODEC_HPP
#define HALYX_LOCALE_SRC_ENCODINGS_UTF16_CODEC_HPP

// Whole-string UTF-8 <-> UTF-16LE for well-formed input only. Each function
// gives up (returns false) at the first unit that is not part of a valid
// character, so that the caller hands such input to iconv and keeps iconv's
// results for it, skipping and errors included; for well-formed input the
// result is iconv's, byte for byte. ASCII runs go sixteen bytes at a time
// with SSE2 (baseline on x86-64), eight through a 64-bit word elsewhere.

#include <halyx/locale/utf.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace halyx {
namespace locale {
namespace utf16_codec {

namespace detail {

inline void put16(unsigned char*& o, std::uint32_t u)
{
    o[0] = static_cast<unsigned char>(u);
    o[1] = static_cast<unsigned char>(u >> 8);
    o += 2;
}

} // namespace detail

/// UTF-8 [begin, end) to UTF-16LE bytes in out; false (out unspecified) when
/// the input is not well-formed UTF-8 throughout.
inline bool from_utf8(const char* begin, const char* end, std::string& out)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(begin);
    const unsigned char* const stop = reinterpret_cast<const unsigned char*>(end);
    // At most two bytes out per byte in (a four-byte character gives four).
    out.resize(static_cast<std::size_t>(stop - p) * 2);
    unsigned char* const first = reinterpret_cast<unsigned char*>(out.empty() ? nullptr : &out[0]);
    unsigned char* o = first;
    while (p != stop) {
#if defined(__SSE2__)
        if (stop - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (_mm_movemask_epi8(bytes) == 0) {
                const __m128i zero = _mm_setzero_si128();
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(bytes, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 16), _mm_unpackhi_epi8(bytes, zero));
                p += 16;
                o += 32;
                continue;
            }
        }
#else
        std::uint64_t w;
        if (stop - p >= 8 && (std::memcpy(&w, p, 8), (w & 0x8080808080808080ull) == 0)) {
            for (int k = 0; k < 8; ++k) {
                o[2 * k] = p[k];
                o[2 * k + 1] = 0;
            }
            p += 8;
            o += 16;
            continue;
        }
#endif
        const utf::code_point u = utf::utf_traits<char>::decode(p, stop);
        if (u == utf::illegal || u == utf::incomplete)
            return false;
        if (u < 0x10000) {
            detail::put16(o, u);
        } else {
            detail::put16(o, 0xD800 | ((u - 0x10000) >> 10));
            detail::put16(o, 0xDC00 | (u & 0x3FF));
        }
    }
    out.resize(static_cast<std::size_t>(o - first));
    return true;
}

/// UTF-16LE bytes [begin, end) to UTF-8 in out; false (out unspecified) for
/// an odd number of bytes or a surrogate without its partner.
inline bool to_utf8(const char* begin, const char* end, std::string& out)
{
    if ((end - begin) % 2 != 0)
        return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(begin);
    const unsigned char* const stop = reinterpret_cast<const unsigned char*>(end);
    // At most three bytes out per unit (a surrogate pair, two units, gives four).
    out.resize(static_cast<std::size_t>(stop - p) / 2 * 3);
    unsigned char* const first = reinterpret_cast<unsigned char*>(out.empty() ? nullptr : &out[0]);
    unsigned char* o = first;
    while (p != stop) {
#if defined(__SSE2__)
        if (stop - p >= 16) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // All eight units below 0x80: no bit above the low seven.
            const __m128i high = _mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xFF80)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(units, units));
                p += 16;
                o += 8;
                continue;
            }
        }
#endif
        const std::uint32_t u = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
        p += 2;
        if (u < 0x80) {
            *o++ = static_cast<unsigned char>(u);
        } else if (u < 0x800) {
            o[0] = static_cast<unsigned char>(0xC0 | (u >> 6));
            o[1] = static_cast<unsigned char>(0x80 | (u & 0x3F));
            o += 2;
        } else if (u < 0xD800 || u > 0xDFFF) {
            o[0] = static_cast<unsigned char>(0xE0 | (u >> 12));
            o[1] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            o[2] = static_cast<unsigned char>(0x80 | (u & 0x3F));
            o += 3;
        } else {
            if (u > 0xDBFF || stop - p < 2)
                return false;
            const std::uint32_t low = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            p += 2;
            const std::uint32_t c = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            utf::utf_traits<char>::encode(c, reinterpret_cast<char*>(o));
            o += 4;
        }
    }
    out.resize(static_cast<std::size_t>(o - first));
    return true;
}

} // namespace utf16_codec
} // namespace locale
} // namespace halyx

#endif
