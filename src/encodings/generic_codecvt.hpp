#ifndef HALYX_LOCALE_SRC_ENCODINGS_GENERIC_CODECVT_HPP
#define HALYX_LOCALE_SRC_ENCODINGS_GENERIC_CODECVT_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/utf.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <locale>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace halyx {
namespace locale {

namespace details {

// The ASCII runs of encodings whose low half is ASCII, eight units at a time.

/// Widens the leading ASCII bytes of [from, from + n) into to; returns how many.
template<typename CharType>
inline std::size_t widen_ascii(const char* from, CharType* to, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    if constexpr (sizeof(CharType) == 4) {
        const __m128i zero = _mm_setzero_si128();
        for (; i + 16 <= n; i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
            const int high = _mm_movemask_epi8(bytes);
            const __m128i lo = _mm_unpacklo_epi8(bytes, zero);
            const __m128i hi = _mm_unpackhi_epi8(bytes, zero);
            const __m128i q0 = _mm_unpacklo_epi16(lo, zero);
            const __m128i q1 = _mm_unpackhi_epi16(lo, zero);
            const __m128i q2 = _mm_unpacklo_epi16(hi, zero);
            const __m128i q3 = _mm_unpackhi_epi16(hi, zero);
            __m128i* out = reinterpret_cast<__m128i*>(to + i);
            if (__builtin_expect(high != 0, 0)) {
                // Text in most languages breaks its ASCII runs often: the run
                // up to the first 8-bit byte is kept from this block, and
                // nothing is written past it.
                const unsigned k = static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(high)));
                if (k >= 4)
                    _mm_storeu_si128(out, q0);
                if (k >= 8)
                    _mm_storeu_si128(out + 1, q1);
                if (k >= 12)
                    _mm_storeu_si128(out + 2, q2);
                for (unsigned j = k & ~3u; j < k; ++j)
                    to[i + j] = static_cast<CharType>(from[i + j]);
                return i + k;
            }
            _mm_storeu_si128(out, q0);
            _mm_storeu_si128(out + 1, q1);
            _mm_storeu_si128(out + 2, q2);
            _mm_storeu_si128(out + 3, q3);
        }
    }
#endif
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, from + i, 8);
        if (word & 0x8080808080808080ull)
            break;
        for (std::size_t k = 0; k < 8; ++k)
            to[i + k] = static_cast<CharType>(from[i + k]);
    }
    for (; i < n && static_cast<unsigned char>(from[i]) < 0x80; ++i)
        to[i] = static_cast<CharType>(from[i]);
    return i;
}

/// Narrows the leading characters below U+0080 of [from, from + n) into to.
template<typename CharType>
inline std::size_t narrow_ascii(const CharType* from, char* to, std::size_t n)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    if constexpr (sizeof(CharType) == 4) {
        const __m128i high = _mm_set1_epi32(static_cast<int>(0xFFFFFF80u));
        for (; i + 16 <= n; i += 16) {
            const __m128i* in = reinterpret_cast<const __m128i*>(from + i);
            const __m128i a = _mm_loadu_si128(in);
            const __m128i b = _mm_loadu_si128(in + 1);
            const __m128i c = _mm_loadu_si128(in + 2);
            const __m128i d = _mm_loadu_si128(in + 3);
            const __m128i any = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(any, high), _mm_setzero_si128())) != 0xFFFF)
                break;
            // Every unit is below 0x80: the signed packs keep the values.
            const __m128i ab = _mm_packs_epi32(a, b);
            const __m128i cd = _mm_packs_epi32(c, d);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(ab, cd));
        }
    }
#endif
    for (; i + 8 <= n; i += 8) {
        std::uint32_t bits = 0;
        for (std::size_t k = 0; k < 8; ++k)
            bits |= static_cast<std::uint32_t>(from[i + k]);
        if (bits >= 0x80)
            break;
        for (std::size_t k = 0; k < 8; ++k)
            to[i + k] = static_cast<char>(from[i + k]);
    }
    for (; i < n && static_cast<std::uint32_t>(from[i]) < 0x80; ++i)
        to[i] = static_cast<char>(from[i]);
    return i;
}

