/*
 * Opens a standard library locale by name once and returns a set of factories, one per facet
 * category, that build on it. Each factory takes a base locale and a character type and passes
 * them to the matching create function with the opened locale and the UTF-8 mode. When the name
 * cannot be opened, the classic locale takes its place and the result is marked unavailable.
 */
#include "backend_std/std_backend.hpp"

#include "backend_std/codecvt.hpp"
#include "backend_std/collate.hpp"
#include "backend_std/convert.hpp"
#include "backend_std/formatting.hpp"
#include "backend_std/utf8_support.hpp"

#include <exception>
#include <memory>
#include <string>

namespace halyx {
namespace locale {
namespace impl_std {

namespace {

/// The standard library's locale of that name, or null when it has none.
std::shared_ptr<const std::locale> standard_library_locale(const std::string& name)
{
    // The std::locale constructor reports an unknown name by throwing; null lets the caller fall
    // back instead.
    try {
        return std::make_shared<const std::locale>(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

localization_backend* std_localization_backend::clone() const
{
    return new std_localization_backend(*this);
}

impl::backend_locale std_localization_backend::open(const impl::opened_locale& locale) const
{
    impl::backend_locale made;
    // Opened once here: the facets come from it or are built over it.
    std::shared_ptr<const std::locale> named = standard_library_locale(locale.name);
    // Recorded before the fallback below fills the pointer, after which it would no longer tell
    // whether the name was found.
    made.available = named != nullptr;
    const std::string name = made.available ? locale.name : "C";
    if (!named)
        named = std::make_shared<const std::locale>(std::locale::classic());
    // A rejected name turns UTF-8 handling off even if its data says UTF-8, because the classic
    // facets now stand behind it: available false and is_utf8 true give not_utf8.
    const utf8_support mode =
        made.available && locale.data.is_utf8 ? utf8_support::utf8_wide_assisted : utf8_support::not_utf8;
    // The lambdas hold the shared pointer by value, so the opened locale lives as long as any
    // factory does, beyond the return from here.
    made.factories = {
        {cat_convert,
         [name, named, mode](const std::locale& base, char_type_mask type) {
             return create_convert(base, name, *named, type, mode);
         }},
        {cat_collation,
         [named, mode](const std::locale& base, char_type_mask type) { return create_collate(base, *named, type, mode); }},
        {cat_formatting,
         [named, mode](const std::locale& base, char_type_mask type) {
             return create_formatting(base, *named, type, mode);
         }},
        {cat_parsing,
         [named, mode](const std::locale& base, char_type_mask type) {
             return create_parsing(base, *named, type, mode);
         }},
        {cat_codepage,
         [named, mode](const std::locale& base, char_type_mask type) { return create_codecvt(base, *named, type, mode); }},
    };
    return made;
}

localization_backend* create_localization_backend()
{
    return new std_localization_backend();
}

} // namespace impl_std
} // namespace locale
} // namespace halyx
