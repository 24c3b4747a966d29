#ifndef HALYX_LOCALE_UTIL_BASE_CONVERTER_HPP
#define HALYX_LOCALE_UTIL_BASE_CONVERTER_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/utf.hpp>

#include <cstdint>
#include <memory>
#include <string>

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

/// A converter for strict UTF-8.
HALYX_LOCALE_API std::unique_ptr<base_converter> create_utf8_converter();

/// A converter for one of the single-byte encodings, or empty for any other
/// name. Throws conv::invalid_charset_error when iconv cannot open it.
HALYX_LOCALE_API std::unique_ptr<base_converter> create_simple_converter(const std::string& encoding);

/// As create_utf8_converter; the caller owns the result.
[[deprecated("use create_utf8_converter")]] inline base_converter* create_utf8_converter_new_ptr()
{
    return create_utf8_converter().release();
}

/// As create_simple_converter; the caller owns the result, null for other names.
[[deprecated("use create_simple_converter")]] inline base_converter*
create_simple_converter_new_ptr(const std::string& encoding)
{
    return create_simple_converter(encoding).release();
}

} // namespace util
} // namespace locale
} // namespace halyx

#endif
