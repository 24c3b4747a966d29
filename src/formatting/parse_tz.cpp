/*
 * Turns names such as GMT+5:30 into a signed offset in seconds. utc_offset drops spaces and
 * upper-cases the rest, checks the three-letter prefix and the sign, and leaves what follows to
 * offset_seconds, which reports malformed text as -1. parse_tz folds a rejected name into 0, so
 * its callers cannot tell one from UTC itself.
 */
#include "formatting/parse_tz.hpp"

#include <cstddef>
#include <string_view>

namespace halyx {
namespace locale {
namespace util {
namespace {

char upper_ascii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Both positions must already be known to exist and hold digits, since nothing is tested here.
int two_digits(const std::string& s, std::size_t at)
{
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

/// Hours, minutes and seconds of the text after the sign; -1 when malformed.
long offset_seconds(const std::string& s)
{
    long hours = 0, minutes = 0, seconds = 0;
    const std::size_t colon = s.find(':');
    if (colon == std::string::npos) {
        // 1-2 digits are hours; 3-6 end in minutes (and seconds at 5-6).
        for (const char c : s)
            if (!is_digit(c))
                return -1;
        const std::size_t n = s.size();
        if (n == 0 || n > 6)
            return -1;
        // An odd count has a one-digit hour: "530" is 5:30 and "12345" is 1:23:45, while "0530"
        // has two.
        const std::size_t hour_digits = n <= 2 ? n : (n % 2 == 1 ? 1 : 2);
        for (std::size_t i = 0; i < hour_digits; ++i)
            hours = hours * 10 + (s[i] - '0');
        if (n > 2)
            minutes = two_digits(s, hour_digits);
        if (n > 4)
            seconds = two_digits(s, hour_digits + 2);
    } else {
        // h:mm, hh:mm, h:mm:ss, hh:mm:ss
        if (colon < 1 || colon > 2)
            return -1;
        for (std::size_t i = 0; i < colon; ++i) {
            if (!is_digit(s[i]))
                return -1;
            hours = hours * 10 + (s[i] - '0');
        }
        const std::size_t rest = s.size() - colon - 1;
        if (rest != 2 && rest != 5)
            return -1;
        if (!is_digit(s[colon + 1]) || !is_digit(s[colon + 2]))
            return -1;
        minutes = two_digits(s, colon + 1);
        if (rest == 5) {
            if (s[colon + 3] != ':' || !is_digit(s[colon + 4]) || !is_digit(s[colon + 5]))
                return -1;
            seconds = two_digits(s, colon + 4);
        }
    }
    if (minutes > 59 || seconds > 59)
        return -1;
    // 24:00 gives 86400 and passes, 24:01 gives 86460 and fails. Valid totals are not negative,
    // which leaves -1 free to mean malformed.
    const long total = hours * 3600 + minutes * 60 + seconds;
    return total > 24 * 3600 ? -1 : total;
}

} // namespace

std::optional<int> utc_offset(const std::string& tz)
{
    const std::string_view exact(tz);
    if (exact == "GMT" || exact == "UTC") // what as::gmt sets: no copy to normalise
        return 0;
    std::string norm;
    for (const char c : tz)
        if (c != ' ')
            norm += upper_ascii(c);
    // A name shorter than three characters compares as different, so norm[3] below is reached only
    // with four or more.
    if (norm.compare(0, 3, "GMT") != 0 && norm.compare(0, 3, "UTC") != 0)
        return std::nullopt;
    if (norm.size() == 3)
        return 0;
    const char sign = norm[3];
    if (sign != '+' && sign != '-')
        return std::nullopt;
    // A bare sign, as in "GMT+", passes on an empty text, which offset_seconds rejects.
    const long seconds = offset_seconds(norm.substr(4));
    if (seconds < 0)
        return std::nullopt;
    return static_cast<int>(sign == '-' ? -seconds : seconds);
}

int parse_tz(const std::string& tz)
{
    return utc_offset(tz).value_or(0);
}

} // namespace util
} // namespace locale
} // namespace halyx
