#include "formatting/formatting_facets.hpp"
#include <halyx/locale/info.hpp>

namespace halyx {
namespace locale {
namespace util {

std::size_t formatting_size_traits<char>::size(const std::string& s, const std::locale& loc)
{
    if (!std::has_facet<info>(loc) || std::use_facet<info>(loc).get_integer_property(info::info_utf8) == 0)
        return s.size();
    std::size_t n = 0;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80 || b > 0xBF)
            ++n;
    }
    return n;
}

std::size_t formatting_size_traits<wchar_t>::size(const std::wstring& s, const std::locale&)
{
    return s.size();
}

} // namespace util
} // namespace locale
} // namespace halyx
