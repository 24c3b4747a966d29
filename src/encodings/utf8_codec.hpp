#ifndef HALYX_LOCALE_SRC_ENCODINGS_UTF8_CODEC_HPP
#define HALYX_LOCALE_SRC_ENCODINGS_UTF8_CODEC_HPP

// The library's own strict UTF-8 <-> UTF-32 (wchar_t) codec for whole strings.
//
// Guarantees: decoding accepts exactly the well-formed UTF-8 of U+0000..U+10FFFF
// without surrogates or overlong forms; encoding accepts exactly those code
// points. With skip_invalid, input that is not part of a valid character is
// dropped one unit (byte or wchar_t) at a time and decoding resumes at the
// next unit; with stop_on_invalid any such unit throws conv::conversion_error.
// Results equal glibc iconv's "UTF-8" <-> "UTF-32LE" conversion under the same
// method (a differential test holds it to that), so conv uses it in place of
// iconv between exactly those two names. Everything is inline: usable from
// any subsystem without exported symbols.

#include <halyx/locale/encoding_errors.hpp>
#include "encodings/generic_codecvt.hpp"

#include <halyx/locale/utf.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace halyx {
namespace locale {
namespace utf8_codec {

using traits = utf::utf_traits<char>;

/// Whether [begin, end) is well-formed UTF-8 throughout: exactly the input
/// that to_utf32 with stop_on_invalid accepts (no surrogates, no overlong
/// forms, nothing above U+10FFFF).
inline bool is_valid(const char* begin, const char* end)
{
    const char* p = begin;
    while (p != end) {
        // Eight plain 7-bit bytes at a time: most text is mostly ASCII.
        std::uint64_t w;
        if (end - p >= 8 && (std::memcpy(&w, p, 8), (w & 0x8080808080808080ull) == 0)) {
            p += 8;
            continue;
        }
        const utf::code_point c = traits::decode(p, end);
        if (c == utf::illegal || c == utf::incomplete)
            return false;
    }
    return true;
}

/// UTF-8 bytes [begin, end) to UTF-32 code points.
inline std::wstring to_utf32(const char* begin, const char* end, conv::method_type how)
{
    static_assert(sizeof(wchar_t) == 4, "wchar_t must hold UTF-32");
    std::wstring out;
    out.resize(static_cast<std::size_t>(end - begin));
    wchar_t* const first = out.empty() ? nullptr : &out[0];
    wchar_t* o = first;
    const char* p = begin;
    while (p != end) {
        // ASCII runs are the common case; copy them without decoding.
        if (static_cast<unsigned char>(*p) < 0x80) {
            const std::size_t k = details::widen_ascii(p, o, static_cast<std::size_t>(end - p));
            p += k;
            o += k;
            continue;
        }
        const char* const start = p;
        const utf::code_point c = traits::decode(p, end);
        if (c == utf::illegal || c == utf::incomplete) {
            if (how == conv::stop_on_invalid)
                throw conv::conversion_error();
            p = start + 1;
            continue;
        }
        *o++ = static_cast<wchar_t>(c);
    }
    out.resize(static_cast<std::size_t>(o - first));
    return out;
}

/// UTF-32 code points [begin, end) to UTF-8 bytes.
inline std::string from_utf32(const wchar_t* begin, const wchar_t* end, conv::method_type how)
{
    std::string out;
    // Room for one byte per character plus one longest character; grows
    // when a multi-byte character finds less.
    out.resize(static_cast<std::size_t>(end - begin) + traits::max_width);
    std::size_t used = 0;
    for (const wchar_t* p = begin; p != end;) {
        const utf::code_point c = static_cast<utf::code_point>(*p);
        const std::size_t room = out.size() - used;
        if (c < 0x80) {
            // Each ASCII character needs one byte and the area keeps one per
            // character still to come, so the run always fits.
            const std::size_t k = details::narrow_ascii(p, &out[used], static_cast<std::size_t>(end - p));
            p += k;
            used += k;
            continue;
        }
        ++p;
        if (!utf::is_valid_codepoint(c)) {
            if (how == conv::stop_on_invalid)
                throw conv::conversion_error();
            continue;
        }
        // Keep one byte per remaining character after this one.
        if (room < static_cast<std::size_t>(traits::max_width) + static_cast<std::size_t>(end - p))
            out.resize(out.size() * 2 + traits::max_width);
        used = static_cast<std::size_t>(traits::encode(c, &out[used]) - out.data());
    }
    out.resize(used);
    return out;
}

} // namespace utf8_codec
} // namespace locale
} // namespace halyx

#endif
