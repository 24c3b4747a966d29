#include "backend_icu/num_parse.hpp"

#include "backend_icu/stream_date_format.hpp"
#include "formatting/store_amount.hpp"
#include "formatting/stream_info.hpp"

#include <halyx/locale/encoding_errors.hpp>
#include <halyx/locale/formatting.hpp>

#include <unicode/fmtable.h>
#include <unicode/parsepos.h>

#include <cmath>
#include <type_traits>

namespace halyx {
namespace locale {
namespace impl_icu {
namespace {

/// The blanks that separate words on a stream; the non-breaking spaces ICU
/// writes inside numbers and dates are not among them.
bool is_blank(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template<typename CharType>
char32_t code_of(CharType c)
{
    return static_cast<char32_t>(static_cast<std::make_unsigned_t<CharType>>(c));
}

/// Whether a number of the set can go on with `c`. Narrow text is decided
/// per byte: an ASCII byte by the set, any other byte by whether the set has
/// characters beyond ASCII at all (the bytes of one character stay together).
template<typename CharType>
bool continues_number(const icu::UnicodeSet& chars, bool has_non_ascii, CharType c)
{
    const char32_t code = code_of(c);
    if (sizeof(CharType) == 1 && code >= 0x80)
        return has_non_ascii;
    return code <= 0x10FFFF && chars.contains(static_cast<UChar32>(code));
}

bool has_non_ascii(const icu::UnicodeSet& chars)
{
    return !chars.containsNone(0x80, 0x10FFFF);
}

/// `text` in Unicode; false when it is not valid in the locale's encoding.
template<typename CharType>
bool to_unicode(const icu_codec& codec, const std::basic_string<CharType>& text, icu::UnicodeString& out)
{
    try {
        out = codec.to_unicode(text.data(), text.data() + text.size(), conv::stop_on_invalid);
        return true;
    } catch (const conv::conversion_error&) {
        return false;
    }
}

number_style number_style_of(const ios_info& info)
{
    if (info.display_flags() == display_percent)
        return number_style::percent;
    if (info.display_flags() != display_currency)
        return number_style::decimal;
    const std::uint64_t style = info.currency_flags();
    const bool intl = style != currency_style_default && style != currency_style_national;
    return intl ? number_style::currency_iso : number_style::currency;
}

} // namespace

template<typename CharType>
num_parse<CharType>::num_parse(std::shared_ptr<const formatters> f, icu_locale data,
                               std::size_t refs)
    : base(refs), formatters_(std::move(f)), data_(std::move(data))
{
}

#define HALYX_ICU_NUM_PARSE_GET(type)                                                                      \
    template<typename CharType>                                                                            \
    auto num_parse<CharType>::do_get(iter_type in, iter_type end, std::ios_base& ios,                      \
                                     std::ios_base::iostate& err, type& val) const -> iter_type            \
    {                                                                                                      \
        return get_value(in, end, ios, err, val);                                                          \
    }

HALYX_ICU_NUM_PARSE_GET(long)
HALYX_ICU_NUM_PARSE_GET(long long)
HALYX_ICU_NUM_PARSE_GET(unsigned short)
HALYX_ICU_NUM_PARSE_GET(unsigned int)
HALYX_ICU_NUM_PARSE_GET(unsigned long)
HALYX_ICU_NUM_PARSE_GET(unsigned long long)
HALYX_ICU_NUM_PARSE_GET(float)
HALYX_ICU_NUM_PARSE_GET(double)
HALYX_ICU_NUM_PARSE_GET(long double)

#undef HALYX_ICU_NUM_PARSE_GET

template<typename CharType>
template<typename ValueType>
auto num_parse<CharType>::get_value(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                                    ValueType& val) const -> iter_type
{
    const ios_info& info = locale::impl::stream_info(ios);
    const std::uint64_t display = info.display_flags();
    const bool timed = display == display_date || display == display_time || display == display_date_time ||
                       display == display_pattern;
    const bool numeric = display == display_number || display == display_currency || display == display_percent;
    const std::ios_base::fmtflags basefield = ios.flags() & std::ios_base::basefield;
    if ((!timed && !numeric) ||
        (display == display_number && (basefield == std::ios_base::hex || basefield == std::ios_base::oct)))
        return base::do_get(in, end, ios, err, val);

    err = std::ios_base::goodbit;
    std::basic_string<CharType> text;
    if (numeric) {
        const icu::UnicodeSet& chars = formatters_->number_chars(number_style_of(info));
        const bool wide_chars = has_non_ascii(chars);
        for (; in != end && continues_number(chars, wide_chars, *in); ++in)
            text += *in;
    } else {
        // As many words as the locale writes for one value; the blanks after
        // the last one stay on the stream.
        const std::size_t words = words_per_time(ios);
        std::size_t seen = 0;
        bool in_word = false;
        for (; in != end; ++in) {
            const bool blank = is_blank(code_of(*in));
            if (blank && in_word && seen == words)
                break;
            if (!blank && !in_word)
                ++seen;
            in_word = !blank;
            text += *in;
        }
    }
    if (in == end)
        err |= std::ios_base::eofbit;

    long double value = 0;
    const bool parsed = timed ? parse_time(ios, text, value) : parse_number(number_style_of(info), text, value);
    if (!parsed || !util::impl::store_amount(value, val))
        err |= std::ios_base::failbit;
    return in;
}

template<typename CharType>
bool num_parse<CharType>::parse_number(number_style style, const std::basic_string<CharType>& text,
                                       long double& value) const
{
    icu::UnicodeString u;
    if (text.empty() || !to_unicode(data_.codec(), text, u))
        return false;
    auto parser = formatters_->parser(style).borrow();
    icu::Formattable result;
    icu::ParsePosition pos(0);
    parser->parse(u, result, pos);
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != u.length())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Formattable::Type type = result.getType();
    // Whole numbers keep all 64 bits; a double would round them.
    if (type == icu::Formattable::kLong || type == icu::Formattable::kInt64)
        value = static_cast<long double>(result.getInt64(status));
    else
        value = result.getDouble(status);
    return U_SUCCESS(status);
}

template<typename CharType>
bool num_parse<CharType>::parse_time(std::ios_base& ios, const std::basic_string<CharType>& text,
                                     long double& value) const
{
    icu::UnicodeString u;
    if (text.empty() || !to_unicode(data_.codec(), text, u))
        return false;
    stream_date_format f
        = stream_date_format::of<CharType>(*formatters_, data_.codec(), locale::impl::stream_info(ios), true);
    if (!f.pattern.parsable)
        return false; // conversions ICU cannot read back
    icu::ParsePosition pos(0);
    const UDate date = f.slot->format->parse(u, pos);
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != u.length())
        return false;
    value = std::floor(date / 1000.0);
    return true;
}

template<typename CharType>
std::size_t num_parse<CharType>::words_per_time(std::ios_base& ios) const
{
    // Counted on the locale's own text for a date of two-digit day, month
    // and hour, in the stream's zone (whose name may be several words).
    stream_date_format f
        = stream_date_format::of<CharType>(*formatters_, data_.codec(), locale::impl::stream_info(ios), true);
    icu::UnicodeString sample;
    f.slot->format->format(1797780645000.0, sample);
    std::size_t words = 0;
    bool in_word = false;
    for (int32_t i = 0; i < sample.length(); ++i) {
        const bool blank = is_blank(sample.charAt(i));
        if (!blank && !in_word)
            ++words;
        in_word = !blank;
    }
    return words;
}

template class num_parse<char>;
template class num_parse<wchar_t>;

} // namespace impl_icu
} // namespace locale
} // namespace halyx
