/*
 * Reads numbers from a stream in the form its display flags select. The generated do_get overloads
 * all forward to do_real_get, which either lets the standard num_get do the whole job or has
 * do_read_number or do_read_currency fill a parsed_number with classic text and a status. That
 * record, the error bits and the destination then go to store_parsed, so the two readers need not
 * know the value's type. The separators come from the stream's locale at each call.
 */
#include "formatting/formatting_facets.hpp"

#include "formatting/money_reader.hpp"
#include "formatting/number_text.hpp"
#include "formatting/scratch_ios.hpp"
#include "formatting/standard_facets.hpp"
#include "formatting/store_parsed.hpp"
#include "formatting/stream_info.hpp"

namespace halyx {
namespace locale {
namespace util {
namespace {

/// Whether an integer is read in decimal with these flags: the form whose
/// grouping the locale's texts describe.
bool decimal_integers(std::ios_base::fmtflags flags)
{
    // Strict on purpose for callers: a stream with no base flag set is not decimal here, since
    // num_get then picks the base from the prefix and takes 0x1F as 31.
    return (flags & std::ios_base::basefield) == std::ios_base::dec;
}

parsed_number::status_type status_of(impl::read_status s)
{
    switch (s) {
    case impl::read_status::ok: return parsed_number::ok;
    case impl::read_status::bad_grouping: return parsed_number::bad_grouping;
    case impl::read_status::invalid: break;
    }
    // Reached by invalid and by a value outside the enumerators, so an unexpected status cannot
    // pass as a success.
    return parsed_number::invalid;
}

} // namespace

template<typename CharType>
base_num_parse<CharType>::base_num_parse(std::size_t refs) : std::num_get<CharType>(refs)
{
}

// The flag has an effect for char alone: do_read_number tests it inside an if constexpr that drops
// out for wchar_t.
template<typename CharType>
base_num_parse<CharType>::base_num_parse(bool multibyte_punctuation, std::size_t refs)
    : std::num_get<CharType>(refs), multibyte_punctuation_(multibyte_punctuation)
{
}

template<typename CharType>
base_num_parse<CharType>::~base_num_parse() = default;

// One override per type is needed because a member template cannot override a virtual function.
#define HALYX_BASE_NUM_PARSE_GET(type)                                                                     \
    template<typename CharType>                                                                            \
    auto base_num_parse<CharType>::do_get(iter_type in, iter_type end, std::ios_base& ios,                 \
                                          std::ios_base::iostate& err, type& val) const -> iter_type       \
    {                                                                                                      \
        return do_real_get(in, end, ios, err, val);                                                        \
    }

// No short or int in the list: num_get has no such overloads, and operator>> reads those two as
// long and checks the range itself.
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
    const ios_info& info = locale::impl::stream_info(ios);
    const std::uint64_t display = info.display_flags();
    constexpr bool real = std::is_floating_point<ValueType>::value;
    // The scratch stream stands in for ios, so the separators of the stream's own locale do not
    // count: "1,234" gives 1 and stops at the comma.
    if (display == display_classic) {
        impl::scratch_lease<CharType> scratch;
        return impl::standard_num_get<CharType>().get(in, end, scratch.classic_like(ios), err, val);
    }
    // Octal, hexadecimal and prefix-detected integers go to the standard facet with ios itself.
    // Currency is exempt, as an amount is read in decimal whatever the base flags say.
    if (display != display_currency && !real && !decimal_integers(ios.flags()))
        return impl::standard_num_get<CharType>().get(in, end, ios, err, val);
    parsed_number parsed;
    if (display == display_currency) {
        const std::uint64_t style = info.currency_flags();
        // The same test as in do_real_put, so that input expects the currency form that output
        // writes.
        const bool intl = style != currency_style_default && style != currency_style_national;
        in = do_read_currency(intl, in, end, ios, err, parsed);
    } else {
        in = do_read_number(display, in, end, ios, err, real, parsed);
    }
    impl::store_parsed(parsed, err, val);
    return in;
}

// The display value is ignored, so a stream set to show dates or times reads a plain number here.
template<typename CharType>
auto base_num_parse<CharType>::do_read_number(std::uint64_t, iter_type in, iter_type end, std::ios_base& ios,
                                              std::ios_base::iostate& err, bool real,
                                              parsed_number& result) const -> iter_type
{
    impl::read_status status = impl::read_status::invalid;
    const std::locale& loc = locale::impl::stream_locale(ios);
    const impl::number_texts* whole = nullptr;
    if constexpr (std::is_same<CharType, char>::value)
        if (multibyte_punctuation_)
            whole = impl::stream_number_texts<char>(loc);
    // Null for wchar_t, without the multibyte flag, or when the lookup yields no texts; the
    // numpunct's single characters then serve instead.
    if (whole != nullptr) {
        status = impl::read_localized_number(in, end, *whole, real, result.classic);
    } else {
        const impl::basic_number_texts<CharType> texts =
            impl::single_char_texts(std::use_facet<std::numpunct<CharType>>(loc));
        status = impl::read_localized_number(in, end, texts, real, result.classic);
    }
    // Independent of the status, as in num_get: "42" at the very end of the input succeeds and
    // still sets eofbit.
    if (in == end)
        err |= std::ios_base::eofbit;
    result.status = status_of(status);
    return in;
}

template<typename CharType>
auto base_num_parse<CharType>::do_read_currency(bool intl, iter_type in, iter_type end, std::ios_base& ios,
                                                std::ios_base::iostate& err, parsed_number& result) const
    -> iter_type
{
    // Read with the same texts the locale's currency output writes: whole
    // separators, exact fraction digits, the symbol optional. std::money_get
    // would take "1234.50" in de_DE as 123450 groupless units, or stop at a
    // separator of more than one byte and report success.
    impl::money_texts<CharType> storage;
    const std::locale& loc = locale::impl::stream_locale(ios);
    // The run-time choice becomes a template argument here. The storage is declared outside the
    // call so that it outlives the reference, which may point into it.
    const impl::money_texts<CharType>& texts = intl ? impl::stream_money_texts<CharType, true>(loc, storage)
                                                    : impl::stream_money_texts<CharType, false>(loc, storage);
    const impl::read_status status = impl::read_money(in, end, texts, result.classic);
    if (in == end)
        err |= std::ios_base::eofbit;
    result.status = status_of(status);
    return in;
}

// The member templates are defined in this source file, so other sources can link only against the
// character types instantiated here.
template class base_num_parse<char>;
template class base_num_parse<wchar_t>;

} // namespace util
} // namespace locale
} // namespace halyx
