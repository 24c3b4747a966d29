#include "backend_std/multibyte_converter.hpp"

#include "backend_std/case_mapping.hpp"

#include <cwchar>

namespace halyx {
namespace locale {
namespace impl_std {

namespace {

using cvt_type = std::codecvt<wchar_t, char, std::mbstate_t>;

/// `c` as the facet writes it, appended to `out`; false when it cannot.
bool append_encoded(const cvt_type& cvt, std::string& out, wchar_t c)
{
    char buf[32];
    std::mbstate_t st{};
    const wchar_t* from_next = nullptr;
    char* to_next = nullptr;
    if (cvt.out(st, &c, &c + 1, from_next, buf, buf + sizeof buf, to_next) != cvt_type::ok || from_next != &c + 1)
        return false;
    char* end = to_next;
    if (cvt.unshift(st, to_next, buf + sizeof buf, end) == cvt_type::error || end == buf)
        return false;
    out.append(buf, end);
    return true;
}

} // namespace

multibyte_converter::multibyte_converter(const std::locale& named, std::size_t refs)
    : converter<char>(refs), named_(named)
{
}

std::string multibyte_converter::convert(converter_base::conversion_type how, const char* begin, const char* end,
                                         int /*flags*/) const
{
    if (!changes_case(how))
        return std::string(begin, end);
    const cvt_type& cvt = std::use_facet<cvt_type>(named_);
    const std::ctype<wchar_t>& ct = std::use_facet<std::ctype<wchar_t>>(named_);
    std::string out;
    out.reserve(static_cast<std::size_t>(end - begin));
    const char* p = begin;
    while (p != end) {
        std::mbstate_t st{};
        wchar_t c = 0;
        const char* next = nullptr;
        wchar_t* c_next = nullptr;
        const auto r = cvt.in(st, p, end, next, &c, &c + 1, c_next);
        if (c_next != &c + 1) {
            if (r == cvt_type::partial) {
                out.append(p, end); // a character cut off stays as it is
                break;
            }
            out += *p++;
            continue;
        }
        wchar_t mapped = c;
        map_case(ct, how, &mapped, &mapped + 1);
        // Unchanged, or a mapping the code set cannot write: as it was.
        if (mapped == c || !append_encoded(cvt, out, mapped))
            out.append(p, next);
        p = next;
    }
    return out;
}

} // namespace impl_std
} // namespace locale
} // namespace halyx
