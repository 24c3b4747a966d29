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

/// `in` with the ctype of `named` for CharType, with the tables it fills on
/// first use (std::ctype<char> widens and narrows through them) filled now,
/// while it has one owner: threads sharing the locale would race on that
/// first fill. The classic locale's ctype is everyone's: a fresh one stands
/// in for it.
template<typename CharType>
std::locale with_filled_ctype(const std::locale& in, const std::locale& named)
{
    const auto& own = std::use_facet<std::ctype<CharType>>(named);
    std::locale out = &own == &std::use_facet<std::ctype<CharType>>(std::locale::classic())
                          ? std::locale(in, new std::ctype_byname<CharType>("C"))
                          : in.combine<std::ctype<CharType>>(named);
    const auto& ct = std::use_facet<std::ctype<CharType>>(out);
    const char c = 'a';
    CharType wide;
    char narrow;
    ct.widen(&c, &c + 1, &wide);
    ct.narrow(&wide, &wide + 1, '?', &narrow);
    return out;
}

} // namespace

// The named locale's own facets: libstdc++ builds them from the same C
// library data as its by-name facets, which would each open the locale again.
template<typename CharType>
std::locale create_basic_parsing(const std::locale& in, const std::locale& named)
{
    std::locale out = in.combine<std::numpunct<CharType>>(named);
    out = out.combine<std::moneypunct<CharType, true>>(named);
    out = out.combine<std::moneypunct<CharType, false>>(named);
    return with_filled_ctype<CharType>(out, named);
}

template<typename CharType>
std::locale create_basic_formatting(const std::locale& in, const std::locale& named)
{
    std::locale out = create_basic_parsing<CharType>(in, named);
    return std::locale(out, new time_put_from_base<CharType>(named));
}

template std::locale create_basic_parsing<char>(const std::locale&, const std::locale&);
template std::locale create_basic_parsing<wchar_t>(const std::locale&, const std::locale&);
template std::locale create_basic_formatting<char>(const std::locale&, const std::locale&);
template std::locale create_basic_formatting<wchar_t>(const std::locale&, const std::locale&);

std::locale create_formatting(const std::locale& in, const std::string& name, char_type_mask type, utf8_support mode)
{
    return create_formatting(in, std::locale(name), type, mode);
}

std::locale create_formatting(const std::locale& in, const std::locale& named, char_type_mask type, utf8_support mode)
{
    switch (type) {
    case chars_wide: {
        std::locale out = create_basic_formatting<wchar_t>(in, named);
        return std::locale(out, new util::base_num_format<wchar_t>());
    }
    case chars_narrow: {
        if (mode == utf8_support::not_utf8) {
            std::locale out = create_basic_formatting<char>(in, named);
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
    return create_parsing(in, std::locale(name), type, mode);
}

std::locale create_parsing(const std::locale& in, const std::locale& named, char_type_mask type, utf8_support mode)
{
    switch (type) {
    case chars_wide: {
        std::locale out = create_basic_parsing<wchar_t>(in, named);
        return std::locale(out, new util::base_num_parse<wchar_t>());
    }
    case chars_narrow: {
        if (mode == utf8_support::not_utf8) {
            std::locale out = create_basic_parsing<char>(in, named);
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
