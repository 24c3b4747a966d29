#include "backend_icu/num_format.hpp"

#include "backend_icu/icu_error.hpp"
#include "backend_icu/stream_date_format.hpp"
#include "backend_icu/udate_range.hpp"
#include "formatting/padded_output.hpp"
#include "formatting/stream_info.hpp"

#include <halyx/locale/formatting.hpp>

#include <unicode/fmtable.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <type_traits>

namespace halyx {
namespace locale {
namespace impl_icu {
namespace {

namespace num = icu::number;

template<typename CharType>
void set_failbit(std::ios_base& ios)
{
    ios.width(0);
    if (auto* s = dynamic_cast<std::basic_ios<CharType>*>(&ios))
        s->setstate(std::ios_base::failbit);
}

/// Unsigned values beyond int64 go to ICU as decimal text.
template<typename ValueType>
bool fits_int64(ValueType v)
{
    if constexpr (std::is_unsigned<ValueType>::value)
        return v <= static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
    return true;
}

template<typename ValueType>
std::string decimal_text(ValueType v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v));
    return buf;
}

template<typename ValueType>
num::FormattedNumber format_with(const num::LocalizedNumberFormatter& f, ValueType v)
{
    UErrorCode status = U_ZERO_ERROR;
    num::FormattedNumber result;
    if constexpr (std::is_floating_point<ValueType>::value) {
        result = f.formatDouble(static_cast<double>(v), status);
    } else if (fits_int64(v)) {
        result = f.formatInt(static_cast<std::int64_t>(v), status);
    } else {
        const std::string digits = decimal_text(v);
        result = f.formatDecimal(digits.c_str(), status);
    }
    check_icu(status, "icu number format");
    return result;
}

/// The text of a formatted number, aliasing its buffer (valid while it lives).
icu::UnicodeString text_of(const num::FormattedNumber& n)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text = n.toTempString(status);
    check_icu(status, "icu number format");
    return text;
}

/// UTF-16 as UTF-8 bytes or UTF-32 units, straight to the stream.
template<typename CharType>
std::ostreambuf_iterator<CharType> put_unicode(std::ostreambuf_iterator<CharType> out, const icu::UnicodeString& text)
{
    const UChar* s = text.getBuffer();
    const int32_t n = text.length();
    for (int32_t i = 0; i < n;) {
        UChar32 c = 0;
        U16_NEXT(s, i, n, c);
        if (U_IS_SURROGATE(c))
            continue; // ICU writes none unpaired; nothing to show for one
        if constexpr (sizeof(CharType) >= 4) {
            *out++ = static_cast<CharType>(c);
        } else {
            char buf[U8_MAX_LENGTH];
            int32_t len = 0;
            U8_APPEND_UNSAFE(buf, len, c);
            for (int32_t k = 0; k < len; ++k)
                *out++ = buf[k];
        }
    }
    return out;
}

template<typename ValueType>
icu::UnicodeString format_with(const icu::NumberFormat& f, ValueType v)
{
    icu::UnicodeString text;
    if constexpr (std::is_floating_point<ValueType>::value) {
        f.format(static_cast<double>(v), text);
    } else if (fits_int64(v)) {
        f.format(static_cast<std::int64_t>(v), text);
    } else {
        UErrorCode status = U_ZERO_ERROR;
        const std::string digits = decimal_text(v);
        const icu::Formattable number(digits.c_str(), status);
        icu::FieldPosition pos;
        f.format(number, text, pos, status);
        check_icu(status, "icu number format");
    }
    return text;
}

/// The stream's flags as changes to a number format; none is the common case.
number_variant variant_of(const std::ios_base& ios)
{
    number_variant v;
    const std::ios_base::fmtflags field = ios.flags() & std::ios_base::floatfield;
    if (field == std::ios_base::fixed)
        v.notation = number_variant::fixed;
    else if (field == std::ios_base::scientific)
        v.notation = number_variant::scientific;
    if (v.notation != number_variant::plain) {
        const std::streamsize p = ios.precision();
        v.precision = p < 0 ? 6 : p > 999 ? 999 : static_cast<int>(p);
    }
    v.show_plus = (ios.flags() & std::ios_base::showpos) != 0;
    return v;
}

bool is_plain(const number_variant& v)
{
    return v.notation == number_variant::plain && !v.show_plus;
}

} // namespace

template<typename CharType>
num_format<CharType>::num_format(std::shared_ptr<const formatters> f, icu_locale data,
                                 std::size_t refs)
    : base(refs), formatters_(std::move(f)), data_(std::move(data))
{
}

