#ifndef HALYX_LOCALE_SRC_ENCODINGS_SIMPLE_CONVERTER_HPP
#define HALYX_LOCALE_SRC_ENCODINGS_SIMPLE_CONVERTER_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/utf.hpp>
#include <halyx/locale/util/base_converter.hpp>

#include <cstdint>
#include <string>

namespace halyx {
namespace locale {
namespace util {

/// Tables of one single-byte encoding, taken from iconv at construction.
struct simple_converter_impl {
    /// Code point of each byte, or invalid_code_point; bytes below 0x80 are ASCII.
    std::uint32_t to_unicode_table[256];
    /// Open-addressing index from code point (U+0080 and above) to byte;
    /// 0 marks an empty slot.
    std::uint8_t from_unicode_hash[1024];

    /// Throws conv::invalid_charset_error when iconv cannot open `encoding`.
    explicit simple_converter_impl(const std::string& encoding);

    /// Rebuilds from_unicode_hash from to_unicode_table; of several bytes
    /// with one code point the lowest wins.
    void build_index();

    std::uint32_t decode(unsigned char byte) const { return to_unicode_table[byte]; }

    /// The byte of code point u, or invalid_code_point.
    std::uint32_t encode(std::uint32_t u) const
    {
        if (u < 0x80)
            return u;
        for (unsigned slot = first_slot(u);; slot = (slot + 1) & 0x3FFu) {
            const std::uint8_t b = from_unicode_hash[slot];
            if (b == 0)
                return invalid_code_point_value;
            if (to_unicode_table[b] == u)
                return b;
        }
    }

    /// Where the probe for u starts. A multiplicative hash: the code points
    /// of one script are contiguous, and their low bits alone would make
    /// them collide with the punctuation of the same table.
    static unsigned first_slot(std::uint32_t u) { return static_cast<unsigned>((u * 2654435761u) >> 22); }

private:
    static constexpr std::uint32_t invalid_code_point_value = utf::illegal;
};

/// A single-byte encoding through its tables.
class simple_converter : public base_converter {
public:
    explicit simple_converter(const std::string& encoding);
    int max_len() const override;
    bool is_thread_safe() const override;
    base_converter* clone() const override;
    std::uint32_t to_unicode(const char*& begin, const char* end) override;
    std::uint32_t from_unicode(std::uint32_t u, char* begin, const char* end) override;

private:
    simple_converter_impl cvt_;
};

} // namespace util
} // namespace locale
} // namespace halyx

#endif
