#ifndef HALYX_LOCALE_UTIL_CODECVT_FACTORIES_HPP
#define HALYX_LOCALE_UTIL_CODECVT_FACTORIES_HPP

#include <halyx/locale/categories.hpp>
#include <halyx/locale/config.hpp>
#include <halyx/locale/util/base_converter.hpp>

#include <locale>
#include <memory>
#include <string>

namespace halyx {
namespace locale {
namespace util {

// Each returns `in` with a std::codecvt facet added for the character type
// `type` (chars_narrow or chars_wide); any other type returns `in`. Wide
// characters hold UTF-32; for char the facet converts nothing.

/// A facet over `cvt`, whose ownership passes; an empty `cvt` means the
/// ASCII converter. A converter that is not thread-safe is cloned for each
/// call, so the facet may serve any thread.
HALYX_LOCALE_API std::locale create_codecvt(const std::locale& in, std::unique_ptr<base_converter> cvt,
                                            char_type_mask type);
/// The strict UTF-8 facet.
HALYX_LOCALE_API std::locale create_utf8_codecvt(const std::locale& in, char_type_mask type);
/// The facet of a single-byte encoding. Throws conv::invalid_charset_error
/// for any other name, whatever `type` is.
HALYX_LOCALE_API std::locale create_simple_codecvt(const std::locale& in, const std::string& encoding,
                                                   char_type_mask type);

/// As create_codecvt, taking ownership of `cvt` (null means the ASCII converter).
[[deprecated("use create_codecvt")]] inline std::locale create_codecvt_from_pointer(const std::locale& in,
                                                                                   base_converter* cvt,
                                                                                   char_type_mask type)
{
    return create_codecvt(in, std::unique_ptr<base_converter>(cvt), type);
}

} // namespace util
} // namespace locale
} // namespace halyx

#endif
