#include "formatting/formatting_facets.hpp"

#include "formatting/cached_facet.hpp"
#include "formatting/classic_integer.hpp"
#include "formatting/number_text.hpp"
#include "formatting/padded_output.hpp"
#include "formatting/real_text.hpp"
#include "formatting/scratch_ios.hpp"
#include "formatting/standard_facets.hpp"
#include "formatting/stream_info.hpp"
#include "formatting/strftime_flags.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace halyx {
namespace locale {
namespace util {
namespace {

/// `v` as a time_t, false when it lies outside time_t (or is NaN): the plain
/// conversion would be undefined there.
bool to_time(const number_value& v, std::time_t& t)
{
    using limits = std::numeric_limits<std::time_t>;
    static_assert(sizeof(long long) <= sizeof(std::time_t), "time_t narrower than the value");
    switch (v.kind) {
    case number_value::signed_integer: t = static_cast<std::time_t>(v.i); return true;
    case number_value::unsigned_integer:
        if (v.u > static_cast<std::make_unsigned_t<std::time_t>>(limits::max()))
            return false;
        t = static_cast<std::time_t>(v.u);
        return true;
    case number_value::floating:
    case number_value::long_floating: break;
    }
    // Both bounds are powers of two, so exact in any floating type.
    const long double low = static_cast<long double>(limits::min());
    if (!(v.f >= low && v.f < -low))
        return false;
    // A fraction is dropped towards the past, as date_time drops it.
    t = static_cast<std::time_t>(std::floor(v.f));
    return true;
}

/// The pattern's characters as the standard time_put::put reads them: a
/// character that is not ASCII never starts or modifies a conversion.
template<typename CharType>
char narrow_ascii(CharType c)
{
    const auto code = static_cast<std::make_unsigned_t<CharType>>(c);
    return code < 0x80 ? static_cast<char>(code) : '\0';
}

/// time_put::put over a whole pattern: text copied, each %c, %Ec or %Oc
/// handed to the facet's single-conversion put, and one with GNU flags or a
/// width (%-d, %_H, %^a, %10A) to put_flagged_conversion. Done here so that the
/// pattern needs no ctype lookup per value.
template<typename CharType>
std::ostreambuf_iterator<CharType> put_pattern(const std::time_put<CharType>& facet,
                                               std::ostreambuf_iterator<CharType> out, std::ios_base& ios,
                                               CharType fill, const std::tm& tm,
                                               const std::basic_string<CharType>& pattern)
{
    const CharType* p = pattern.data();
    const CharType* const end = p + pattern.size();
    for (; p != end; ++p) {
        if (narrow_ascii(*p) != '%') {
            *out++ = *p;
            continue;
        }
        const CharType* const percent = p;
        strftime_directive directive;
        p = read_strftime_flags(p + 1, end, directive);
        if (p == end)
            break;
        char format = narrow_ascii(*p);
        char modifier = 0;
        if (format == 'E' || format == 'O') {
            if (++p == end)
                break;
            modifier = format;
            format = narrow_ascii(*p);
        }
        if (format == '\0' && *p != CharType(0)) {
            // Not ASCII: no conversion, written as it stands with its '%' as
            // strftime writes an unknown one, never split from its bytes.
            out = std::copy(percent, p + 1, out);
            continue;
        }
        if (directive.flagged()) {
            directive.conversion = format;
            directive.modifier = modifier;
            out = put_flagged_conversion(facet, out, ios, fill, tm, directive);
            continue;
        }
        out = facet.put(out, ios, fill, &tm, format, modifier);
    }
    return out;
}

/// Whether `v` is written in decimal with these flags: the form whose
/// grouping and decimal point the locale's texts describe.
template<typename ValueType>
bool decimal_form(std::ios_base::fmtflags flags, ValueType)
{
    if constexpr (std::is_integral<ValueType>::value) {
        const std::ios_base::fmtflags base = flags & std::ios_base::basefield;
        return base != std::ios_base::oct && base != std::ios_base::hex;
    } else {
        return (flags & std::ios_base::floatfield) != (std::ios_base::fixed | std::ios_base::scientific);
    }
}

/// Whether a real is written in the default notation, neither fixed nor
/// scientific nor hexadecimal.
bool default_notation(std::ios_base::fmtflags flags)
{
    return (flags & std::ios_base::floatfield) == std::ios_base::fmtflags(0);
}

/// A locale number through the classic text, then grouped and pointed with
/// the locale's whole texts and padded by display positions.
template<typename ValueType>
std::ostreambuf_iterator<char> put_with_texts(std::ostreambuf_iterator<char> out, std::ios_base& ios, char fill,
                                              ValueType val, impl::scratch_lease<char>& scratch,
                                              const impl::number_texts& texts)
{
    char digits[32];
    const char* begin = digits;
    const char* end = digits + sizeof digits;
    if constexpr (std::is_integral<ValueType>::value) {
        const bool showpos = (ios.flags() & std::ios_base::showpos) != 0;
        if (texts.thousands_sep.size() <= 8) {
            char grouped[21 + 20 * 8];
            char* const grouped_end = grouped + sizeof grouped;
            const char* const text = impl::grouped_decimal(val, showpos, texts, grouped_end);
            const std::size_t sign = *text == '-' || *text == '+' ? 1 : 0;
            return impl::write_padded(out, ios, fill, text, static_cast<const char*>(grouped_end), sign);
        }
        begin = impl::decimal_digits(val, showpos, digits + sizeof digits);
    } else {
        impl::text_buf<char>& text = scratch.text();
        impl::standard_num_put<char>().put(std::ostreambuf_iterator<char>(&text), scratch.classic_like(ios), ' ', val);
        begin = text.begin();
        end = text.end();
    }
    // Built whole, then written at once (and padded): short texts on the stack.
    const std::size_t longest = std::max(texts.thousands_sep.size(), texts.decimal_point.size());
    const auto length = static_cast<std::size_t>(end - begin);
    char local[256];
    std::string heap;
    char* text = local;
    if (length * (longest + 1) > sizeof local) {
        heap.resize(length * (longest + 1));
        text = &heap[0];
    }
    const char* const text_end = impl::localize_number(begin, end, texts, text);
    const std::size_t sign = begin != end && (*begin == '-' || *begin == '+') ? 1 : 0;
    return impl::write_padded(out, ios, fill, static_cast<const char*>(text), text_end, sign);
}

/// A number's classic text grouped and pointed with the locale's texts and
/// padded by characters.
template<typename CharType>
std::ostreambuf_iterator<CharType> put_localized(std::ostreambuf_iterator<CharType> out, std::ios_base& ios,
                                                 CharType fill, const char* classic, const char* end,
                                                 const impl::basic_number_texts<CharType>& texts)
{
    const std::size_t longest = std::max(texts.thousands_sep.size(), texts.decimal_point.size());
    const auto length = static_cast<std::size_t>(end - classic);
    CharType text_local[128];
    std::basic_string<CharType> text_heap;
    CharType* text = text_local;
    if (length * (longest + 1) > sizeof text_local / sizeof text_local[0]) {
        text_heap.resize(length * (longest + 1));
        text = &text_heap[0];
    }
    const CharType* const text_end = impl::localize_number(classic, end, texts, text);
    const std::size_t sign = classic != end && (*classic == '-' || *classic == '+') ? 1 : 0;
    return impl::write_padded(out, ios, fill, static_cast<const CharType*>(text), text_end, sign);
}

/// Writes a real in the default notation of locale numbers (see
/// default_real_text) or a double in std::fixed that fixed_double_text
/// writes, with the locale's texts; false when neither applies.
template<typename CharType, typename RealType>
bool put_locale_real(std::ostreambuf_iterator<CharType>& out, std::ios_base& ios, CharType fill, RealType val,
                     const impl::basic_number_texts<CharType>& texts)
{
    const std::ios_base::fmtflags flags = ios.flags();
    const bool showpos = (flags & std::ios_base::showpos) != 0;
    if (default_notation(flags)) {
        if constexpr (std::is_same<RealType, long double>::value) {
            std::string classic;
            impl::default_real_text(val, ios.precision(), showpos, classic);
            out = put_localized(out, ios, fill, classic.data(), classic.data() + classic.size(), texts);
        } else {
            char classic[impl::default_double_text_size];
            const char* const end = impl::default_real_text(val, ios.precision(), showpos, classic);
            out = put_localized(out, ios, fill, static_cast<const char*>(classic), end, texts);
        }
        return true;
    }
    if constexpr (std::is_same<RealType, double>::value) {
        if ((flags & std::ios_base::floatfield) == std::ios_base::fixed) {
            char classic[impl::fixed_double_text_size];
            if (const char* const end = impl::fixed_double_text(val, ios.precision(), flags, classic)) {
                out = put_localized(out, ios, fill, static_cast<const char*>(classic), end, texts);
                return true;
            }
        }
    }
    return false;
}

/// The decimal digits of an integer in currency units, with a '-' in front
/// and `frac` zeros appended: the amount in the smallest unit, exactly.
template<typename CharType>
std::basic_string<CharType> smallest_units(const number_value& v, int frac)
{
    char buf[24];
    char* const end = buf + sizeof buf;
    const char* begin = v.kind == number_value::signed_integer ? impl::decimal_digits(v.i, false, end)
                                                                : impl::decimal_digits(v.u, false, end);
    std::basic_string<CharType> units(begin, static_cast<const char*>(end));
    if (units != std::basic_string<CharType>(1, CharType('0')))
        units.append(static_cast<std::size_t>(frac > 0 ? frac : 0), CharType('0'));
    return units;
}

template<typename CharType>
std::basic_string<CharType> widen_pattern(const char* p)
{
    return std::basic_string<CharType>(p, p + std::char_traits<char>::length(p));
}

template<typename CharType>
void set_failbit(std::ios_base& ios)
{
    ios.width(0);
    if (auto* s = dynamic_cast<std::basic_ios<CharType>*>(&ios))
        s->setstate(std::ios_base::failbit);
}

} // namespace

template<typename CharType>
base_num_format<CharType>::base_num_format(std::size_t refs) : std::num_put<CharType>(refs)
{
}

template<typename CharType>
base_num_format<CharType>::base_num_format(bool multibyte_punctuation, std::size_t refs)
    : std::num_put<CharType>(refs), multibyte_punctuation_(multibyte_punctuation)
{
}

template<typename CharType>
base_num_format<CharType>::~base_num_format() = default;

template<typename CharType>
auto base_num_format<CharType>::do_put(iter_type out, std::ios_base& ios, char_type fill, long val) const
    -> iter_type
{
    return do_real_put(out, ios, fill, val);
}

template<typename CharType>
auto base_num_format<CharType>::do_put(iter_type out, std::ios_base& ios, char_type fill, unsigned long val) const
    -> iter_type
{
    return do_real_put(out, ios, fill, val);
}

template<typename CharType>
auto base_num_format<CharType>::do_put(iter_type out, std::ios_base& ios, char_type fill, long long val) const
    -> iter_type
{
    return do_real_put(out, ios, fill, val);
}

template<typename CharType>
auto base_num_format<CharType>::do_put(iter_type out, std::ios_base& ios, char_type fill,
                                       unsigned long long val) const -> iter_type
{
    return do_real_put(out, ios, fill, val);
}

template<typename CharType>
auto base_num_format<CharType>::do_put(iter_type out, std::ios_base& ios, char_type fill, double val) const
    -> iter_type
{
    return do_real_put(out, ios, fill, val);
}

template<typename CharType>
auto base_num_format<CharType>::do_put(iter_type out, std::ios_base& ios, char_type fill, long double val) const
    -> iter_type
{
    return do_real_put(out, ios, fill, val);
}

template<typename CharType>
template<typename ValueType>
auto base_num_format<CharType>::do_real_put(iter_type out, std::ios_base& ios, char_type fill, ValueType val) const
    -> iter_type
{
    const ios_info& info = locale::impl::stream_info(ios);
    const std::uint64_t display = info.display_flags();
    if (display == display_classic) {
        if constexpr (std::is_integral<ValueType>::value) {
            return impl::put_classic_integer(out, ios, fill, val);
        } else {
            // What a classic-imbued string stream with the flags, precision
            // and width of `ios` would write, without building one per value.
            iter_type result = out;
            {
                impl::scratch_lease<CharType> scratch;
                std::basic_ios<CharType>& classic = scratch.classic_like(ios);
                classic.width(ios.width());
                result = impl::standard_num_put<CharType>().put(out, classic, fill, val);
            }
            ios.width(0);
            return result;
        }
    }
    const number_value v(val);
    bool written = false;
    switch (display) {
    case display_currency: {
        const std::uint64_t style = info.currency_flags();
        const bool intl = style != currency_style_default && style != currency_style_national;
        written = do_format_currency(intl, out, ios, fill, v);
        break;
    }
    case display_date:
    case display_time:
    case display_date_time:
    case display_pattern: written = do_format_time(display, out, ios, fill, v); break;
    default: written = do_format_number(display, out, ios, fill, v); break;
    }
    if (!written)
        set_failbit<CharType>(ios);
    return out;
}

/// A locale number: the stream's numpunct (or, for narrow text, the whole
/// texts of a backend whose separators take several bytes) and flags.
template<typename CharType>
template<typename ValueType>
auto base_num_format<CharType>::put_locale_number(iter_type out, std::ios_base& ios, char_type fill,
                                                  ValueType val) const -> iter_type
{
    const std::locale& loc = locale::impl::stream_locale(ios);
    if constexpr (std::is_same<CharType, char>::value) {
        if (multibyte_punctuation_ && decimal_form(ios.flags(), val)) {
            impl::scratch_lease<char> scratch;
            if (const impl::number_texts* whole = scratch.number_texts_of(loc)) {
                if constexpr (std::is_floating_point<ValueType>::value)
                    if (put_locale_real(out, ios, fill, val, *whole))
                        return out;
                return put_with_texts(out, ios, fill, val, scratch, *whole);
            }
        }
    }
    if constexpr (std::is_floating_point<ValueType>::value) {
        const std::ios_base::fmtflags field = ios.flags() & std::ios_base::floatfield;
        if ((field == std::ios_base::fmtflags(0) || field == std::ios_base::fixed) &&
            put_locale_real(out, ios, fill, val, impl::single_char_texts(std::use_facet<std::numpunct<CharType>>(loc))))
            return out;
    }
    return std::num_put<CharType>::do_put(out, ios, fill, val);
}

template<typename CharType>
bool base_num_format<CharType>::do_format_number(std::uint64_t, iter_type& out, std::ios_base& ios, char_type fill,
                                                 const number_value& val) const
{
    switch (val.kind) {
    case number_value::signed_integer: out = put_locale_number(out, ios, fill, val.i); break;
    case number_value::unsigned_integer: out = put_locale_number(out, ios, fill, val.u); break;
    case number_value::floating: out = put_locale_number(out, ios, fill, static_cast<double>(val.f)); break;
    case number_value::long_floating: out = put_locale_number(out, ios, fill, val.f); break;
    }
    return true;
}

template<typename CharType>
bool base_num_format<CharType>::do_format_currency(bool intl, iter_type& out, std::ios_base& ios, char_type fill,
                                                   const number_value& val) const
{
    out = intl ? format_currency<true>(out, ios, fill, val) : format_currency<false>(out, ios, fill, val);
    return true;
}

template<typename CharType>
template<bool intl>
auto base_num_format<CharType>::format_currency(iter_type out, std::ios_base& ios, char_type fill,
                                                const number_value& val) const -> iter_type
{
    const std::locale& loc = locale::impl::stream_locale(ios);
    const int digits = std::use_facet<std::moneypunct<CharType, intl>>(loc).frac_digits();
    const std::money_put<CharType>& put = std::use_facet<std::money_put<CharType>>(loc);

    // std::money_put pads by code units; the text is padded here by characters.
    struct state_guard {
        std::ios_base& ios;
        std::ios_base::fmtflags flags;
        std::streamsize width;
        ~state_guard()
        {
            ios.flags(flags);
            ios.width(width);
        }
    } guard{ios, ios.flags(), ios.width()};
    ios.setf(std::ios_base::showbase);
    ios.width(0);
    impl::scratch_lease<CharType> scratch;
    impl::text_buf<CharType>& text = scratch.text();
    // libstdc++ writes the fill for the pattern's space; without a width
    // that is a space.
    const CharType space(' ');
    if (val.is_integer()) {
        // Integers go as digits: a long double would round those beyond 2^64
        // and std::money_put's own rounding of large ones.
        put.put(iter_type(&text), intl, ios, space, smallest_units<CharType>(val, digits));
    } else {
        long double units = val.f;
        for (int i = 0; i < digits; ++i)
            units *= 10;
        put.put(iter_type(&text), intl, ios, space, units);
    }
    ios.flags(guard.flags);
    ios.width(guard.width);
    return impl::write_padded(out, ios, fill, text.begin(), text.end());
}

template<typename CharType>
bool base_num_format<CharType>::do_format_time(std::uint64_t display, iter_type& out, std::ios_base& ios,
                                               char_type fill, const number_value& val) const
{
    const char* pattern = nullptr;
    switch (display) {
    case display_date: pattern = "%x"; break;
    case display_time: pattern = "%X"; break;
    case display_date_time: pattern = "%c"; break;
    default: break;
    }
    const string_type format = pattern ? widen_pattern<CharType>(pattern)
                                       : locale::impl::stream_info(ios).date_time_pattern_set().template get<CharType>();
    std::time_t t = 0;
    if (!to_time(val, t))
        return false;
    return format_time(out, ios, fill, t, format);
}

template<typename CharType>
bool base_num_format<CharType>::format_time(iter_type& out, std::ios_base& ios, char_type fill, std::time_t time,
                                            const string_type& format) const
{
    const std::string tz = locale::impl::stream_info(ios).time_zone();
    std::tm tm{};
    bool ok = false;
    if (!tz.empty()) {
        const std::optional<int> fixed = utc_offset(tz);
        const int offset = fixed.value_or(0);
        std::time_t shifted = 0;
        ok = !__builtin_add_overflow(time, offset, &shifted) && gmtime_r(&shifted, &tm) != nullptr;
        // A fixed offset is named as given (UTC as UTC); other names are UTC.
        if (ok && fixed) {
            tm.tm_zone = tz.c_str();
            tm.tm_gmtoff = offset;
        }
    } else {
        ok = localtime_r(&time, &tm) != nullptr;
    }
    if (!ok) // the year of this instant does not fit the broken-down time
        return false;

    const std::locale& loc = locale::impl::stream_locale(ios);
    const std::time_put<CharType>* found = locale::impl::cached_facet<std::time_put<CharType>>(loc);
    const std::time_put<CharType>& facet = found ? *found : std::use_facet<std::time_put<CharType>>(loc);
    impl::scratch_lease<CharType> scratch;
    if (ios.width() <= 0) { // nothing to measure: the text can go straight out
        ios.width(0);
        out = put_pattern(facet, out, scratch.fresh_default(), fill, tm, format);
        return true;
    }
    impl::text_buf<CharType>& text = scratch.text();
    put_pattern(facet, iter_type(&text), scratch.fresh_default(), fill, tm, format);
    out = impl::write_padded(out, ios, fill, text.begin(), text.end());
    return true;
}

template class base_num_format<char>;
template class base_num_format<wchar_t>;

} // namespace util
} // namespace locale
} // namespace halyx
