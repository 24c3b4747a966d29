#ifndef HALYX_LOCALE_SRC_ENCODINGS_SIMPLE_CODECVT_HPP
#define HALYX_LOCALE_SRC_ENCODINGS_SIMPLE_CODECVT_HPP

#include "encodings/generic_codecvt.hpp"
#include "encodings/simple_converter.hpp"

#include <halyx/locale/config.hpp>
#include <halyx/locale/utf.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace halyx {
namespace locale {
namespace util {

/// The codecvt facet of a single-byte encoding.
template<typename CharType>
class simple_codecvt : public generic_codecvt<CharType, simple_codecvt<CharType>> {
public:
    struct call_state {};
    static constexpr bool ascii_identity = true;
    static constexpr bool single_byte_table = true;

    explicit simple_codecvt(const std::string& encoding, std::size_t refs = 0)
        : generic_codecvt<CharType, simple_codecvt<CharType>>(refs), cvt_(encoding), pages_(512, 0)
    {
        // Page 0 is the empty page; page 1 holds U+0000..U+00FF, ASCII first.
        page_of_[0] = 1;
        for (unsigned u = 0; u < 0x80; ++u)
            pages_[256 + u] = static_cast<std::uint8_t>(u);
        // Ascending bytes, first one kept: of several bytes with one code
        // point the lowest wins, as in the converter's own index.
        for (unsigned b = 0x80; b < 0x100; ++b) {
            const std::uint32_t u = cvt_.to_unicode_table[b];
            if (u < 0x80 || u > 0xFFFF || !utf::is_valid_codepoint(u))
                continue;
            if (page_of_[u >> 8] == 0) {
                page_of_[u >> 8] = static_cast<std::uint8_t>(pages_.size() >> 8);
                pages_.resize(pages_.size() + 256, 0);
            }
            std::uint8_t& slot = pages_[(std::size_t(page_of_[u >> 8]) << 8) | (u & 0xFF)];
            if (slot == 0)
                slot = static_cast<std::uint8_t>(b);
        }
        for (unsigned u = 0; u < flat_limit; ++u)
            flat_[u] = pages_[(std::size_t(page_of_[u >> 8]) << 8) | (u & 0xFF)];
        // The longest run of bytes whose code points follow one another both
        // ways (the letters of CP1251, the upper half of Latin-1).
        for (unsigned b = 0x80; b < 0x100;) {
            const std::uint32_t u = cvt_.to_unicode_table[b];
            unsigned n = 0;
            while (b + n < 0x100 && cvt_.to_unicode_table[b + n] == u + n && u + n <= 0xFFFF &&
                   utf::is_valid_codepoint(u + n) && encoder()(u + n) == b + n)
                ++n;
            if (n > run_length_) {
                run_first_code_ = u;
                run_first_byte_ = b;
                run_length_ = n;
            }
            b += n > 0 ? n : 1;
        }
    }

    call_state begin_call() const { return {}; }
    int max_encoding_length() const { return 1; }

    utf::code_point decode_byte(unsigned char b) const { return cvt_.decode(b); }
    /// The byte of each code point (or utf::illegal), as one call's loop
    /// uses it: two loads for any code point of the Basic Multilingual Plane
    /// from tables held in locals, where the converter's hash costs a
    /// dependent probe and the bytes written could alias the facet's members.
    class byte_encoder {
    public:
        explicit byte_encoder(const simple_codecvt& f)
            : page_of_(f.page_of_), pages_(f.pages_.data()), flat_(f.flat_), cvt_(&f.cvt_),
              run_first_code_(f.run_first_code_), run_first_byte_(f.run_first_byte_), run_length_(f.run_length_)
        {
        }
        utf::code_point operator()(utf::code_point u) const
        {
            if (u > 0xFFFF)
                return utf::is_valid_codepoint(u) ? cvt_->encode(u) : utf::illegal;
            // U+0000..U+007F map to themselves; only U+0000 is byte 0.
            const std::uint8_t b = pages_[(std::size_t(page_of_[u >> 8]) << 8) | (u & 0xFF)];
            return b != 0 || u == 0 ? b : utf::illegal;
        }

