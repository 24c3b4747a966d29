/*
 * Converts whole strings between a named charset and UTF text in char or wchar_t units, or between
 * two named charsets. Each public function unpacks its view into a pointer range and calls its
 * helper in impl, which first tries the library's own codec and falls back to iconv when that
 * declines. The codec step tells by its return value whether it took the job, while a converter
 * that cannot be opened raises invalid_charset_error. Nothing is kept between calls, as each iconv
 * conversion opens its own converter.
 */
#include "encodings/iconv_converters.hpp"
#include "encodings/normalize_encoding.hpp"
#include "encodings/utf16_codec.hpp"
#include "encodings/utf8_codec.hpp"

#include <halyx/locale/encoding.hpp>

#include <cstring>
#include <memory>

namespace halyx {
namespace locale {
namespace conv {
namespace impl {

namespace {

// For every spelling of UTF-8 (UTF-8, utf8, Utf_8) the library's own codec
// gives iconv's results at several times its speed. A suffixed name such as
// UTF-8//IGNORE normalises otherwise and stays with iconv.
bool is_internal_utf8(const char* charset)
{
    // The exact spelling is compared first, which saves building a normalised string for it.
    return std::strcmp(charset, "UTF-8") == 0 || normalize_encoding(charset) == "utf8";
}

// Chosen when both sides are char, where the wide overloads do not match: to_utf<char> and
// from_utf<char> go to iconv even for UTF-8.
bool by_codec(const char*, const char*, const char*, method_type, std::string&)
{
    return false;
}

bool by_codec(const char* begin, const char* end, const char* charset, method_type how, std::wstring& out)
{
    if (!is_internal_utf8(charset))
        return false;
    out = utf8_codec::to_utf32(begin, end, how);
    return true;
}

bool by_codec(const wchar_t* begin, const wchar_t* end, const char* charset, method_type how, std::string& out)
{
    if (!is_internal_utf8(charset))
        return false;
    out = utf8_codec::from_utf32(begin, end, how);
    return true;
}

template<typename CharType>
std::basic_string<CharType> convert_to(const char* begin, const char* end, const char* charset, method_type how)
{
    std::basic_string<CharType> out;
    if (by_codec(begin, end, charset, how, out))
        return out;
    std::unique_ptr<converter_to_utf<CharType>> cvt(new iconv_to_utf<CharType>());
    if (!cvt->open(charset, how))
        throw invalid_charset_error(charset);
    return cvt->convert(begin, end);
}

template<typename CharType>
std::string convert_from(const CharType* begin, const CharType* end, const char* charset, method_type how)
{
    std::string out;
    if (by_codec(begin, end, charset, how, out))
        return out;
    std::unique_ptr<converter_from_utf<CharType>> cvt(new iconv_from_utf<CharType>());
    if (!cvt->open(charset, how))
        throw invalid_charset_error(charset);
    return cvt->convert(begin, end);
}

// UTF-8 <-> UTF-16LE through the library's codec when the input is well-formed;
// anything else is iconv's to convert, skip or refuse.
bool between_by_codec(const char* begin, const char* end, const char* to_charset, const char* from_charset,
                      std::string& out)
{
    if (is_internal_utf8(from_charset) && normalize_encoding(to_charset) == "utf16le")
        return utf16_codec::from_utf8(begin, end, out);
    if (is_internal_utf8(to_charset) && normalize_encoding(from_charset) == "utf16le")
        return utf16_codec::to_utf8(begin, end, out);
    // Pairs of the same encoding, such as UTF-8 to UTF-8, also end here and are left to iconv.
    return false;
}

std::string convert_between(const char* begin, const char* end, const char* to_charset, const char* from_charset,
                            method_type how)
{
    std::string out;
    // When the codec declines, iconv starts again from begin and out goes unused, so nothing the
    // codec may have written reaches the result.
    if (between_by_codec(begin, end, to_charset, from_charset, out))
        return out;
    std::unique_ptr<converter_between> cvt(new iconv_between());
    // A failed open does not tell which of the two names was refused, so the message gives both.
    if (!cvt->open(to_charset, from_charset, how))
        throw invalid_charset_error(std::string(to_charset) + " or " + from_charset);
    return cvt->convert(begin, end);
}

} // namespace
} // namespace impl

template<typename CharType>
std::basic_string<CharType> to_utf(std::string_view text, const std::string& charset, method_type how)
{
    return impl::convert_to<CharType>(text.data(), text.data() + text.size(), charset.c_str(), how);
}

template<typename CharType>
std::string from_utf(std::basic_string_view<CharType> text, const std::string& charset, method_type how)
{
    return impl::convert_from<CharType>(text.data(), text.data() + text.size(), charset.c_str(), how);
}

std::string between(std::string_view text, const std::string& to_charset, const std::string& from_charset,
                    method_type how)
{
    return impl::convert_between(text.data(), text.data() + text.size(), to_charset.c_str(), from_charset.c_str(),
                                 how);
}

// The templates are defined only in this source, so others can link to just these four
// instantiations. A further character type needs its lines here and by_codec overloads that accept
// it.
template std::string to_utf<char>(std::string_view, const std::string&, method_type);
template std::wstring to_utf<wchar_t>(std::string_view, const std::string&, method_type);
template std::string from_utf<char>(std::string_view, const std::string&, method_type);
template std::string from_utf<wchar_t>(std::wstring_view, const std::string&, method_type);

} // namespace conv
} // namespace locale
} // namespace halyx
