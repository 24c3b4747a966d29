#ifndef HALYX_TESTS_FORMATTING_FACET_LOCALES_HPP
#define HALYX_TESTS_FORMATTING_FACET_LOCALES_HPP

#include "formatting/formatting_facets.hpp"
#include <halyx/locale/info.hpp>

#include <locale>
#include <sstream>
#include <string>

namespace halyx_test {

/// Dates and times as the named standard locale writes them, whatever
/// locale the caller's stream has (the standard time_put reads its names
/// from the stream's locale, which here is a generated one).
template<typename CharType>
class named_time_put : public std::time_put<CharType> {
public:
    using iter_type = typename std::time_put<CharType>::iter_type;
    explicit named_time_put(const std::locale& named) : named_(named) {}

protected:
    iter_type do_put(iter_type out, std::ios_base&, CharType fill, const std::tm* t, char format,
                     char modifier) const override
    {
        std::basic_ostringstream<CharType> ss;
        ss.imbue(named_);
        return std::use_facet<std::time_put<CharType>>(named_).put(out, ss, fill, t, format, modifier);
    }

private:
    std::locale named_;
};

/// The standard by-name facets of `name` with the library's number
/// formatting and parsing facets on top, and its info facet unless asked not to.
inline std::locale formatting_locale(const std::string& name, bool with_info = true)
{
    namespace hl = halyx::locale;
    const std::locale named(name.c_str());
    std::locale l(named, new named_time_put<char>(named));
    l = std::locale(l, new named_time_put<wchar_t>(named));
    l = std::locale(l, new hl::util::base_num_format<char>);
    l = std::locale(l, new hl::util::base_num_format<wchar_t>);
    l = std::locale(l, new hl::util::base_num_parse<char>);
    l = std::locale(l, new hl::util::base_num_parse<wchar_t>);
    if (with_info)
        l = hl::util::create_info(l, name);
    return l;
}

} // namespace halyx_test

#endif
