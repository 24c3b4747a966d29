/*
 * Formats numbers, amounts and dates for output streams through ICU. Each do_format_ method turns
 * the stream's flags into an ICU formatter, produces UTF-16 text inside a callback given to
 * shown(), and passes the text to write(). shown() may run that callback a second time with
 * ASCII-digit formatters when the encoding lacks the locale's digits. write() then converts and
 * pads the text. Hexadecimal and octal integers leave this path for the base class.
 */
#include "backend_icu/num_format.hpp"

#include "backend_icu/code_set_form.hpp"
#include "backend_icu/icu_error.hpp"
#include "backend_icu/stream_date_format.hpp"
#include "backend_icu/udate_range.hpp"
#include "formatting/padded_output.hpp"
#include "formatting/real_text.hpp"
#include "formatting/stream_info.hpp"

#include <halyx/locale/formatting.hpp>

#include <unicode/fmtable.h>
#include <unicode/uchar.h>
#include <unicode/formattedvalue.h>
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

/// Unsigned values beyond int64 go to ICU as decimal text.
std::string decimal_text(unsigned long long v)
{
    // Room enough for the 20 digits of 18446744073709551615, the largest 64-bit value, and the
    // terminating null.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llu", v);
    return buf;
}

// Picks the ICU call by the kind of the value, so integers are not rounded by a trip through
// double.
num::FormattedNumber format_with(const num::LocalizedNumberFormatter& f, const util::number_value& v)
{
    UErrorCode status = U_ZERO_ERROR;
    num::FormattedNumber result;
    if (v.kind == util::number_value::signed_integer) {
        result = f.formatInt(static_cast<std::int64_t>(v.i), status);
    } else if (v.kind == util::number_value::unsigned_integer) {
        // 9223372036854775807 still fits formatInt. One more would turn negative in the cast, so
        // larger values take the decimal text route.
        if (v.u <= static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max())) {
            result = f.formatInt(static_cast<std::int64_t>(v.u), status);
        } else {
            const std::string digits = decimal_text(v.u);
            result = f.formatDecimal(digits.c_str(), status);
        }
    } else {
        result = f.formatDouble(static_cast<double>(v.f), status);
    }
    check_icu(status, "icu number format");
    return result;
}

/// The text of a formatted number, aliasing its buffer (valid while it lives).
icu::UnicodeString text_of(const num::FormattedNumber& n)
{
    // The result borrows the characters of `n`, so it must not be used once `n` is destroyed or
    // assigned anew.
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text = n.toTempString(status);
    check_icu(status, "icu number format");
    return text;
}

/// The text of a formatted number as characters of its own, for text that
/// outlives the number: moving an alias would keep pointing into it.
icu::UnicodeString copied_text_of(const num::FormattedNumber& n)
{
    const icu::UnicodeString alias = text_of(n);
    return icu::UnicodeString(alias); // copying an alias copies its characters
}

/// Whether the encoding holds the currency symbol of a formatted amount.
bool holds_currency(const icu_codec& codec, const num::FormattedNumber& n)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::ConstrainedFieldPosition pos;
    pos.constrainField(UFIELD_CATEGORY_NUMBER, UNUM_CURRENCY_FIELD);
    // With no currency field in the text, or an error while looking for one, the answer is true,
    // and the caller keeps the amount as formatted.
    if (!n.nextPosition(pos, status) || U_FAILURE(status))
        return true;
    const icu::UnicodeString text = text_of(n);
    // The field's limits are UTF-16 offsets into the same text. The substring is an alias as well,
    // which is enough for a check made while `n` exists.
    return codec.holds(text.tempSubStringBetween(pos.getStart(), pos.getLimit()));
}

/// UTF-16 as UTF-8 bytes or UTF-32 units, straight to the stream.
template<typename CharType>
std::ostreambuf_iterator<CharType> put_unicode(std::ostreambuf_iterator<CharType> out, const icu::UnicodeString& text)
{
    const UChar* s = text.getBuffer();
    const int32_t n = text.length();
    // U16_NEXT moves `i` past one code point, a surrogate pair counting as one step, so the loop
    // has no increment of its own.
    for (int32_t i = 0; i < n;) {
        UChar32 c = 0;
        U16_NEXT(s, i, n, c);
        if (U_IS_SURROGATE(c))
            continue; // ICU writes none unpaired; nothing to show for one
        if constexpr (sizeof(CharType) >= 4) {
            *out++ = static_cast<CharType>(c);
        } else {
            // One code point takes at most U8_MAX_LENGTH bytes; U+20AC, for example, is written as
            // E2 82 AC.
            char buf[U8_MAX_LENGTH];
            int32_t len = 0;
            U8_APPEND_UNSAFE(buf, len, c);
            for (int32_t k = 0; k < len; ++k)
                *out++ = buf[k];
        }
    }
    return out;
}

