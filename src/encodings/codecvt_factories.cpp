/*
 * Makes converters and installs codecvt facets in a copy of a given locale. Each facet is created
 * with a reference count of zero, so the locales that hold it own it and the last of them deletes
 * it. A type other than narrow or wide gives back the locale unchanged.
 */
#include "encodings/simple_encodings.hpp"
#include "encodings/code_converter.hpp"
#include "encodings/simple_codecvt.hpp"
#include "encodings/simple_converter.hpp"
#include "encodings/utf8_codecvt.hpp"
#include "encodings/utf8_converter.hpp"

#include <halyx/locale/encoding_errors.hpp>
#include <halyx/locale/util/codecvt_factories.hpp>

namespace halyx {
namespace locale {
namespace util {

std::unique_ptr<base_converter> create_utf8_converter()
{
    return std::make_unique<utf8_converter>();
}

std::unique_ptr<base_converter> create_simple_converter(const std::string& encoding)
{
    // Null reports an encoding that is not simple; handed on to create_codecvt, that null becomes
    // the ASCII-only base_converter rather than an error.
    if (!check_is_simple_encoding(encoding))
        return nullptr;
    return std::make_unique<simple_converter>(encoding);
}

std::locale create_codecvt(const std::locale& in, std::unique_ptr<base_converter> cvt, char_type_mask type)
{
    std::unique_ptr<base_converter> owned = cvt ? std::move(cvt) : std::make_unique<base_converter>();
    switch (type) {
    // The char facet converts nothing: its converter is kept but not called for text.
    case chars_narrow: return std::locale(in, new code_converter<char>(std::move(owned)));
    case chars_wide: return std::locale(in, new code_converter<wchar_t>(std::move(owned)));
    default: return in;
    }
}

std::locale create_utf8_codecvt(const std::locale& in, char_type_mask type)
{
    switch (type) {
    case chars_narrow: return std::locale(in, new utf8_codecvt<char>());
    case chars_wide: return std::locale(in, new utf8_codecvt<wchar_t>());
    default: return in;
    }
}

std::locale create_simple_codecvt(const std::locale& in, const std::string& encoding, char_type_mask type)
{
    // Checked before the type, so a bad encoding throws even when no facet would be made.
    if (!check_is_simple_encoding(encoding))
        throw conv::invalid_charset_error("Invalid simple encoding " + encoding);
    switch (type) {
    case chars_narrow: return std::locale(in, new simple_codecvt<char>(encoding));
    case chars_wide: return std::locale(in, new simple_codecvt<wchar_t>(encoding));
    default: return in;
    }
}

} // namespace util
} // namespace locale
} // namespace halyx
