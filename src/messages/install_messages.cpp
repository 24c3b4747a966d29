/*
 * Turns a parsed locale name, domains and search paths into a messages_info, and installs the
 * facet created from it in a copy of the base locale. Where the type is unsupported or no facet
 * results, the base locale comes back unchanged.
 */
#include "messages/install_messages.hpp"

#include "core/catalog_problem_log.hpp"

#include <halyx/locale/gnu_gettext.hpp>
#include <halyx/locale/message.hpp>

#include <cstdlib>
#include <memory>

namespace halyx {
namespace locale {
namespace gnu_gettext {

namespace {

template<typename CharType>
std::locale with_facet(const std::locale& base, const messages_info& info)
{
    // Owned until the locale takes it, so a throwing combination leaks nothing.
    std::unique_ptr<message_format<CharType>> facet(create_messages_facet<CharType>(info));
    if (!facet)
        return base;
    // The cast picks the facet type whose id the locale files it under. Once constructed, the
    // locale owns the facet by reference count, so release() must follow and not precede this
    // line.
    std::locale result(base, static_cast<base_message_format<CharType>*>(facet.get()));
    facet.release();
    return result;
}

} // namespace

std::vector<std::string> language_list(const char* language, const util::locale_data& name)
{
    std::vector<std::string> list;
    // The parsed name holds the language lowered ("c", "posix").
    const bool c_locale = name.lang_code == "c" || name.lang_code == "C" || name.lang_code == "posix";
    // A C or POSIX name ignores the list only while names_encoding() is false.
    if (language == nullptr || (c_locale && !name.names_encoding()))
        return list;
    // Empty entries are skipped: "de::fr:" yields "de" and "fr". A colon is stepped over, while
    // the closing NUL is kept so that the loop ends.
    for (const char* p = language; *p != '\0';) {
        const char* colon = p;
        while (*colon != '\0' && *colon != ':')
            ++colon;
        if (colon != p)
            list.emplace_back(p, colon);
        p = *colon == ':' ? colon + 1 : colon;
    }
    return list;
}

std::locale install_messages_facet(const std::locale& base, const util::locale_data& name,
                                   const std::vector<std::string>& domains, const std::vector<std::string>& paths,
                                   char_type_mask type, bool from_environment)
{
    // Exactly one type is expected; a mask combining both also returns the base.
    if (type != chars_narrow && type != chars_wide)
        return base;
    messages_info info;
    info.locale_language = name.lang_code;
    info.locale_country = name.country_code;
    info.locale_variant = name.variant_tag;
    info.locale_encoding = name.charset_name;
    info.category_folder = "LC_MESSAGES";
    for (const std::string& d : domains)
        info.domain_list.push_back(messages_info::domain(d));
    info.search_paths = paths;
    // Otherwise `languages` is left as messages_info initialises it, and LANGUAGE is not read.
    if (from_environment)
        info.languages = language_list(std::getenv("LANGUAGE"), name);
    info.problem_handler = details::report_catalog_problem;
    return type == chars_narrow ? with_facet<char>(base, info) : with_facet<wchar_t>(base, info);
}

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx
