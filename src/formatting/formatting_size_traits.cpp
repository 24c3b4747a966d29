#include "formatting/formatting_facets.hpp"
#include <halyx/locale/info.hpp>

#include <cwchar>

namespace halyx {
namespace locale {
namespace util {
namespace {

/// Characters of `s` in a code set of several bytes per character, as the
/// locale's codecvt decodes them; a byte it cannot decode counts as one.
std::size_t multibyte_characters(const std::string& s, const std::codecvt<wchar_t, char, std::mbstate_t>& cvt)
{
    std::size_t n = 0;
    const char* from = s.data();
    const char* const end = from + s.size();
    wchar_t buf[64];
    std::mbstate_t state{};
    while (from != end) {
        const char* next = from;
        wchar_t* to_next = buf;
        const auto r = cvt.in(state, from, end, next, buf, buf + 64, to_next);
        n += static_cast<std::size_t>(to_next - buf);
        if (r == std::codecvt_base::noconv)
            return s.size();
        if (r == std::codecvt_base::ok && next == end)
            break;
        if (next == from) {
            // An invalid or cut-off character: one position per byte.
            ++n;
            ++next;
            state = std::mbstate_t{};
        }
        from = next;
    }
    return n;
}

} // namespace

std::size_t formatting_size_traits<char>::size(const std::string& s, const std::locale& loc)
{
    if (!std::has_facet<info>(loc))
        return s.size();
    if (std::use_facet<info>(loc).get_integer_property(info::info_utf8) != 0) {
        std::size_t n = 0;
        for (const char c : s) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80 || b > 0xBF)
                ++n;
        }
        return n;
    }
    using codecvt_type = std::codecvt<wchar_t, char, std::mbstate_t>;
    const codecvt_type& cvt = std::use_facet<codecvt_type>(loc);
    bool ascii = true;
    for (const char c : s)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii || cvt.max_length() <= 1)
        return s.size();
    return multibyte_characters(s, cvt);
}

std::size_t formatting_size_traits<wchar_t>::size(const std::wstring& s, const std::locale&)
{
    return s.size();
}

} // namespace util
} // namespace locale
} // namespace halyx
