#include "backend_posix/utf8_converter.hpp"

#include "backend_posix/case_mapping.hpp"
#include "encodings/utf8_codec.hpp"

#include <stdexcept>

namespace halyx {
namespace locale {
namespace impl_posix {

utf8_converter::utf8_converter(posix_locale lc, std::size_t refs) : converter<char>(refs), lc_(std::move(lc))
{
    if (!lc_)
        throw std::invalid_argument("case converter needs an open POSIX locale");
}

std::string utf8_converter::convert(conversion_type how, const char* begin, const char* end, int /*flags*/) const
{
    const int direction = case_direction(how);
    if (direction < 0)
        return std::string(begin, end);
    // The library's strict codec gives iconv's UTF-8 <-> UTF-32 results
    // without opening two descriptors per call.
    std::wstring text = utf8_codec::to_utf32(begin, end, conv::skip_invalid);
    const locale_t l = *lc_;
    for (wchar_t& c : text)
        c = map_wide(c, direction == 1, l);
    return utf8_codec::from_utf32(text.data(), text.data() + text.size(), conv::skip_invalid);
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
