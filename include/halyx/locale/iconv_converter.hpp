#ifndef HALYX_LOCALE_ICONV_CONVERTER_HPP
#define HALYX_LOCALE_ICONV_CONVERTER_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/util.hpp>

#include <string>

namespace halyx {
namespace locale {
namespace impl_posix {

/// A converter through iconv for an encoding of one- and two-byte
/// characters, or null when iconv does not know `encoding`. The caller owns
/// the result.
HALYX_LOCALE_API util::base_converter* create_iconv_converter(const std::string& encoding);

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
