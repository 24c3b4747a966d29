/*
 * Strict UTF-8 checks: a whole string is walked character by character from lead byte to lead
 * byte, and code points are range-checked on their own.
 */
#ifndef HALYX_FUZZ_UTF8_CHECK_HPP
#define HALYX_FUZZ_UTF8_CHECK_HPP

#include <cstddef>
#include <string>

namespace halyx_fuzz {

/// Length of the well-formed UTF-8 character at s[i], or 0 when none starts there.
inline std::size_t utf8_char_length(const std::string& s, std::size_t i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // Callers keep i below s.size(): at the end, the terminating NUL would count as a one-byte
    // character.
    const unsigned char lead = b(i);
    if (lead < 0x80)
        return 1;
    std::size_t len;
    unsigned long cp;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop so that a truncated sequence never indexes past the end.
    if (s.size() - i < len)
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Rejects overlong forms: E0 9F BF decodes to 0x7FF, which needs two bytes, not three.
    const std::size_t minimal = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    if (minimal != len || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// An empty string is valid.
inline bool is_valid_utf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8_char_length(s, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

inline bool is_valid_code_point(unsigned long c)
{
    return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

} // namespace halyx_fuzz

#endif
