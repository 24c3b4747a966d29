#ifndef HALYX_LOCALE_SRC_ENCODINGS_SIMPLE_ENCODINGS_HPP
#define HALYX_LOCALE_SRC_ENCODINGS_SIMPLE_ENCODINGS_HPP

#include <halyx/locale/config.hpp>

#include <cstddef>
#include <string>

namespace halyx {
namespace locale {
namespace util {

/// Normalised names of the single-byte encodings, sorted.
extern const char* const simple_encoding_table[35];
constexpr std::size_t simple_encoding_count = 35;

/// Whether the normalised `encoding` is one of the single-byte encodings.
bool check_is_simple_encoding(const std::string& encoding);

} // namespace util
} // namespace locale
} // namespace halyx

#endif
