#ifndef HALYX_LOCALE_UTIL_HPP
#define HALYX_LOCALE_UTIL_HPP

#include <halyx/locale/categories.hpp>
#include <halyx/locale/config.hpp>
#include <halyx/locale/generic_codecvt.hpp>
#include <halyx/locale/utf.hpp>

#include <cstddef>
#include <cstdint>
#include <locale>
#include <memory>
#include <string>
#include <vector>

namespace halyx {
namespace locale {
namespace util {

/// Decodes and encodes one character at a time; the plain class converts
/// 7-bit ASCII. to_unicode never reads at or past end, from_unicode never
/// writes at or past end; after a special result the caller restores the
/// input position itself.
class HALYX_LOCALE_API base_converter {
public:
    /// to_unicode: not a valid character; from_unicode: not representable.
    static constexpr std::uint32_t invalid_code_point = utf::illegal;
    /// to_unicode: input ends inside the character; from_unicode: no room.
    static constexpr std::uint32_t incomplete_sequence = utf::incomplete;

    virtual ~base_converter();
    /// Most bytes one character takes.
    virtual int max_len() const;
    /// Whether one object may serve concurrent calls.
    virtual bool is_thread_safe() const;
    /// A new equivalent converter; the caller owns it.
    virtual base_converter* clone() const;
    /// Decodes the character at begin; on success moves begin past it.
    virtual std::uint32_t to_unicode(const char*& begin, const char* end);
    /// Writes u into [begin, end); returns the bytes written.
    virtual std::uint32_t from_unicode(std::uint32_t u, char* begin, const char* end);
};

/// Strict UTF-8.
class HALYX_LOCALE_API utf8_converter : public base_converter {
public:
    int max_len() const override;
    bool is_thread_safe() const override;
    base_converter* clone() const override;
    std::uint32_t to_unicode(const char*& begin, const char* end) override;
    std::uint32_t from_unicode(std::uint32_t u, char* begin, const char* end) override;
};

/// Tables of one single-byte encoding, taken from iconv at construction.
struct HALYX_LOCALE_API simple_converter_impl {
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
    static unsigned first_slot(std::uint32_t u) { return (u * 2654435761u) >> 22; }

private:
    static constexpr std::uint32_t invalid_code_point_value = utf::illegal;
};

/// A single-byte encoding through its tables.
class HALYX_LOCALE_API simple_converter : public base_converter {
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

/// A codecvt facet over an owned converter. A converter that is not
/// thread-safe is cloned for each call, so the facet may serve any thread.
template<typename CharType>
class HALYX_LOCALE_API code_converter : public generic_codecvt<CharType, code_converter<CharType>> {
public:
    struct call_state {
        std::unique_ptr<base_converter> own;
        base_converter* cvt;
    };

    explicit code_converter(std::unique_ptr<base_converter> cvt, std::size_t refs = 0)
        : generic_codecvt<CharType, code_converter<CharType>>(refs),
          cvt_(std::move(cvt)),
          max_len_(cvt_->max_len()),
          thread_safe_(cvt_->is_thread_safe())
    {
    }

    call_state begin_call() const
    {
        if (thread_safe_)
            return call_state{nullptr, cvt_.get()};
        std::unique_ptr<base_converter> copy(cvt_->clone());
        base_converter* const p = copy.get();
        return call_state{std::move(copy), p};
    }

    int max_encoding_length() const { return max_len_; }

    utf::code_point to_unicode(call_state& st, const char*& begin, const char* end) const
    {
        return st.cvt->to_unicode(begin, end);
    }

    utf::code_point from_unicode(call_state& st, utf::code_point u, char* begin, char* end) const
    {
        return st.cvt->from_unicode(u, begin, end);
    }

private:
    std::unique_ptr<base_converter> cvt_;
    int max_len_;
    bool thread_safe_;
};

/// The codecvt facet of a single-byte encoding.
template<typename CharType>
class HALYX_LOCALE_API simple_codecvt : public generic_codecvt<CharType, simple_codecvt<CharType>> {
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
            : page_of_(f.page_of_), pages_(f.pages_.data()), cvt_(&f.cvt_)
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
            unsigned bad = 0;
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
        const std::uint8_t* page_of_;
        const std::uint8_t* pages_;
        const simple_converter_impl* cvt_;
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
};

HALYX_LOCALE_API std::unique_ptr<base_converter> create_utf8_converter();
/// As create_utf8_converter; the caller owns the result.
HALYX_LOCALE_API base_converter* create_utf8_converter_new_ptr();

/// A converter for one of the single-byte encodings, or empty for any other
/// name. Throws conv::invalid_charset_error when iconv cannot open it.
HALYX_LOCALE_API std::unique_ptr<base_converter> create_simple_converter(const std::string& encoding);
/// As create_simple_converter; the caller owns the result, null for other names.
HALYX_LOCALE_API base_converter* create_simple_converter_new_ptr(const std::string& encoding);

/// `in` with a codecvt facet over cvt (ownership passes) for the character
/// type `type` (chars_narrow or chars_wide); any other type returns `in`.
HALYX_LOCALE_API std::locale create_codecvt(const std::locale& in, std::unique_ptr<base_converter> cvt,
                                            char_type_mask type);
/// As create_codecvt; a null cvt means the ASCII converter.
HALYX_LOCALE_API std::locale create_codecvt_from_pointer(const std::locale& in, base_converter* cvt,
                                                         char_type_mask type);
/// `in` with the UTF-8 codecvt facet for `type`.
HALYX_LOCALE_API std::locale create_utf8_codecvt(const std::locale& in, char_type_mask type);
/// `in` with the codecvt facet of a single-byte encoding for `type`. Throws
/// conv::invalid_charset_error for any other name, whatever `type` is.
HALYX_LOCALE_API std::locale create_simple_codecvt(const std::locale& in, const std::string& encoding,
                                                   char_type_mask type);

} // namespace util
} // namespace locale
} // namespace halyx

#endif
