/*
 * Decides whether an encoding name, once normalised, is one of the single-byte encodings, by
 * binary search in a fixed table.
 */
#include "encodings/normalize_encoding.hpp"
#include "encodings/simple_encodings.hpp"

#include <halyx/locale/encoding.hpp>

#include <algorithm>
#include <cstring>

namespace halyx {
namespace locale {
namespace util {

// Must stay in strcmp order for the binary search: "iso885913" comes before "iso88592" because '1'
// is below '2' at the eighth character.
const char* const simple_encoding_table[35] = {
    "armscii8", "cp1250", "cp1251", "cp1252", "cp1253", "cp1254", "cp1255",
    "cp1256", "cp1257", "georgianps", "iso88591", "iso885913", "iso885915", "iso88592",
    "iso88593", "iso88594", "iso88595", "iso88596", "iso88597", "iso88598", "iso88599",
    "koi8r", "koi8t", "koi8u", "pt154", "rk1048", "usascii", "windows1250",
    "windows1251", "windows1252", "windows1253", "windows1254", "windows1255", "windows1256", "windows1257",
};

bool check_is_simple_encoding(const std::string& encoding)
{
    const std::string norm = conv::impl::normalize_encoding(encoding.c_str());
    // Compares the characters; the default order of const char* would compare addresses.
    return std::binary_search(std::begin(simple_encoding_table), std::end(simple_encoding_table), norm.c_str(),
                              [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
}

} // namespace util
} // namespace locale
} // namespace halyx
