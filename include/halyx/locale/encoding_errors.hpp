#ifndef HALYX_LOCALE_ENCODING_ERRORS_HPP
#define HALYX_LOCALE_ENCODING_ERRORS_HPP

#include <halyx/locale/config.hpp>

#include <stdexcept>
#include <string>

namespace halyx {
namespace locale {
namespace conv {

/// What a conversion does with input it cannot convert.
enum method_type {
    skip_invalid = 0,    ///< drop it, one input unit at a time, and go on
    stop_on_invalid = 1, ///< throw conversion_error
    default_method = skip_invalid
};

/// Input that cannot be converted (with stop_on_invalid).
class HALYX_LOCALE_API conversion_error : public std::runtime_error {
public:
    conversion_error();
};

/// A character set iconv does not know; what() names it.
class HALYX_LOCALE_API invalid_charset_error : public std::runtime_error {
public:
    /// The error for `charset`.
    explicit invalid_charset_error(const std::string& charset);
};

} // namespace conv
} // namespace locale
} // namespace halyx

#endif
