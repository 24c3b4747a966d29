#include <halyx/locale/util/parse_tz.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace halyx {
namespace locale {
namespace util {

int parse_tz(const std::string& tz)
{
    std::string norm;
    norm.reserve(tz.size());
    for (const char c : tz) {
        if (c == ' ')
            continue;
        norm += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (norm.compare(0, 3, "GMT") != 0 && norm.compare(0, 3, "UTC") != 0)
        return 0;
    if (norm.size() == 3)
        return 0;

    // Hours and minutes are bounded before they are scaled, so that an absurd
    // offset ("GMT+99999999") cannot overflow: it makes the name unrecognised.
    constexpr long max_hours = INT_MAX / 3600;
    constexpr long max_minutes = INT_MAX / 60;
    const char* begin = norm.c_str() + 3;
    char* end = nullptr;
    long long seconds = 0;
    errno = 0;
    const long hours = std::strtol(begin, &end, 10);
    if (end != begin) {
        if (errno == ERANGE || hours > max_hours || hours < -max_hours)
            return 0;
        seconds = static_cast<long long>(hours) * 3600;
    }
    if (*end == ':') {
        const char* mbegin = end + 1;
        char* mend = nullptr;
        errno = 0;
        const long minutes = std::strtol(mbegin, &mend, 10);
        if (mend != mbegin) {
            if (errno == ERANGE || minutes > max_minutes || minutes < -max_minutes)
                return 0;
            seconds += static_cast<long long>(minutes) * 60;
        }
    }
    if (seconds > INT_MAX || seconds < INT_MIN)
        return 0;
    return static_cast<int>(seconds);
}

} // namespace util
} // namespace locale
} // namespace halyx
