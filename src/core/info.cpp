/*
 * Answers questions about a generated locale: its names, its parsed parts and whether its
 * categories are available. The create_info() overloads build a simple_info and return a copy of a
 * locale with that facet added. Per-category answers go through category_names::source_of(), which
 * picks the POSIX category that stands for a library category.
 */
#include "simple_info.hpp"

#include <cstdlib>

namespace halyx {
namespace locale {

info::~info() = default;

// The base class ignores the category and answers for the whole locale; simple_info overrides this
// with a name per category.
std::string info::get_category_name(category_mask) const
{
    return name();
}

bool info::get_category_available(category_mask) const
{
    return available();
}

namespace util {

// A variable set to the empty text counts as unset: with LC_ALL empty and LC_CTYPE=he_IL.UTF-8 the
// answer is he_IL.UTF-8, whatever LANG says.
std::string get_system_locale(bool /*use_utf8_on_windows*/)
{
    // POSIX precedence: LC_ALL overrides every category, LANG is the default.
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(var);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "C";
}

simple_info::simple_info(const std::string& name, std::size_t refs)
    : info(refs), data_(name), locale_name_(name), names_(name)
{
    category_available_.fill(true);
}

simple_info::simple_info(const std::string& name, const locale_data& data, std::size_t refs, bool available)
    : info(refs), data_(data), locale_name_(name), available_(available), names_(name)
{
    category_available_.fill(available);
}

// The array is indexed by posix_category, so slot 0 is ctype: the category that also supplies the
// parsed data and the locale's single name.
simple_info::simple_info(const category_names& names, const locale_data& ctype, const std::array<bool, 6>& available)
    : info(0),
      data_(ctype),
      locale_name_(names.get(posix_category::ctype)),
      available_(available[0]),
      names_(names),
      category_available_(available)
{
}

std::string simple_info::get_category_name(category_mask cat) const
{
    return names_.name_of(cat);
}

// For example, cat_calendar maps to the time category and reads slot 4.
bool simple_info::get_category_available(category_mask cat) const
{
    return category_available_[static_cast<std::size_t>(category_names::source_of(cat))];
}

std::string simple_info::get_string_property(string_property v) const
{
    switch (v) {
    case info_language: return data_.lang_code;
    case info_country: return data_.country_code;
    case info_variant: return data_.variant_tag;
    case info_encoding: return data_.charset_name;
    case info_name: return locale_name_;
    }
    return std::string();
}

int simple_info::get_integer_property(integer_property v) const
{
    switch (v) {
    case info_utf8: return data_.is_utf8 ? 1 : 0;
    case info_available: return available_ ? 1 : 0;
    }
    return 0;
}

std::locale create_info(const std::locale& in, const std::string& name)
{
    // With a reference count of 0 the locale owns the facet and deletes it together with the last
    // locale that holds it.
    return std::locale(in, new simple_info(name, 0));
}

std::locale create_info(const std::locale& in, const std::string& name, const locale_data& data, bool available)
{
    return std::locale(in, new simple_info(name, data, 0, available));
}

std::locale create_info(const std::locale& in, const category_names& names, const locale_data& ctype,
                        const std::array<bool, 6>& available)
{
    return std::locale(in, new simple_info(names, ctype, available));
}

} // namespace util
} // namespace locale
} // namespace halyx