        /// Writes the bytes of count units and returns whether every one was
        /// encodable, without a branch per unit (what is written for a unit
        /// that is not is unspecified: callers encode into scratch space).
        bool block(const CharType* from, char* to, std::size_t count) const
        {
#if defined(__SSE2__)
            if (count == 16 && sizeof(CharType) == 4 && run_length_ >= 16 && run_block(from, to))
                return true;
#endif
            unsigned bad = 0;
            std::uint32_t any = 0;
            for (std::size_t k = 0; k < count; ++k)
                any |= static_cast<std::uint32_t>(from[k]);
            if (any < flat_limit) {
                // The letters of every script these encodings serve: one
                // load per unit.
                for (std::size_t k = 0; k < count; ++k) {
                    const std::uint32_t u = static_cast<std::uint32_t>(from[k]);
                    const std::uint8_t b = flat_[u];
                    bad |= unsigned(b == 0) & unsigned(u != 0);
                    to[k] = static_cast<char>(b);
                }
                return bad == 0;
            }
            for (std::size_t k = 0; k < count; ++k) {
                const std::uint32_t u = static_cast<std::uint32_t>(from[k]);
                const std::uint8_t b = pages_[(std::size_t(page_of_[(u >> 8) & 0xFF]) << 8) | (u & 0xFF)];
                bad |= unsigned(b == 0) & unsigned(u != 0);
                bad |= unsigned(u > 0xFFFF);
                to[k] = static_cast<char>(b);
            }
            return bad == 0;
        }

    private:
#if defined(__SSE2__)
        /// Sixteen units that are all ASCII or in the run, without a table:
        /// false, writing nothing, when one is neither.
        bool run_block(const CharType* from, char* to) const
        {
            // Unsigned comparisons through the sign bit.
            const __m128i sign = _mm_set1_epi32(static_cast<int>(0x80000000u));
            const __m128i first = _mm_set1_epi32(static_cast<int>(run_first_code_));
            const __m128i length = _mm_xor_si128(_mm_set1_epi32(static_cast<int>(run_length_)), sign);
            const __m128i ascii_end = _mm_xor_si128(_mm_set1_epi32(0x80), sign);
            const __m128i shift = _mm_set1_epi32(static_cast<int>(run_first_byte_));
            __m128i bytes[4];
            __m128i ok = _mm_set1_epi32(-1);
            for (int k = 0; k < 4; ++k) {
                const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from) + k);
                const __m128i d = _mm_sub_epi32(u, first);
                const __m128i in_run = _mm_cmplt_epi32(_mm_xor_si128(d, sign), length);
                const __m128i ascii = _mm_cmplt_epi32(_mm_xor_si128(u, sign), ascii_end);
                ok = _mm_and_si128(ok, _mm_or_si128(in_run, ascii));
                bytes[k] = _mm_or_si128(_mm_and_si128(in_run, _mm_add_epi32(d, shift)), _mm_andnot_si128(in_run, u));
            }
            if (_mm_movemask_epi8(ok) != 0xFFFF)
                return false;
            // Every value is a byte: the signed packs keep them.
            const __m128i lo = _mm_packs_epi32(bytes[0], bytes[1]);
            const __m128i hi = _mm_packs_epi32(bytes[2], bytes[3]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(lo, hi));
            return true;
        }
#endif

        const std::uint8_t* page_of_;
        const std::uint8_t* pages_;
        const std::uint8_t* flat_;
        const simple_converter_impl* cvt_;
        std::uint32_t run_first_code_;
        std::uint32_t run_first_byte_;
        std::uint32_t run_length_;
    };

    byte_encoder encoder() const { return byte_encoder(*this); }

    utf::code_point to_unicode(call_state&, const char*& begin, const char* end) const
    {
        if (begin == end)
            return utf::incomplete;
        return cvt_.decode(static_cast<unsigned char>(*begin++));
    }

    utf::code_point from_unicode(call_state&, utf::code_point u, char* begin, char* end) const
    {
        if (begin == end)
            return utf::incomplete;
        const std::uint32_t b = cvt_.encode(u);
        if (b == utf::illegal)
            return utf::illegal;
        *begin = static_cast<char>(b);
        return 1;
    }

private:
    simple_converter_impl cvt_;
    // The byte of each U+0000..U+FFFF by 256-code-point page; page 0, all
    // zero, stands for every page without an encodable character.
    std::uint8_t page_of_[256] = {};
    std::vector<std::uint8_t> pages_;
    // The same bytes for U+0000..U+07FF without the page step (a power of
    // two, so that the OR of a block's units tells whether all fall in it).
    static constexpr std::uint32_t flat_limit = 0x800;
    std::uint8_t flat_[flat_limit] = {};
    // Bytes run_first_byte_ + k are code points run_first_code_ + k both
    // ways, for k below run_length_ (0: no such run).
    std::uint32_t run_first_code_ = 0;
    std::uint32_t run_first_byte_ = 0;
    std::uint32_t run_length_ = 0;
};

} // namespace util
} // namespace locale
} // namespace halyx

#endif
