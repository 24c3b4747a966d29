#ifndef HALYX_LOCALE_SRC_FORMATTING_STORE_PARSED_HPP
#define HALYX_LOCALE_SRC_FORMATTING_STORE_PARSED_HPP

#include "formatting/formatting_facets.hpp"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <ios>
#include <limits>
#include <string>
#include <type_traits>

namespace halyx {
namespace locale {
namespace util {
namespace impl {

/// The C locale, for reading classic reals whatever the global locale is.
inline locale_t classic_c_locale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

/// An integer in classic decimal (a sign, digits) as std::num_get converts
/// it: the type's limit when out of range, a negative amount negated in an
/// unsigned type as strtoull does. False when it fails.
template<typename ValueType>
bool convert_classic_integer(const char* p, const char* end, ValueType& val)
{
    using limits = std::numeric_limits<ValueType>;
    using unsigned_type = unsigned long long;
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    if (p == end) {
        val = 0;
        return false;
    }
    unsigned_type magnitude = 0;
    bool overflow = false;
    for (; p != end; ++p) {
        if (*p < '0' || *p > '9') {
            val = 0;
            return false;
        }
        const auto digit = static_cast<unsigned_type>(*p - '0');
        if (magnitude > (~unsigned_type(0) - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    const auto max = static_cast<unsigned_type>(limits::max());
    if (limits::is_signed) {
        const unsigned_type limit = negative ? max + 1 : max;
        if (overflow || magnitude > limit) {
            val = negative ? limits::min() : limits::max();
            return false;
        }
        val = negative ? static_cast<ValueType>(-static_cast<long long>(magnitude - 1) - 1)
                       : static_cast<ValueType>(magnitude);
    } else {
        if (overflow || magnitude > max) {
            val = limits::max();
            return false;
        }
        val = negative ? static_cast<ValueType>(ValueType(0) - static_cast<ValueType>(magnitude))
                       : static_cast<ValueType>(magnitude);
    }
    return true;
}

inline float classic_real(const char* s, char** end, float*) { return strtof_l(s, end, classic_c_locale()); }
inline double classic_real(const char* s, char** end, double*) { return strtod_l(s, end, classic_c_locale()); }
inline long double classic_real(const char* s, char** end, long double*)
{
    return strtold_l(s, end, classic_c_locale());
}

/// A real in classic spelling as std::num_get converts it: the type's
/// largest value (with its sign) on overflow. False when it fails.
template<typename ValueType>
bool convert_classic_real(const std::string& text, ValueType& val)
{
    using limits = std::numeric_limits<ValueType>;
    char* end = nullptr;
    const ValueType v = classic_real(text.c_str(), &end, static_cast<ValueType*>(nullptr));
    if (text.empty() || end != text.c_str() + text.size() || std::isnan(v)) {
        val = 0;
        return false;
    }
    if (v == limits::infinity() || v == -limits::infinity()) {
        val = v > 0 ? limits::max() : limits::lowest();
        return false;
    }
    val = v;
    return true;
}

/// An integer from a text with an exponent (a reader's floating result):
/// truncated toward zero, the type's limit when out of range.
template<typename ValueType>
bool convert_scaled_integer(const std::string& text, ValueType& val)
{
    using limits = std::numeric_limits<ValueType>;
    long double amount = 0;
    if (!convert_classic_real(text, amount) || std::isnan(amount)) {
        val = 0;
        return false;
    }
    // 2^digits is exact in long double; [low, high) is the truncated range.
    const long double high = std::ldexp(1.0L, limits::digits);
    const long double low = limits::is_signed ? -high : 0.0L;
    const long double whole = std::trunc(amount);
    if (whole >= high) {
        val = limits::max();
        return false;
    }
    if (whole < low) {
        val = limits::is_signed ? limits::min() : limits::max();
        return false;
    }
    val = static_cast<ValueType>(whole);
    return true;
}

/// Stores what a reader took into `val` as std::num_get stores: 0 when it is
/// no number, the type's limit when it is out of range, the value when only
/// its grouping is wrong, each with failbit. An integer takes the whole
/// part of a real amount (truncated toward zero).
template<typename ValueType>
void store_parsed(const parsed_number& p, std::ios_base::iostate& err, ValueType& val)
{
    if (p.status == parsed_number::invalid) {
        val = 0;
        err |= std::ios_base::failbit;
        return;
    }
    bool ok = true;
    if constexpr (std::is_integral<ValueType>::value) {
        const char* const begin = p.classic.data();
        const std::size_t cut = p.classic.find_first_of(".eE");
        if (cut == std::string::npos)
            ok = convert_classic_integer(begin, begin + p.classic.size(), val);
        else if (p.classic.find_first_of("eE", cut) == std::string::npos)
            ok = convert_classic_integer(begin, begin + cut, val);
        else
            ok = convert_scaled_integer(p.classic, val);
    } else {
        ok = convert_classic_real(p.classic, val);
    }
    if (!ok || p.status == parsed_number::bad_grouping)
        err |= std::ios_base::failbit;
}

} // namespace impl
} // namespace util
} // namespace locale
} // namespace halyx

#endif