// The same choice by kind for the older NumberFormat interface, which the spellout and ordinal
// rules use. An unsigned value beyond int64 travels as a Formattable made from its decimal text.
icu::UnicodeString format_with(const icu::NumberFormat& f, const util::number_value& v)
{
    icu::UnicodeString text;
    if (v.kind == util::number_value::signed_integer) {
        f.format(static_cast<std::int64_t>(v.i), text);
    } else if (v.kind == util::number_value::unsigned_integer &&
               v.u <= static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max())) {
        f.format(static_cast<std::int64_t>(v.u), text);
    } else if (v.kind == util::number_value::unsigned_integer) {
        UErrorCode status = U_ZERO_ERROR;
        const std::string digits = decimal_text(v.u);
        const icu::Formattable number(digits.c_str(), status);
        icu::FieldPosition pos;
        f.format(number, text, pos, status);
        check_icu(status, "icu number format");
    } else {
        f.format(static_cast<double>(v.f), text);
    }
    return text;
}

/// The stream's flags as changes to a number format; none is the common case.
/// `real_number`: a real in number mode, whose default notation takes the
/// stream's precision as significant digits (but at precision 6, ICU's
/// three fraction digits).
number_variant variant_of(const std::ios_base& ios, bool real_number)
{
    number_variant v;
    const std::ios_base::fmtflags field = ios.flags() & std::ios_base::floatfield;
    const std::streamsize p = ios.precision();
    // std::hexfloat sets both floatfield bits, matches none of these cases and so keeps the plain
    // notation.
    if (field == std::ios_base::fixed)
        v.notation = number_variant::fixed;
    else if (field == std::ios_base::scientific)
        v.notation = number_variant::scientific;
    else if (field == std::ios_base::fmtflags(0) && real_number && p != util::impl::default_real_precision)
        v.notation = number_variant::significant;
    // Significant digits start at 1, so a precision of 0 shows one digit. Fixed and scientific
    // accept 0, and a negative precision becomes 6, as in printf. Both cap at 999, which also
    // keeps the cast to int in range.
    if (v.notation == number_variant::significant)
        v.precision = p < 1 ? 1 : p > 999 ? 999 : static_cast<int>(p);
    else if (v.notation != number_variant::plain)
        v.precision = p < 0 ? 6 : p > 999 ? 999 : static_cast<int>(p);
    v.show_plus = (ios.flags() & std::ios_base::showpos) != 0;
    return v;
}

// Tells callers that the formatter for the bare style will do and no variant has to be requested.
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

// Runs `make` with the locale's own formatters and adapts the text to the encoding. `make` must
// replace the text rather than add to it, since it can be called twice. False means that `make`
// failed, and the text is then not to be written.
template<typename CharType>
template<typename Make>
bool num_format<CharType>::shown(Make make, icu::UnicodeString& text) const
{
    if (!make(*formatters_, text))
        return false;
    const icu_codec& codec = data_.codec();
    if (sizeof(CharType) > 1 || codec.holds(text))
        return true;
    const formatters& ascii = formatters_->ascii_digits();
    // The second run happens only if the digits themselves are missing from the code set and other
    // formatters exist for it. When just a separator or a sign is missing, the first text is kept
    // and goes on to nearest_form.
    if (&ascii != formatters_.get() && !holds_digits(codec, text) && !make(ascii, text))
        return false;
    text = nearest_form(codec, text);
    return true;
}

template<typename CharType>
bool num_format<CharType>::do_format_number(std::uint64_t display, iter_type& out, std::ios_base& ios,
                                            CharType fill, const util::number_value& val) const
{
    icu::UnicodeString text;
    if (display == display_spellout || display == display_ordinal) {
        const rule_style style = display == display_spellout ? rule_style::spellout : rule_style::ordinal;
        // Rule-based text takes nothing from the stream's precision or showpos. The borrowed
        // formatter is held until the end of this statement, which covers the formatting.
        shown([&](const formatters& fs, icu::UnicodeString& t) {
            t = format_with(*fs.rules(style).borrow(), val);
            return true;
        }, text);
        out = write(out, ios, fill, text);
        return true;
    }
    // Numbers, percentages and display values no mode has.
    const std::ios_base::fmtflags basefield = ios.flags() & std::ios_base::basefield;
    // The base class writes these digits; ICU's number styles have no such radix. The test covers
    // integers only, so a real number ignores std::hex.
    if (val.is_integer() && (basefield == std::ios_base::hex || basefield == std::ios_base::oct))
        return base::do_format_number(display, out, ios, fill, val);
    const number_style style = display == display_percent ? number_style::percent : number_style::decimal;
    // Percentages and integers pass false, so precision alone does not alter them; std::fixed or
    // std::scientific must be set as well. A decimal real at precision 3 with neither flag gets
    // three significant digits.
    const number_variant v = variant_of(ios, style == number_style::decimal && !val.is_integer());
    shown([&](const formatters& fs, icu::UnicodeString& t) {
        if (is_plain(v)) {
            // The FormattedNumber is a temporary that ends with this statement, so `t` needs
            // characters of its own.
            t = copied_text_of(format_with(fs.number(style), val));
        } else {
            const auto f = fs.number(style, v);
            t = copied_text_of(format_with(*f, val));
        }
        return true;
    }, text);
    out = write(out, ios, fill, text);
    return true;
}

