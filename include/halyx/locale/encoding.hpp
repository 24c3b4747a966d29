#ifndef HALYX_LOCALE_ENCODING_HPP
#define HALYX_LOCALE_ENCODING_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/encoding_errors.hpp>
#include <halyx/locale/text_argument.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace halyx {
namespace locale {
namespace conv {

// Every function opens its own iconv descriptor, so all may run concurrently.
// Charset names reach iconv as given. Each takes its text as a string view,
// or anything that converts to one (a pointer to a NUL-terminated string, a
// std::basic_string), or as a [begin, end) range.

/// Converts text in `charset` to UTF-8 (char) or UTF-32 (wchar_t).
template<typename CharType>
HALYX_LOCALE_API std::basic_string<CharType> to_utf(std::string_view text, const std::string& charset,
                                                    method_type how = default_method);

template<typename CharType>
std::basic_string<CharType> to_utf(const char* begin, const char* end, const std::string& charset,
                                   method_type how = default_method)
{
    return to_utf<CharType>(std::string_view(begin, static_cast<std::size_t>(end - begin)), charset, how);
}

/// Converts UTF-8 (char) or UTF-32 (wchar_t) to text in `charset`.
template<typename CharType>
HALYX_LOCALE_API std::string from_utf(std::basic_string_view<CharType> text, const std::string& charset,
                                      method_type how = default_method);

template<typename CharType = void, typename Text, typename C = details::non_view_call_char_t<CharType, Text>>
std::string from_utf(const Text& text, const std::string& charset, method_type how = default_method)
{
    return from_utf<C>(details::text_view(text), charset, how);
}

template<typename CharType>
std::string from_utf(const CharType* begin, const CharType* end, const std::string& charset,
                     method_type how = default_method)
{
    return from_utf<CharType>(std::basic_string_view<CharType>(begin, static_cast<std::size_t>(end - begin)),
                              charset, how);
}

/// Converts text in `from_charset` to text in `to_charset`.
HALYX_LOCALE_API std::string between(std::string_view text, const std::string& to_charset,
                                     const std::string& from_charset, method_type how = default_method);

inline std::string between(const char* begin, const char* end, const std::string& to_charset,
                           const std::string& from_charset, method_type how = default_method)
{
    return between(std::string_view(begin, static_cast<std::size_t>(end - begin)), to_charset, from_charset, how);
}

/// Converts text from one charset to another piece by piece, for input that
/// does not fit in memory at once: the conversion state (a shift state)
/// carries from one call to the next, and input cut inside a character is
/// left for the next call to complete. Unlike the whole-string functions it
/// stops at input it cannot convert and says where, leaving what to do to
/// the caller. One object serves one thread at a time.
class HALYX_LOCALE_API incremental_converter {
public:
    /// Why a call stopped.
    enum class stop {
        done,        ///< all input converted
        output_full, ///< no room for the next character
        invalid,     ///< input that is not valid in the source charset or has no equivalent in the target
        incomplete,  ///< the input ends inside a character (more input may complete it)
        failure,     ///< any other failure of the platform's converter; see system_error
    };

    /// What one call of convert did.
    struct result {
        std::size_t read = 0;    ///< input bytes consumed
        std::size_t written = 0; ///< output bytes produced
        /// Characters converted without an exact equivalent (a substitute
        /// or transliteration); counted only by calls that end in `done`.
        std::size_t inexact = 0;
        /// Why the call stopped.
        stop reason = stop::done;
        int system_error = 0; ///< the errno value of a `failure`
    };

    /// Throws invalid_charset_error naming "to_charset or from_charset" when
    /// the pair cannot be converted. Names reach iconv as given.
    incremental_converter(const std::string& to_charset, const std::string& from_charset);
    /// A moved-from converter may only be assigned to or destroyed.
    incremental_converter(incremental_converter&& other) noexcept;
    /// Takes over `other`'s conversion state.
    incremental_converter& operator=(incremental_converter&& other) noexcept;
    ~incremental_converter();

    /// Whether a converter from `from_charset` to `to_charset` can be made.
    static bool supports(const std::string& to_charset, const std::string& from_charset);

    /// Converts from [in, in + in_size) into [out, out + out_size) until one
    /// of the stop reasons; `read` bytes of input are consumed, the rest is
    /// the caller's to hand over again (after what stopped it).
    result convert(const char* in, std::size_t in_size, char* out, std::size_t out_size);
    /// Writes what brings the output back to the initial state (a closing
    /// shift sequence), after the last input.
    result finish(char* out, std::size_t out_size);
    /// Back to the initial state, dropping any state of the input so far.
    void reset();

private:
    struct descriptor;
    std::unique_ptr<descriptor> cd_;
};

} // namespace conv
} // namespace locale
} // namespace halyx

#endif
