/*
 * Fixes the messages of the conversion exceptions; for a failed pair, convert_between passes both
 * names as one charset text.
 */
#include <halyx/locale/encoding_errors.hpp>

namespace halyx {
namespace locale {
namespace conv {

conversion_error::conversion_error() : std::runtime_error("Conversion failed") {}

invalid_charset_error::invalid_charset_error(const std::string& charset)
    : std::runtime_error("Invalid or unsupported charset:" + charset)
{
}

} // namespace conv
} // namespace locale
} // namespace halyx