// Precision matters here only together with std::fixed or std::scientific; otherwise the
// currency's style decides the fraction digits.
template<typename CharType>
bool num_format<CharType>::do_format_currency(bool intl, iter_type& out, std::ios_base& ios, CharType fill,
                                              const util::number_value& val) const
{
    const icu_codec& codec = data_.codec();
    const number_variant v = variant_of(ios, false);
    icu::UnicodeString text;
    shown([&](const formatters& fs, icu::UnicodeString& t) {
        const auto format = [&](number_style style) {
            if (is_plain(v))
                return format_with(fs.number(style), val);
            const auto f = fs.number(style, v);
            return format_with(*f, val);
        };
        num::FormattedNumber n = format(intl ? number_style::currency_iso : number_style::currency);
        // A symbol the encoding lacks is shown as the ISO code.
        if (sizeof(CharType) == 1 && !intl && !holds_currency(codec, n))
            n = format(number_style::currency_iso);
        t = copied_text_of(n);
        return true;
    }, text);
    out = write(out, ios, fill, text);
    return true;
}

template<typename CharType>
bool num_format<CharType>::do_format_time(std::uint64_t, iter_type& out, std::ios_base& ios, CharType fill,
                                          const util::number_value& val) const
{
    const ios_info& info = locale::impl::stream_info(ios);
    // The value counts seconds and ICU's UDate counts milliseconds, so 1.5 becomes 1500. A date
    // out of range returns false before anything is written.
    const double udate = static_cast<double>(val.as_long_double()) * 1000.0;
    if (!in_udate_range(udate))
        return false;
    icu::UnicodeString text;
    const bool ok = shown([&](const formatters& fs, icu::UnicodeString& t) {
        const stream_date_format f = stream_date_format::of<CharType>(fs, data_.codec(), info);
        // On a second run `t` still holds the text with the locale's digits, which has to go
        // before the date is written again.
        t.remove();
        return f.write(udate, t);
    }, text);
    if (!ok)
        return false;
    // Not numeric: internal alignment must not split a date in front of its first digit.
    out = write(out, ios, fill, text, false);
    return true;
}

template<typename CharType>
auto num_format<CharType>::write(iter_type out, std::ios_base& ios, CharType fill,
                                 const icu::UnicodeString& text, bool numeric) const -> iter_type
{
    // With no width there is nothing to pad, so the text skips the intermediate string. The width
    // is still reset to 0, as formatted output does.
    if (ios.width() <= 0 && (sizeof(CharType) >= 4 || data_.is_utf8())) {
        ios.width(0);
        return put_unicode(out, text);
    }
    const std::basic_string<CharType> s = data_.codec().template from_unicode<CharType>(text, conv::skip_invalid);
    // std::internal pads where std::num_put does: after the sign (and a
    // leading currency symbol), before the first digit.
    std::size_t prefix = 0;
    // The prefix is measured in converted characters, not UTF-16 units. For "-€5" in UTF-8 it is
    // 4, one byte for the sign and three for the symbol, and the fill goes after them. Text
    // without a digit, such as a spelled-out number, keeps a prefix of 0.
    if (numeric && (ios.flags() & std::ios_base::adjustfield) == std::ios_base::internal) {
        int32_t first_digit = 0;
        // u_isdigit knows the decimal digits of other scripts too, so the search also works with a
        // locale's own numbering system.
        while (first_digit < text.length() && !u_isdigit(text.char32At(first_digit)))
            first_digit = text.moveIndex32(first_digit, 1);
        if (first_digit < text.length())
            prefix = data_.codec()
                         .template from_unicode<CharType>(text.tempSubString(0, first_digit), conv::skip_invalid)
                         .size();
    }
    return util::impl::write_padded(out, ios, fill, s.data(), s.data() + s.size(), prefix);
}

// The member definitions are in this source file, so a further character type needs its own line
// here to link.
template class num_format<char>;
template class num_format<wchar_t>;

} // namespace impl_icu
} // namespace locale
} // namespace halyx
