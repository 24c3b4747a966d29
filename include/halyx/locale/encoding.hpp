#ifndef HALYX_LOCALE_ENCODING_HPP
#define HALYX_LOCALE_ENCODING_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/encoding_errors.hpp>

#include <string>

namespace halyx {
namespace locale {
namespace conv {
namespace impl {

/// The canonical form of an encoding name: ASCII letters lowered, digits
/// kept, everything else dropped ("UTF-8" and "utf_8" both give "utf8").
HALYX_LOCALE_API std::string normalize_encoding(const char* name);

/// Text in `charset` to UTF-8 (char) or UTF-32 (wchar_t).
template<typename CharType>
HALYX_LOCALE_API std::basic_string<CharType>
convert_to(const char* begin, const char* end, const char* charset, method_type how);

/// UTF-8 (char) or UTF-32 (wchar_t) to text in `charset`.
template<typename CharType>
HALYX_LOCALE_API std::string
convert_from(const CharType* begin, const CharType* end, const char* charset, method_type how);

HALYX_LOCALE_API std::string convert_between(const char* begin, const char* end, const char* to_charset,
                                             const char* from_charset, method_type how);

template<typename CharType>
inline const CharType* string_end(const CharType* s)
{
    while (*s)
        ++s;
    return s;
}

} // namespace impl

// Every function opens its own iconv descriptor, so all may run concurrently.
// Charset names reach iconv as given.

/// Converts text in `charset` to UTF-8 (char) or UTF-32 (wchar_t).
template<typename CharType>
std::basic_string<CharType> to_utf(const char* begin, const char* end, const std::string& charset,
                                   method_type how = default_method)
{
    return impl::convert_to<CharType>(begin, end, charset.c_str(), how);
}

template<typename CharType>
std::basic_string<CharType> to_utf(const std::string& text, const std::string& charset,
                                   method_type how = default_method)
{
    return impl::convert_to<CharType>(text.data(), text.data() + text.size(), charset.c_str(), how);
}

template<typename CharType>
std::basic_string<CharType> to_utf(const char* text, const std::string& charset, method_type how = default_method)
{
    return impl::convert_to<CharType>(text, impl::string_end(text), charset.c_str(), how);
}

/// Converts UTF-8 (char) or UTF-32 (wchar_t) to text in `charset`.
template<typename CharType>
std::string from_utf(const CharType* begin, const CharType* end, const std::string& charset,
                     method_type how = default_method)
{
    return impl::convert_from<CharType>(begin, end, charset.c_str(), how);
}

template<typename CharType>
std::string from_utf(const std::basic_string<CharType>& text, const std::string& charset,
                     method_type how = default_method)
{
    return impl::convert_from<CharType>(text.data(), text.data() + text.size(), charset.c_str(), how);
}

template<typename CharType>
std::string from_utf(const CharType* text, const std::string& charset, method_type how = default_method)
{
    return impl::convert_from<CharType>(text, impl::string_end(text), charset.c_str(), how);
}

/// Converts text in `from_charset` to text in `to_charset`.
inline std::string between(const char* begin, const char* end, const std::string& to_charset,
                           const std::string& from_charset, method_type how = default_method)
{
    return impl::convert_between(begin, end, to_charset.c_str(), from_charset.c_str(), how);
}

inline std::string between(const std::string& text, const std::string& to_charset, const std::string& from_charset,
                           method_type how = default_method)
{
    return impl::convert_between(text.data(), text.data() + text.size(), to_charset.c_str(),
                                 from_charset.c_str(), how);
}

inline std::string between(const char* text, const std::string& to_charset, const std::string& from_charset,
                           method_type how = default_method)
{
    return impl::convert_between(text, impl::string_end(text), to_charset.c_str(), from_charset.c_str(), how);
}

} // namespace conv
} // namespace locale
} // namespace halyx

#endif
