/*
 * Supplies the UTF-8 steps that generic_codecvt is parameterised with: decoding one character,
 * encoding one, and the per-call state. Both directions report trouble through the return value,
 * utf::illegal for what cannot be converted and utf::incomplete for too little input or room.
 */
#ifndef HALYX_LOCALE_SRC_ENCODINGS_UTF8_CODECVT_HPP
#define HALYX_LOCALE_SRC_ENCODINGS_UTF8_CODECVT_HPP

#include "encodings/generic_codecvt.hpp"

#include <halyx/locale/utf.hpp>

#include <cstddef>

namespace halyx {
namespace locale {

/// The UTF-8 codecvt facet (strict UTF-8, UTF-32 wide characters).
template<typename CharType>
class utf8_codecvt : public generic_codecvt<CharType, utf8_codecvt<CharType>> {
public:
    // Empty because UTF-8 carries no shift state from one character to the next.
    struct call_state {};
    static constexpr bool ascii_identity = true;

    explicit utf8_codecvt(std::size_t refs = 0) : generic_codecvt<CharType, utf8_codecvt<CharType>>(refs) {}

    call_state begin_call() const { return {}; }
    int max_encoding_length() const { return 4; }

    utf::code_point to_unicode(call_state&, const char*& begin, const char* end) const
    {
        // Two-byte characters (Cyrillic, Greek, Hebrew, Arabic, accented
        // Latin) without the general decoder: every such pair is valid.
        if (end - begin >= 2) {
            const unsigned char lead = static_cast<unsigned char>(begin[0]);
            const unsigned char next = static_cast<unsigned char>(begin[1]);
            // Leads 0xC0 and 0xC1 are left out as they would be overlong. For D0 96, 0x10 << 6
            // gives 0x400, and 0x16 makes it U+0416.
            if (lead >= 0xC2 && lead <= 0xDF && (next & 0xC0) == 0x80) {
                begin += 2;
                return (utf::code_point(lead & 0x1F) << 6) | (next & 0x3F);
            }
        }
        return utf::utf_traits<char>::decode(begin, end);
    }

    utf::code_point from_unicode(call_state&, utf::code_point c, char* begin, char* end) const
    {
        if (!utf::is_valid_codepoint(c))
            return utf::illegal;
        const int width = utf::utf_traits<char>::width(c);
        // Checked before encoding, so nothing is written when the character does not fit.
        if (end - begin < width)
            return utf::incomplete;
        utf::utf_traits<char>::encode(c, begin);
        return static_cast<utf::code_point>(width);
    }
};

} // namespace locale
} // namespace halyx

#endif
