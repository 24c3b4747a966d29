#include "formatting/formatting_facets.hpp"

#include "formatting/money_reader.hpp"
#include "formatting/number_text.hpp"
#include "formatting/scratch_ios.hpp"
#include "formatting/standard_facets.hpp"
#include "formatting/store_amount.hpp"
#include "formatting/stream_info.hpp"

namespace halyx {
namespace locale {
namespace util {
namespace {

/// Whether a value of this type is read in decimal with these flags: the
/// form whose grouping and decimal point the locale's texts describe.
template<typename ValueType>
bool decimal_form(std::ios_base::fmtflags flags)
{
    return std::is_floating_point<ValueType>::value || (flags & std::ios_base::basefield) == std::ios_base::dec;
}

/// A locale number read with the locale's whole texts: its classic
/// spelling is handed to the standard reader, which converts it as it
/// converts any number (range errors included). Text that cannot be such a
/// number fails without storing anything.
template<typename ValueType>
std::istreambuf_iterator<char> get_with_texts(std::istreambuf_iterator<char> in, std::istreambuf_iterator<char> end,
                                              std::ios_base& ios, std::ios_base::iostate& err, ValueType& val,
                                              const impl::number_texts& texts)
{
    std::string classic;
    const bool ok = impl::read_localized_number(in, end, texts, std::is_floating_point<ValueType>::value, classic);
    if (in == end)
        err |= std::ios_base::eofbit;
    if (!ok) {
        err |= std::ios_base::failbit;
        return in;
    }
    impl::char_span_buf span(classic.data(), classic.data() + classic.size());
    std::ios_base::iostate classic_err = std::ios_base::goodbit;
    impl::scratch_lease<char> scratch;
    impl::standard_num_get<char>().get(std::istreambuf_iterator<char>(&span), std::istreambuf_iterator<char>(),
                                       scratch.classic_like(ios), classic_err, val);
    // The classic text is whole: the number must take all of it.
    if ((classic_err & std::ios_base::failbit) || span.in_avail() > 0)
        err |= std::ios_base::failbit;
    return in;
}

} // namespace

template<typename CharType>
base_num_parse<CharType>::base_num_parse(std::size_t refs) : std::num_get<CharType>(refs)
{
}

template<typename CharType>
base_num_parse<CharType>::base_num_parse(bool multibyte_punctuation, std::size_t refs)
    : std::num_get<CharType>(refs), multibyte_punctuation_(multibyte_punctuation)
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
    if constexpr (std::is_same<CharType, char>::value)
        if (multibyte_punctuation_ && decimal_form<ValueType>(ios.flags()))
            if (const impl::number_texts* texts = impl::stream_number_texts<char>(ios.getloc()))
                return get_with_texts(in, end, ios, err, val, *texts);
    return std_get.get(in, end, ios, err, val);
}

template<typename CharType>
template<bool intl>
auto base_num_parse<CharType>::parse_currency(iter_type in, iter_type end, std::ios_base& ios,
                                              std::ios_base::iostate& err, long double& amount) const -> iter_type
{
    // Read with the same texts the locale's currency output writes: whole
    // separators, exact fraction digits, the symbol optional. std::money_get
    // would take "1234.50" in de_DE as 123450 groupless units, or stop at a
    // separator of more than one byte and report success.
    impl::money_texts<CharType> storage;
    const impl::money_texts<CharType>& texts =
        impl::stream_money_texts<CharType, intl>(locale::impl::stream_locale(ios), storage);
    long double value = 0;
    const bool ok = impl::read_money(in, end, texts, value);
    if (in == end)
        err |= std::ios_base::eofbit;
    if (!ok)
        err |= std::ios_base::failbit;
    else
        amount = value;
    return in;
}

template class base_num_parse<char>;
template class base_num_parse<wchar_t>;

} // namespace util
} // namespace locale
} // namespace halyx
