#include "backend_icu/code_set_form.hpp"

#include <unicode/uchar.h>
#include <unicode/usetiter.h>

namespace halyx {
namespace locale {
namespace impl_icu {
namespace {

bool is_dash(UChar32 c)
{
    return c == 0x2212 || (c >= 0x2010 && c <= 0x2015) || c == 0xFE63 || c == 0xFF0D;
}

/// Appends the nearest form of `c`; nothing for a format mark.
void append_nearest(const icu_codec& codec, UChar32 c, icu::UnicodeString& out)
{
    if (codec.holds(c)) {
        out.append(c);
        return;
    }
    const int8_t type = u_charType(c);
    if (type == U_DECIMAL_DIGIT_NUMBER)
        out.append(static_cast<UChar>(u'0' + u_charDigitValue(c)));
    else if (is_dash(c))
        out.append(u'-');
    else if (c == 0x2018 || c == 0x2019 || c == 0x201B || c == 0x02BC)
        out.append(u'\''); // "d’Europe", "дев\u02BCяносто"
    else if (type == U_SPACE_SEPARATOR)
        out.append(codec.holds(0xA0) ? static_cast<UChar>(0xA0) : u' ');
    else if (type != U_FORMAT_CHAR)
        out.append(u'?');
}

} // namespace

bool holds_digits(const icu_codec& codec, const icu::UnicodeString& text)
{
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        if (u_charType(c) == U_DECIMAL_DIGIT_NUMBER && !codec.holds(c))
            return false;
    }
    return true;
}

icu::UnicodeString nearest_form(const icu_codec& codec, const icu::UnicodeString& text)
{
    if (codec.holds(text))
        return text;
    icu::UnicodeString out;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        append_nearest(codec, text.char32At(i), out);
    return out;
}

icu::UnicodeSet nearest_form(const icu_codec& codec, const icu::UnicodeSet& chars)
{
    icu::UnicodeSet out;
    icu::UnicodeString one;
    icu::UnicodeSetIterator it(chars);
    while (it.next()) {
        one.remove();
        if (it.isString())
            out.addAll(nearest_form(codec, it.getString()));
        else {
            append_nearest(codec, it.getCodepoint(), one);
            out.addAll(one);
        }
    }
    return out;
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
