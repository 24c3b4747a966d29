#ifndef HALYX_LOCALE_SRC_FACETS_CASE_CONVERTER_HPP
#define HALYX_LOCALE_SRC_FACETS_CASE_CONVERTER_HPP

// The one case-conversion loop of the backends that map one character to
// one ("posix" and "std"). A backend supplies two primitives:
//
//   Codec    reads one character of its text and writes one back:
//              using char_type;  static constexpr std::size_t max_width;
//              struct scope { explicit scope(const Codec&); };  // held for one call
//              decoded decode(const char_type* p, const char_type* end) const;  // p != end
//              std::size_t encode(char32_t c, char_type* out) const;  // 0: the code set cannot hold c
//            A unit below 0x80 must be that ASCII character, read and written
//            as itself (true of every code set a glibc locale can have).
//   Mapping  the locale's case of one character value:
//              char32_t upper(char32_t c) const;  char32_t lower(char32_t c) const;
//
// The rules, the same in every code set:
//   - units that start no character are copied unchanged, one at a time;
//   - a character cut off by the end of the text is copied unchanged;
//   - a character the code set reads as several code points (four BIG5-HKSCS
//     codes) is copied unchanged: its case is the case of its parts, which
//     one-to-one mapping cannot give back as one character;
//   - a character whose other case the code set cannot hold stays as it was.
// So the result never loses a byte of the input, and text that is not valid
// in the code set keeps its invalid bytes where they were.

#include <halyx/locale/conversion.hpp>

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

namespace halyx {
namespace locale {
namespace facets {

/// What a Codec read at the start of the text.
struct decoded {
    enum kind_type {
        character, ///< one character: `value`, `length` units
        several,   ///< one character of `length` units read as more than one code point
        invalid,   ///< `length` units (1) that start no character
        cut_off,   ///< the rest of the text is the start of a character
    };
    kind_type kind;
    std::size_t length;
    char32_t value;
};

/// A Codec scope that does nothing: most codecs need no per-call state.
template<typename Codec>
struct no_scope {
    explicit no_scope(const Codec&) noexcept {}
};

template<typename Codec, typename Mapping>
class case_converter final : public converter<typename Codec::char_type> {
public:
    using char_type = typename Codec::char_type;
    using string_type = std::basic_string<char_type>;
    using conversion_type = converter_base::conversion_type;

    case_converter(Codec codec, Mapping mapping, std::size_t refs = 0)
        : converter<char_type>(refs), codec_(std::move(codec)), mapping_(std::move(mapping))
    {
    }

    /// Upper case, lower case and folding (lower case here); every other
    /// kind returns the text unchanged.
    string_type convert(conversion_type how, const char_type* begin, const char_type* end,
                        int /*flags*/ = 0) const override
    {
        switch (how) {
        case converter_base::to_upper_case: return map<true>(begin, end);
        case converter_base::to_lower_case:
        case converter_base::to_lower_case_alt: return map<false>(begin, end);
        default: return string_type(begin, end);
        }
    }

private:
    template<bool Upper>
    string_type map(const char_type* begin, const char_type* end) const
    {
        // Written in place into room kept ahead, grown when a character
        // might not fit: a call per character would cost more than the mapping.
        string_type out(static_cast<std::size_t>(end - begin) + Codec::max_width, char_type());
        std::size_t used = 0;
        const typename Codec::scope scope(codec_);
        const char_type* p = begin;
        while (p != end) {
            // Plain ASCII, the bulk of most text, in a few instructions.
            const auto unit = static_cast<char32_t>(static_cast<std::make_unsigned_t<char_type>>(*p));
            if (unit < 0x80) {
                const char32_t mapped = Upper ? mapping_.upper(unit) : mapping_.lower(unit);
                if (mapped < 0x80) {
                    if (used == out.size())
                        out.resize(2 * used);
                    out[used++] = static_cast<char_type>(mapped);
                    ++p;
                    continue;
                }
            }
            const decoded d = codec_.decode(p, end);
            const std::size_t length = d.kind == decoded::cut_off ? static_cast<std::size_t>(end - p) : d.length;
            const std::size_t needed = used + length + Codec::max_width;
            if (needed > out.size())
                out.resize(2 * needed);
            if (d.kind == decoded::character) {
                const char32_t mapped = Upper ? mapping_.upper(d.value) : mapping_.lower(d.value);
                if (mapped != d.value) {
                    const std::size_t n = codec_.encode(mapped, &out[used]);
                    if (n != 0) {
                        used += n;
                        p += length;
                        continue;
                    }
                }
            }
            for (std::size_t i = 0; i < length; ++i)
                out[used++] = p[i];
            p += length;
        }
        out.resize(used);
        return out;
    }

    Codec codec_;
    Mapping mapping_;
};

} // namespace facets
} // namespace locale
} // namespace halyx

#endif
