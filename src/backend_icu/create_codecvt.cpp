/*
 * Gives a locale the codecvt for its encoding, trying UTF-8 first, then the simple codecvt
 * factory, then an ICU converter. An invalid_charset_error from one step leads to the next.
 */
#include "backend_icu/factories.hpp"
#include "backend_icu/uconv_converter.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/util/codecvt_factories.hpp>

#include <memory>
#include <utility>

namespace halyx {
namespace locale {
namespace impl_icu {

std::locale create_codecvt(const std::locale& in, const icu_locale& data, unsigned type)
{
    if (data.is_utf8())
        return util::create_utf8_codecvt(in, type);
    try {
        return util::create_simple_codecvt(in, data.encoding(), type);
    } catch (const conv::invalid_charset_error&) {
        std::unique_ptr<util::base_converter> cvt;
        try {
            cvt = std::make_unique<uconv_converter>(data.encoding());
        } catch (const conv::invalid_charset_error&) {
            // ASCII, as for an encoding nobody knows
        }
        // `cvt` is still null if uconv_converter refused the encoding too, so create_codecvt must
        // accept a null converter.
        return util::create_codecvt(in, std::move(cvt), type);
    }
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