/// How many units fit both [from, from_end) and [to, to_end).
template<typename From, typename To>
inline std::size_t common_length(const From* from, const From* from_end, const To* to, const To* to_end)
{
    const std::size_t in = static_cast<std::size_t>(from_end - from);
    const std::size_t out = static_cast<std::size_t>(to_end - to);
    return in < out ? in : out;
}

/// Converts unit for unit through map until map gives utf::illegal (error)
/// or either side runs out (partial unless all input was taken).
template<typename From, typename To, typename Map>
inline std::codecvt_base::result map_units(const From* from, const From* from_end, const From*& from_next, To* to,
                                           To* to_end, To*& to_next, Map map)
{
    const std::size_t n = common_length(from, from_end, to, to_end);
    std::size_t i = 0;
    for (; i < n; ++i) {
        const utf::code_point c = map(from[i]);
        if (c == utf::illegal)
            break;
        to[i] = static_cast<To>(c);
    }
    from_next = from + i;
    to_next = to + i;
    if (i < n)
        return std::codecvt_base::error;
    return from_next == from_end ? std::codecvt_base::ok : std::codecvt_base::partial;
}

// Optional traits of an Impl, false when it does not declare them.
template<typename T, typename = void>
struct ascii_identity : std::false_type {};
template<typename T>
struct ascii_identity<T, std::void_t<decltype(T::ascii_identity)>> : std::integral_constant<bool, T::ascii_identity> {};

template<typename T, typename = void>
struct single_byte_table : std::false_type {};
template<typename T>
struct single_byte_table<T, std::void_t<decltype(T::single_byte_table)>>
    : std::integral_constant<bool, T::single_byte_table> {};

} // namespace details

/// Common base of the library's codecvt facets.
class generic_codecvt_base {};

/// A std::codecvt between CharType and narrow bytes, built from the
/// per-character steps of Impl (the derived facet), called without virtual
/// dispatch. Impl provides:
///   call_state begin_call() const;           // per do_in/do_out/do_length call
///   utf::code_point to_unicode(call_state&, const char*& begin, const char* end) const;
///   utf::code_point from_unicode(call_state&, utf::code_point, char* begin, char* end) const;
///   int max_encoding_length() const;
/// and may declare (both false when absent):
///   static constexpr bool ascii_identity;    // bytes 0..127 are U+0000..U+007F
///   static constexpr bool single_byte_table; // one byte per character, with
///     utf::code_point decode_byte(unsigned char) const;  // or utf::illegal
///     encoder() const; // a callable from a code point to its byte, or utf::illegal,
///                      // whose block(from, to, count) encodes count units, false
///                      // when one of them has no byte
/// The special results utf::illegal and utf::incomplete mean what they mean
/// for util::base_converter. The mbstate_t argument is never used.
template<typename CharType, typename Impl, int CharSize = sizeof(CharType)>
class generic_codecvt;

/// For char: no conversion at all.
template<typename CharType, typename Impl>
class generic_codecvt<CharType, Impl, 1> : public std::codecvt<CharType, char, std::mbstate_t>,
                                                            public generic_codecvt_base {
public:
    explicit generic_codecvt(std::size_t refs = 0) : std::codecvt<CharType, char, std::mbstate_t>(refs) {}
};

