#include "backend_std/formatting.hpp"

#include "backend_std/time_put_from_base.hpp"
#include "backend_std/utf8_punct_from_wide.hpp"

#include "formatting/formatting_facets.hpp"

namespace halyx {
namespace locale {
namespace impl_std {
namespace {

/// The narrow punctuation of a UTF-8 locale, derived from its wide facets.
std::locale with_utf8_punct(const std::locale& in, const std::locale& named)
{
    std::locale out(in, new utf8_numpunct_from_wide(named));
    out = std::locale(out, new utf8_moneypunct_from_wide<true>(named));
    return std::locale(out, new utf8_moneypunct_from_wide<false>(named));
}

/// Whether the narrow punctuation installed in `l` keeps whole texts.
bool multibyte_punctuation(const std::locale& l)
{
    return static_cast<const utf8_numpunct_from_wide&>(std::use_facet<std::numpunct<char>>(l)).multibyte();
}

/// The by-name ctype with the tables it fills on first use (std::ctype<char>
/// widens and narrows through them) filled now, while it has one owner:
/// threads sharing the locale would race on that first fill.
template<typename CharType>
std::locale with_filled_ctype(const std::locale& in, const std::string& name)
{
    std::locale out(in, new std::ctype_byname<CharType>(name));
    const auto& ct = std::use_facet<std::ctype<CharType>>(out);
    const char c = 'a';
    CharType wide;
    char narrow;
    ct.widen(&c, &c + 1, &wide);
    ct.narrow(&wide, &wide + 1, '?', &narrow);
    return out;
}

} // namespace

template<typename CharType>
std::locale create_basic_parsing(const std::locale& in, const std::string& name)
{
    std::locale out(in, new std::numpunct_byname<CharType>(name));
    out = std::locale(out, new std::moneypunct_byname<CharType, true>(name));
    out = std::locale(out, new std::moneypunct_byname<CharType, false>(name));
    return with_filled_ctype<CharType>(out, name);
}

template<typename CharType>
std::locale create_basic_formatting(const std::locale& in, const std::string& name, const std::locale& named)
{
    std::locale out = create_basic_parsing<CharType>(in, name);
    return std::locale(out, new time_put_from_base<CharType>(named));
}

template std::locale create_basic_parsing<char>(const std::locale&, const std::string&);
template std::locale create_basic_parsing<wchar_t>(const std::locale&, const std::string&);
template std::locale create_basic_formatting<char>(const std::locale&, const std::string&, const std::locale&);
template std::locale create_basic_formatting<wchar_t>(const std::locale&, const std::string&, const std::locale&);

std::locale create_formatting(const std::locale& in, const std::string& name, char_type_mask type, utf8_support mode)
{
    return create_formatting(in, name, std::locale(name), type, mode);
}

std::locale create_formatting(const std::locale& in, const std::string& name, const std::locale& named,
                              char_type_mask type, utf8_support mode)
{
    switch (type) {
    case chars_wide: {
        std::locale out = create_basic_formatting<wchar_t>(in, name, named);
        return std::locale(out, new util::base_num_format<wchar_t>());
    }
    case chars_narrow: {
        if (mode == utf8_support::not_utf8) {
            std::locale out = create_basic_formatting<char>(in, name, named);
            return std::locale(out, new util::base_num_format<char>());
        }
        std::locale out(in, new time_put_from_base<char>(named));
        out = with_utf8_punct(out, named);
        return std::locale(out, new util::base_num_format<char>(multibyte_punctuation(out), 0));
    }
    default: return in;
    }
}

std::locale create_parsing(const std::locale& in, const std::string& name, char_type_mask type, utf8_support mode)
{
    return create_parsing(in, name, std::locale(name), type, mode);
}

std::locale create_parsing(const std::locale& in, const std::string& name, const std::locale& named,
                           char_type_mask type, utf8_support mode)
{
    switch (type) {
    case chars_wide: {
        std::locale out = create_basic_parsing<wchar_t>(in, name);
        return std::locale(out, new util::base_num_parse<wchar_t>());
    }
    case chars_narrow: {
        if (mode == utf8_support::not_utf8) {
            std::locale out = create_basic_parsing<char>(in, name);
            return std::locale(out, new util::base_num_parse<char>());
        }
        std::locale out = with_utf8_punct(in, named);
        return std::locale(out, new util::base_num_parse<char>(multibyte_punctuation(out), 0));
    }
    default: return in;
    }
}

} // namespace impl_std
} // namespace locale
} // namespace halyx
