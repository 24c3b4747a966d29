#include "backend_std/formatting.hpp"

#include "backend_std/time_put_from_base.hpp"
#include "backend_std/utf8_punct_from_wide.hpp"

#include "formatting/formatting_facets.hpp"

namespace halyx {
namespace locale {
namespace impl_std {
namespace {

/// Whether `in`'s `Facet` is a `Derived` made from a locale named `name`,
/// which gives the same punctuation as making it again.
template<typename Derived, typename Facet>
bool derived_from(const std::locale& in, const std::string& name)
{
    const auto* f = dynamic_cast<const Derived*>(&std::use_facet<Facet>(in));
    return f != nullptr && f->source_name() == name;
}

/// The narrow punctuation of a UTF-8 locale, derived from its wide facets;
/// made once where formatting and parsing both ask.
std::locale with_utf8_punct(const std::locale& in, const std::locale& named)
{
    const std::string name = named.name();
    if (name != "*" && derived_from<utf8_numpunct_from_wide, std::numpunct<char>>(in, name)
        && derived_from<utf8_moneypunct_from_wide<true>, std::moneypunct<char, true>>(in, name)
        && derived_from<utf8_moneypunct_from_wide<false>, std::moneypunct<char, false>>(in, name))
        return in;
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
    const bool everyones = &own == &std::use_facet<std::ctype<CharType>>(std::locale::classic());
    if (!everyones && &own == &std::use_facet<std::ctype<CharType>>(in))
        return in; // filled when it was installed
    std::locale out = everyones ? std::locale(in, new std::ctype_byname<CharType>("C"))
                                : in.combine<std::ctype<CharType>>(named);
    const auto& ct = std::use_facet<std::ctype<CharType>>(out);
    const char c = 'a';
    CharType wide;
    char narrow;
    ct.widen(&c, &c + 1, &wide);
    ct.narrow(&wide, &wide + 1, '?', &narrow);
    return out;
}

/// `in` with the `Facet` of `from`. Formatting and parsing both install the
/// punctuation, and every install copies the whole facet table: a facet
/// that is there already is not installed again.
template<typename Facet>
std::locale with_facet_of(const std::locale& in, const std::locale& from)
{
    if (&std::use_facet<Facet>(in) == &std::use_facet<Facet>(from))
        return in;
    return in.combine<Facet>(from);
}

} // namespace

// The named locale's own facets: libstdc++ builds them from the same C
// library data as its by-name facets, which would each open the locale again.
template<typename CharType>
std::locale create_basic_parsing(const std::locale& in, const std::locale& named)
{
    std::locale out = with_facet_of<std::numpunct<CharType>>(in, named);
    out = with_facet_of<std::moneypunct<CharType, true>>(out, named);
    out = with_facet_of<std::moneypunct<CharType, false>>(out, named);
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
