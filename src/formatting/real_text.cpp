/*
 * Formats reals as fixed-notation text. The default_real_text overloads first deal with infinities
 * and NaN, then have rounded_shortest obtain the shortest round-trip digits and round them in
 * decimal, and write_fixed lays out the result; a shortest_digits carries digits and decimal point
 * between these steps. fixed_double_text takes another path, handing the double itself to
 * std::to_chars for a set number of decimals, and returns null where it gives no text.
 */
#include "formatting/real_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace halyx {
namespace locale {
namespace util {
namespace impl {
namespace {

/// A finite real as the shortest digits that read back as it: the value is
/// 0.d1d2d3... x 10^(point), digits without leading or trailing zeros (none
/// at all for zero).
struct shortest_digits {
    bool negative = false;
    char digits[48];
    int count = 0;
    // 1.25 is digits "125" with point 1, 0.05 is "5" with point -1, and 1200 is "12" with point 4.
    int point = 0;
};

/// Parses "[-]d[.ddd]e[+-]xx" as std::to_chars and printf write it.
void read_scientific(const char* p, const char* end, shortest_digits& s)
{
    if (p != end && *p == '-') {
        s.negative = true;
        ++p;
    }
    int exponent = 0;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.' && s.count < static_cast<int>(sizeof s.digits))
            s.digits[s.count++] = *p;
    if (p != end) {
        ++p;
        const bool minus = p != end && *p == '-';
        if (p != end && (*p == '-' || *p == '+'))
            ++p;
        for (; p != end; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (minus)
            exponent = -exponent;
    }
    // round_digits relies on there being no trailing zeros when it recognises a tie.
    while (s.count > 0 && s.digits[s.count - 1] == '0')
        --s.count;
    // The text has one digit before its decimal point, hence the extra one: 1.25e+02 gives point
    // 3.
    s.point = s.count == 0 ? 0 : exponent + 1;
}

#if !defined(__cpp_lib_to_chars)
double read_back(const char* text, double) { return std::strtod(text, nullptr); }
long double read_back(const char* text, long double) { return std::strtold(text, nullptr); }
#endif

template<typename RealType>
void shortest_of(RealType v, shortest_digits& s)
{
    char text[64];
#if defined(__cpp_lib_to_chars)
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific);
    read_scientific(text, r.ptr, s);
#else
    // The fewest digits printf rounds to that read back as the same value.
    constexpr bool is_long = std::is_same<RealType, long double>::value;
    constexpr int most = std::numeric_limits<RealType>::max_digits10;
    int n = 0;
    for (int digits = 1; digits <= most; ++digits) {
        // The e format prints one digit before the decimal point, so digits - 1 decimals make
        // `digits` in all; 0.1 already reads back after the first pass.
        n = std::snprintf(text, sizeof text, is_long ? "%.*Le" : "%.*e", digits - 1, v);
        if (read_back(text, v) == v)
            break;
    }
    read_scientific(text, text + n, s);
#endif
}

/// Keeps the first `keep` digits, rounded half-even on the digits dropped.
void round_digits(shortest_digits& s, int keep)
{
    if (keep >= s.count)
        return;
    // The value is below a tenth of the last place kept, so it becomes zero: 0.00004 to three
    // decimals has point -4 and keep -1.
    if (keep < 0) {
        s.count = 0;
        return;
    }
    const char first_dropped = s.digits[keep];
    // Dropped digits have no trailing zeros: "5" alone is the only tie.
    const bool tie = first_dropped == '5' && keep + 1 == s.count;
    const bool odd_kept = keep > 0 && ((s.digits[keep - 1] - '0') & 1) != 0;
    // To three decimals, 0.0015 drops a lone 5 after an odd 1 and becomes 0.002; 0.0025 stays at
    // 0.002, and 0.0005, with no digit kept, goes to zero.
    const bool up = first_dropped > '5' || (first_dropped == '5' && (!tie || odd_kept));
    s.count = keep;
    if (up) {
        // The carry passes over nines, which would turn into trailing zeros and are dropped: to
        // three decimals 1.2996 becomes "13", and 9.9996 becomes "1" with point raised from 1 to
        // 2.
        int i = keep - 1;
        while (i >= 0 && s.digits[i] == '9')
            --i;
        if (i < 0) {
            // All nines (or nothing kept): the next power of ten.
            s.digits[0] = '1';
            s.count = 1;
            ++s.point;
            return;
        }
        ++s.digits[i];
        s.count = i + 1;
    }
    // Rounding down can expose zeros: 1.0004 keeps "1000", which shrinks to "1".
    while (s.count > 0 && s.digits[s.count - 1] == '0')
        --s.count;
}

/// The room write_fixed needs.
std::size_t fixed_size(const shortest_digits& s)
{
    const int zeros = s.point > 0 ? s.point : -s.point;
    // The extra four cover a sign, a leading zero and the decimal point, with one to spare.
    return static_cast<std::size_t>(zeros) + static_cast<std::size_t>(s.count) + 4;
}

char* write_fixed(const shortest_digits& s, bool showpos, char* out)
{
    if (s.negative)
        *out++ = '-';
    else if (showpos)
        *out++ = '+';
    if (s.point <= 0) {
        *out++ = '0';
        if (s.count == 0)
            return out;
        *out++ = '.';
        std::memset(out, '0', static_cast<std::size_t>(-s.point));
        out += -s.point;
        std::memcpy(out, s.digits, static_cast<std::size_t>(s.count));
        return out + s.count;
    }
    const int whole = s.point < s.count ? s.point : s.count;
    std::memcpy(out, s.digits, static_cast<std::size_t>(whole));
    out += whole;
    if (s.point > whole) {
        std::memset(out, '0', static_cast<std::size_t>(s.point - whole));
        return out + (s.point - whole);
    }
    if (whole < s.count) {
        *out++ = '.';
        std::memcpy(out, s.digits + whole, static_cast<std::size_t>(s.count - whole));
        out += s.count - whole;
    }
    return out;
}

/// Writes "inf" or "nan" with their sign; false for a finite value.
template<typename RealType>
bool write_special(RealType v, bool showpos, char*& out)
{
    if (std::isfinite(v))
        return false;
    if (std::signbit(v))
        *out++ = '-';
    else if (showpos && !std::isnan(v))
        *out++ = '+';
    std::memcpy(out, std::isnan(v) ? "nan" : "inf", 3);
    out += 3;
    return true;
}

template<typename RealType>
void rounded_shortest(RealType v, std::streamsize precision, shortest_digits& s)
{
    shortest_of(v, s);
    if (precision == default_real_precision) {
        // Keeps the digits before the decimal point plus three decimals: 1234.5678 has point 4,
        // keeps 7 digits and gives 1234.568.
        round_digits(s, s.point + 3);
    } else {
        // Beyond 17 (21 for long double) digits nothing is left to round.
        const std::streamsize significant = precision < 1 ? 1 : precision > 999 ? 999 : precision;
        round_digits(s, static_cast<int>(significant));
    }
}

} // namespace

char* fixed_double_text(double v, std::streamsize precision, std::ios_base::fmtflags flags, char* out)
{
#if defined(__cpp_lib_to_chars)
    if (precision < 0)
        precision = 6;
    if (!std::isfinite(v) || precision > max_fixed_precision)
        return nullptr;
    // to_chars writes a minus itself, also for -0.0, which a plain comparison with zero would
    // miss.
    if ((flags & std::ios_base::showpos) != 0 && !std::signbit(v))
        *out++ = '+';
    const auto r = std::to_chars(out, out + fixed_double_text_size - 1, v, std::chars_format::fixed,
                                 static_cast<int>(precision));
    if (r.ec != std::errc())
        return nullptr;
    out = r.ptr;
    if (precision == 0 && (flags & std::ios_base::showpoint) != 0)
        *out++ = '.';
    return out;
#else
    (void)v;
    (void)precision;
    (void)flags;
    (void)out;
    return nullptr;
#endif
}

// Nothing here checks the room behind `out`: the caller must provide as much as fixed_size would
// ask for.
char* default_real_text(double v, std::streamsize precision, bool showpos, char* out)
{
    if (write_special(v, showpos, out))
        return out;
    shortest_digits s;
    rounded_shortest(v, precision, s);
    return write_fixed(s, showpos, out);
}

void default_real_text(long double v, std::streamsize precision, bool showpos, std::string& out)
{
    out.resize(8);
    char* end = &out[0];
    if (write_special(v, showpos, end)) {
        out.resize(static_cast<std::size_t>(end - out.data()));
        return;
    }
    shortest_digits s;
    rounded_shortest(v, precision, s);
    // Sized only after rounding, as a carry can raise the point; the start is then taken anew
    // because resize may move the characters.
    out.resize(fixed_size(s));
    end = write_fixed(s, showpos, &out[0]);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

} // namespace impl
} // namespace util
} // namespace locale
} // namespace halyx
