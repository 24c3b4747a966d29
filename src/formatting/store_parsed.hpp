#ifndef HALYX_LOCALE_SRC_FORMATTING_STORE_PARSED_HPP
#define HALYX_LOCALE_SRC_FORMATTING_STORE_PARSED_HPP

#include "formatting/formatting_facets.hpp"

#include "formatting/scratch_ios.hpp"
#include "formatting/standard_facets.hpp"

#include <cmath>
#include <ios>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>

namespace halyx {
namespace locale {
namespace util {
namespace impl {

/// Converts a classic number text with the standard reader, which stores
/// what std::num_get stores (the type's limit on overflow). False when the
/// reader fails or leaves part of the text.
template<typename ValueType>
bool convert_classic(const std::string& text, ValueType& val)
{
    char_span_buf span(text.data(), text.data() + text.size());
    std::ios_base::iostate err = std::ios_base::goodbit;
    scratch_lease<char> scratch;
    std::basic_ios<char>& classic = scratch.classic_with(std::ios_base::dec);
    standard_num_get<char>().get(std::istreambuf_iterator<char>(&span), std::istreambuf_iterator<char>(), classic, err,
                                 val);
    return !(err & std::ios_base::failbit) && span.in_avail() == 0;
}

/// An integer from a text with an exponent (a reader's floating result):
/// truncated toward zero, the type's limit when out of range.
template<typename ValueType>
bool convert_scaled_integer(const std::string& text, ValueType& val)
{
    using limits = std::numeric_limits<ValueType>;
    long double amount = 0;
    if (!convert_classic(text, amount) || std::isnan(amount)) {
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
        const std::size_t cut = p.classic.find_first_of(".eE");
        if (cut == std::string::npos)
            ok = convert_classic(p.classic, val);
        else if (p.classic.find_first_of("eE") == std::string::npos)
            ok = convert_classic(p.classic.substr(0, cut), val);
        else
            ok = convert_scaled_integer(p.classic, val);
    } else {
        ok = convert_classic(p.classic, val);
    }
    if (!ok || p.status == parsed_number::bad_grouping)
        err |= std::ios_base::failbit;
}

} // namespace impl
} // namespace util
} // namespace locale
} // namespace halyx

#endif
