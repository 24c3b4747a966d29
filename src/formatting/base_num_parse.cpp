#include <halyx/locale/formatting_facets.hpp>

#include "formatting/scratch_ios.hpp"
#include "formatting/standard_facets.hpp"
#include "formatting/store_amount.hpp"
#include "formatting/stream_info.hpp"

namespace halyx {
namespace locale {
namespace util {

template<typename CharType>
base_num_parse<CharType>::base_num_parse(std::size_t refs) : std::num_get<CharType>(refs)
{
}

template<typename CharType>
base_num_parse<CharType>::~base_num_parse() = default;

#define HALYX_BASE_NUM_PARSE_GET(type)                                                                     \
    template<typename CharType>                                                                            \
    auto base_num_parse<CharType>::do_get(iter_type in, iter_type end, std::ios_base& ios,                 \
                                          std::ios_base::iostate& err, type& val) const -> iter_type       \
    {                                                                                                      \
        return do_real_get(in, end, ios, err, val);                                                        \
    }

HALYX_BASE_NUM_PARSE_GET(long)
HALYX_BASE_NUM_PARSE_GET(long long)
HALYX_BASE_NUM_PARSE_GET(unsigned short)
HALYX_BASE_NUM_PARSE_GET(unsigned int)
HALYX_BASE_NUM_PARSE_GET(unsigned long)
HALYX_BASE_NUM_PARSE_GET(unsigned long long)
HALYX_BASE_NUM_PARSE_GET(float)
HALYX_BASE_NUM_PARSE_GET(double)
HALYX_BASE_NUM_PARSE_GET(long double)

#undef HALYX_BASE_NUM_PARSE_GET

template<typename CharType>
template<typename ValueType>
auto base_num_parse<CharType>::do_real_get(iter_type in, iter_type end, std::ios_base& ios,
                                           std::ios_base::iostate& err, ValueType& val) const -> iter_type
{
    const std::num_get<CharType>& std_get = impl::standard_num_get<CharType>();
    const ios_info& info = locale::impl::stream_info(ios);
    const std::uint64_t display = info.display_flags();
    if (display == display_currency) {
        const std::uint64_t style = info.currency_flags();
        const bool intl = style != currency_style_default && style != currency_style_national;
        long double amount = 0;
        in = intl ? parse_currency<true>(in, end, ios, err, amount) : parse_currency<false>(in, end, ios, err, amount);
        if (!(err & std::ios_base::failbit) && !impl::store_amount(amount, val))
            err |= std::ios_base::failbit;
        return in;
    }
    if (display == display_classic) {
        impl::scratch_lease<CharType> scratch;
        return std_get.get(in, end, scratch.classic_like(ios), err, val);
    }
    return std_get.get(in, end, ios, err, val);
}

template<typename CharType>
template<bool intl>
auto base_num_parse<CharType>::parse_currency(iter_type in, iter_type end, std::ios_base& ios,
                                              std::ios_base::iostate& err, long double& amount) const -> iter_type
{
    const std::locale loc = ios.getloc();
    const int digits = std::use_facet<std::moneypunct<CharType, intl>>(loc).frac_digits();
    long double raw = 0;
    in = std::use_facet<std::money_get<CharType>>(loc).get(in, end, intl, ios, err, raw);
    if (err & std::ios_base::failbit)
        return in;
    for (int i = 0; i < digits; ++i)
        raw /= 10;
    amount = raw;
    return in;
}

template class base_num_parse<char>;
template class base_num_parse<wchar_t>;

} // namespace util
} // namespace locale
} // namespace halyx
