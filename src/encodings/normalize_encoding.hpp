#ifndef HALYX_LOCALE_SRC_ENCODINGS_NORMALIZE_ENCODING_HPP
#define HALYX_LOCALE_SRC_ENCODINGS_NORMALIZE_ENCODING_HPP

#include <string>

namespace halyx {
namespace locale {
namespace conv {
namespace impl {

/// The canonical form of an encoding name: ASCII letters lowered, digits
/// kept, everything else dropped ("UTF-8" and "utf_8" both give "utf8").
std::string normalize_encoding(const char* name);

} // namespace impl
} // namespace conv
} // namespace locale
} // namespace halyx

#endif
