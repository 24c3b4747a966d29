#ifndef HALYX_LOCALE_SRC_FORMATTING_OPTION_INT_HPP
#define HALYX_LOCALE_SRC_FORMATTING_OPTION_INT_HPP

#include <cctype>
#include <climits>
#include <string>

namespace halyx {
namespace locale {
namespace details {

/// Reads a placeholder option's number as atoi does (leading spaces, sign,
/// digits; 0 without digits) but saturates where atoi's overflow would be
/// undefined.
inline int option_int(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-v);
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// The standard streams pad, and format floating point, in stack buffers sized
// by the width and the precision: a format string must not be able to
// exhaust the stack through them.
constexpr int max_width_or_precision = 4096;

} // namespace details
} // namespace locale
} // namespace halyx

#endif
