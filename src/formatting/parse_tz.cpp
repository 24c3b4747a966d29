#include "formatting/parse_tz.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace halyx {
namespace locale {
namespace util {

namespace {

/// Puts errno back as the caller had it: reading the numbers is no failure of theirs.
struct errno_guard {
    int saved = errno;
    ~errno_guard() { errno = saved; }
};

} // namespace

int parse_tz(const std::string& tz)
{
    const errno_guard keep_errno;
    // Matches the GMT/UTC prefix on the fly, ignoring spaces and the case of
    // ASCII letters, and keeps only the rest for the number reader.
    std::size_t i = 0;
    char prefix[3];
    std::size_t matched = 0;
    for (; i < tz.size() && matched < 3; ++i) {
        const char c = tz[i];
        if (c == ' ')
            continue;
        prefix[matched++] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (matched < 3 || !((prefix[0] == 'G' && prefix[1] == 'M' && prefix[2] == 'T') ||
                         (prefix[0] == 'U' && prefix[1] == 'T' && prefix[2] == 'C')))
        return 0;
    std::string norm;
    for (; i < tz.size(); ++i) {
        const char c = tz[i];
        if (c != ' ')
            norm += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (norm.empty())
        return 0;

    // Hours and minutes are bounded before they are scaled, so that an absurd
    // offset ("GMT+99999999") cannot overflow: it makes the name unrecognised.
    constexpr long max_hours = INT_MAX / 3600;
    constexpr long max_minutes = INT_MAX / 60;
    const char* begin = norm.c_str();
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