template<typename CharType>
auto num_format<CharType>::do_put(iter_type out, std::ios_base& ios, CharType fill, long val) const -> iter_type
{
    return put_value(out, ios, fill, val);
}

template<typename CharType>
auto num_format<CharType>::do_put(iter_type out, std::ios_base& ios, CharType fill, unsigned long val) const
    -> iter_type
{
    return put_value(out, ios, fill, val);
}

template<typename CharType>
auto num_format<CharType>::do_put(iter_type out, std::ios_base& ios, CharType fill, long long val) const
    -> iter_type
{
    return put_value(out, ios, fill, val);
}

template<typename CharType>
auto num_format<CharType>::do_put(iter_type out, std::ios_base& ios, CharType fill, unsigned long long val) const
    -> iter_type
{
    return put_value(out, ios, fill, val);
}

template<typename CharType>
auto num_format<CharType>::do_put(iter_type out, std::ios_base& ios, CharType fill, double val) const -> iter_type
{
    return put_value(out, ios, fill, val);
}

template<typename CharType>
auto num_format<CharType>::do_put(iter_type out, std::ios_base& ios, CharType fill, long double val) const
    -> iter_type
{
    return put_value(out, ios, fill, val);
}

template<typename CharType>
template<typename ValueType>
auto num_format<CharType>::put_value(iter_type out, std::ios_base& ios, CharType fill, ValueType val) const
    -> iter_type
{
    const ios_info& info = locale::impl::stream_info(ios);
    switch (info.display_flags()) {
    case display_number:
    case display_percent: {
        if constexpr (std::is_integral<ValueType>::value) {
            const std::ios_base::fmtflags basefield = ios.flags() & std::ios_base::basefield;
            if (basefield == std::ios_base::hex || basefield == std::ios_base::oct)
                return base::do_put(out, ios, fill, val);
        }
        const number_style style =
            info.display_flags() == display_percent ? number_style::percent : number_style::decimal;
        const number_variant v = variant_of(ios);
        if (is_plain(v))
            return write(out, ios, fill, text_of(format_with(formatters_->number(style), val)));
        const auto f = formatters_->number(style, v);
        return write(out, ios, fill, text_of(format_with(*f, val)));
    }
    case display_currency: {
        const std::uint64_t style = info.currency_flags();
        const bool intl = style != currency_style_default && style != currency_style_national;
        return do_format_currency(intl, out, ios, fill, static_cast<long double>(val));
    }
    case display_spellout:
    case display_ordinal: {
        const rule_style style =
            info.display_flags() == display_spellout ? rule_style::spellout : rule_style::ordinal;
        auto f = formatters_->rules(style).borrow();
        return write(out, ios, fill, format_with(*f, val));
    }
    case display_date:
    case display_time:
    case display_date_time:
    case display_pattern: return put_time(out, ios, fill, val);
    default: return base::do_put(out, ios, fill, val);
    }
}

template<typename CharType>
auto num_format<CharType>::do_format_currency(bool intl, iter_type out, std::ios_base& ios, CharType fill,
                                              long double val) const -> iter_type
{
    const number_style style = intl ? number_style::currency_iso : number_style::currency;
    return write(out, ios, fill, text_of(format_with(formatters_->number(style), static_cast<double>(val))));
}

template<typename CharType>
template<typename ValueType>
auto num_format<CharType>::put_time(iter_type out, std::ios_base& ios, CharType fill, ValueType val) const
    -> iter_type
{
    const ios_info& info = locale::impl::stream_info(ios);
    const double udate = static_cast<double>(val) * 1000.0;
    if (!in_udate_range(udate)) {
        set_failbit<CharType>(ios);
        return out;
    }
    const stream_date_format f = stream_date_format::of<CharType>(*formatters_, data_.codec(), info);
    icu::UnicodeString text;
    if (!f.write(udate, text)) {
        set_failbit<CharType>(ios);
        return out;
    }
    return write(out, ios, fill, text);
}

template<typename CharType>
auto num_format<CharType>::write(iter_type out, std::ios_base& ios, CharType fill,
                                 const icu::UnicodeString& text) const -> iter_type
{
    if (ios.width() <= 0 && (sizeof(CharType) >= 4 || data_.is_utf8())) {
        ios.width(0);
        return put_unicode(out, text);
    }
    const std::basic_string<CharType> s = data_.codec().template from_unicode<CharType>(text, conv::skip_invalid);
    return util::impl::write_padded(out, ios, fill, s.data(), s.data() + s.size());
}

template class num_format<char>;
template class num_format<wchar_t>;

} // namespace impl_icu
} // namespace locale
} // namespace halyx
