#ifndef HALYX_LOCALE_SRC_FORMATTING_STORE_AMOUNT_HPP
#define HALYX_LOCALE_SRC_FORMATTING_STORE_AMOUNT_HPP

#include <cmath>
#include <limits>
#include <type_traits>

namespace halyx {
namespace locale {
namespace util {
namespace impl {

/// Stores `amount` truncated toward zero into `val` when the result fits;
/// false (and `val` untouched) when it does not, where a plain conversion
/// would be undefined.
template<typename ValueType>
bool store_amount(long double amount, ValueType& val)
{
    using limits = std::numeric_limits<ValueType>;
    if constexpr (std::is_floating_point<ValueType>::value) {
        if (std::isnan(amount) || (std::isfinite(amount) && std::fabs(amount) > limits::max()))
            return false;
    } else {
        // 2^digits is exact in long double; [low, high) is the truncated range.
        const long double high = std::ldexp(1.0L, limits::digits);
        const long double low = limits::is_signed ? -high : 0.0L;
        const long double whole = std::trunc(amount);
        if (!(whole >= low && whole < high))
            return false;
    }
    val = static_cast<ValueType>(amount);
    return true;
}

} // namespace impl
} // namespace util
} // namespace locale
} // namespace halyx

#endif