/// For 32-bit characters holding UTF-32.
template<typename CharType, typename Impl>
class generic_codecvt<CharType, Impl, 4> : public std::codecvt<CharType, char, std::mbstate_t>,
                                                            public generic_codecvt_base {
    using base = std::codecvt<CharType, char, std::mbstate_t>;

public:
    using typename base::result;
    using typename base::state_type;

    explicit generic_codecvt(std::size_t refs = 0) : base(refs) {}

protected:
    result do_in(state_type&, const char* from, const char* from_end, const char*& from_next, CharType* to,
                 CharType* to_end, CharType*& to_next) const override
    {
        const Impl& impl = static_cast<const Impl&>(*this);
        if constexpr (details::single_byte_table<Impl>::value) {
            return details::map_units(from, from_end, from_next, to, to_end, to_next, [&impl](char b) {
                return impl.decode_byte(static_cast<unsigned char>(b));
            });
        }
        typename Impl::call_state st = impl.begin_call();
        result r = base::ok;
        while (to < to_end && from < from_end) {
            if (details::ascii_identity<Impl>::value && static_cast<unsigned char>(*from) < 0x80) {
                const std::size_t n = details::common_length(from, from_end, to, to_end);
                const std::size_t k = details::widen_ascii(from, to, n);
                from += k;
                to += k;
                continue;
            }
            const char* const start = from;
            const utf::code_point c = impl.to_unicode(st, from, from_end);
            if (c == utf::incomplete || c == utf::illegal) {
                from = start;
                r = c == utf::incomplete ? base::partial : base::error;
                break;
            }
            *to++ = static_cast<CharType>(c);
        }
        if (r == base::ok && from != from_end)
            r = base::partial;
        from_next = from;
        to_next = to;
        return r;
    }

    result do_out(state_type&, const CharType* from, const CharType* from_end, const CharType*& from_next,
                  char* to, char* to_end, char*& to_next) const override
    {
        const Impl& impl = static_cast<const Impl&>(*this);
        if constexpr (details::single_byte_table<Impl>::value) {
            const std::size_t n = details::common_length(from, from_end, to, to_end);
            const auto encode = impl.encoder();
            std::size_t i = 0;
            // Blocks of sixteen: all ASCII goes through the vector narrowing,
            // any other through the table in a loop of fixed length, so that
            // text whose ASCII runs are short does not pay a mispredicted
            // branch at every change of script.
            for (; i + 16 <= n; i += 16) {
                utf::code_point any = 0;
                for (std::size_t k = 0; k < 16; ++k)
                    any |= static_cast<utf::code_point>(from[i + k]);
                if (details::ascii_identity<Impl>::value && any < 0x80) {
                    details::narrow_ascii(from + i, to + i, 16);
                    continue;
                }
                // Through a local block: nothing is written past the first
                // unit without a byte.
                char bytes[16];
                if (!encode.block(from + i, bytes, 16))
                    break;
                std::memcpy(to + i, bytes, 16);
            }
            // The rest, and the block with an unencodable unit, one by one.
            for (; i < n; ++i) {
                const utf::code_point b = encode(static_cast<utf::code_point>(from[i]));
                if (b == utf::illegal)
                    break;
                to[i] = static_cast<char>(b);
            }
            from_next = from + i;
            to_next = to + i;
            if (i < n)
                return base::error;
            return from_next == from_end ? base::ok : base::partial;
        }
        typename Impl::call_state st = impl.begin_call();
        result r = base::ok;
        while (to < to_end && from < from_end) {
            const utf::code_point c = static_cast<utf::code_point>(*from);
            if (details::ascii_identity<Impl>::value && c < 0x80) {
                const std::size_t n = details::common_length(from, from_end, to, to_end);
                const std::size_t k = details::narrow_ascii(from, to, n);
                from += k;
                to += k;
                continue;
            }
            if (!utf::is_valid_codepoint(c)) {
                r = base::error;
                break;
            }
            const utf::code_point n = impl.from_unicode(st, c, to, to_end);
            if (n == utf::incomplete || n == utf::illegal) {
                r = n == utf::incomplete ? base::partial : base::error;
                break;
            }
            ++from;
            to += n;
        }
        if (r == base::ok && from != from_end)
            r = base::partial;
        from_next = from;
        to_next = to;
        return r;
    }

    int do_length(state_type&, const char* from, const char* from_end, std::size_t max) const override
    {
        const Impl& impl = static_cast<const Impl&>(*this);
        typename Impl::call_state st = impl.begin_call();
        const char* const start = from;
        while (max > 0 && from < from_end) {
            const char* const before = from;
            const utf::code_point c = impl.to_unicode(st, from, from_end);
            if (c == utf::incomplete || c == utf::illegal) {
                from = before;
                break;
            }
            --max;
        }
        return static_cast<int>(from - start);
    }

    result do_unshift(state_type&, char* to, char*, char*& to_next) const override
    {
        to_next = to;
        return base::ok;
    }

    int do_encoding() const noexcept override { return 0; }
    bool do_always_noconv() const noexcept override { return false; }
    int do_max_length() const noexcept override { return static_cast<const Impl&>(*this).max_encoding_length(); }
};

} // namespace locale
} // namespace halyx

#endif
