#include "backend_posix/codecvt.hpp"
#include "backend_posix/mb2_iconv_converter.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/util.hpp>

namespace halyx {
namespace locale {
namespace impl_posix {

std::locale create_codecvt(const std::locale& in, const std::string& encoding, unsigned type)
{
    if (conv::impl::normalize_encoding(encoding.c_str()) == "utf8")
        return util::create_utf8_codecvt(in, type);
    try {
        return util::create_simple_codecvt(in, encoding, type);
    } catch (const conv::invalid_charset_error&) {
        util::base_converter* cvt = nullptr;
        try {
            cvt = new mb2_iconv_converter(encoding);
        } catch (const std::exception&) {
            cvt = nullptr;
        }
        return util::create_codecvt_from_pointer(in, cvt, type);
    }
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
