/*
 * Cuts single fields out of a catalog header's text and compares encoding names by their
 * normalized form.
 */
#include "messages/catalog_header.hpp"

#include "encodings/normalize_encoding.hpp"

#include <halyx/locale/encoding.hpp>

namespace halyx {
namespace locale {
namespace gnu_gettext {

std::string extract(const std::string& header, const std::string& field, const char* terminators)
{
    // A plain substring search, so `field` should include its "=": "plural=" does not match inside
    // "nplurals=2", where an "s" precedes the sign.
    const std::size_t start = header.find(field);
    if (start == std::string::npos)
        return std::string();
    const std::size_t begin = start + field.size();
    const std::size_t end = header.find_first_of(terminators, begin);
    return header.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

int compare_encodings(const std::string& left, const std::string& right)
{
    return conv::impl::normalize_encoding(left.c_str()).compare(conv::impl::normalize_encoding(right.c_str()));
}

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx
