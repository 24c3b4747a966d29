/*
 * Rewrites text into characters that an encoding can hold. The work is done per code point: one
 * the codec holds stays, and any other runs through an ordered list of replacements that ends in
 * '?'. Strings, character sets and the name tables of a date format share that path, so names read
 * back match names written. The transliterator behind the later replacements is shared by the
 * process, created once and used under a lock.
 */
#include "backend_icu/code_set_form.hpp"

#include <unicode/dtfmtsym.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/usetiter.h>

#include <memory>
#include <vector>
#include <mutex>

namespace halyx {
namespace locale {
namespace impl_icu {
namespace {

// U+2212 is the minus sign; the last two are the small and fullwidth forms of the hyphen-minus.
bool is_dash(UChar32 c)
{
    return c == 0x2212 || (c >= 0x2010 && c <= 0x2015) || c == 0xFE63 || c == 0xFF0D;
}

/// Marks a reader of a Latin or ASCII-based code set writes for
/// punctuation that ICU's transliteration leaves alone or turns into marks
/// with combining accents.
UChar32 nearest_mark(UChar32 c)
{
    switch (c) {
    case 0x066B: return u'.'; // Arabic decimal separator
    case 0x066C: return u','; // Arabic thousands separator
    case 0x2018:
    case 0x2019:
    case 0x201B:
    case 0x02BC: return u'\''; // "d’Europe", "дев\u02BCяносто"
    case 0x05F3: return u'\''; // Hebrew geresh
    case 0x05F4: return u'"'; // Hebrew gershayim
    case 0x3007: return u'0'; // ideographic zero, which BIG5 lacks
    // U_SENTINEL is negative and so no code point, which lets the caller tell "no entry" from a
    // mark.
    default: return U_SENTINEL;
    }
}

/// ICU's transliteration of `c` to Latin and then ASCII, when the code set
/// holds the result; empty otherwise.
icu::UnicodeString transliterated(const icu_codec& codec, UChar32 c)
{
    static std::once_flag once;
    static std::unique_ptr<icu::Transliterator> latin_ascii;
    static std::mutex lock;
    // A failed creation is not tried again: the pointer stays null, each later call returns empty
    // text, and the character ends up as '?'.
    std::call_once(once, [] {
        UErrorCode err = U_ZERO_ERROR;
        latin_ascii.reset(icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, err));
        if (U_FAILURE(err))
            latin_ascii.reset();
    });
    icu::UnicodeString text(c);
    if (!latin_ascii)
        return icu::UnicodeString();
    {
        // ICU does not document transliteration from several threads at once.
        std::lock_guard<std::mutex> guard(lock);
        latin_ascii->transliterate(text);
    }
    // Unchanged text means that ICU had no mapping. The result may be several characters, such as
    // "ss" for U+00DF, and is used only if the encoding holds all of them.
    if (text == icu::UnicodeString(c) || !codec.holds(text))
        return icu::UnicodeString();
    return text;
}

/// Appends the nearest form of `c`; nothing for a format mark.
void append_nearest(const icu_codec& codec, UChar32 c, icu::UnicodeString& out)
{
    // Comes first so that a native digit or dash the encoding does hold is kept.
    if (codec.holds(c)) {
        out.append(c);
        return;
    }
    const int8_t type = u_charType(c);
    if (type == U_DECIMAL_DIGIT_NUMBER) {
        // The digit value is 0 to 9 for this category, so U+0663 gives 3 and then '3'.
        out.append(static_cast<UChar>(u'0' + u_charDigitValue(c)));
        return;
    }
    if (is_dash(c)) {
        out.append(u'-');
        return;
    }
    if (type == U_SPACE_SEPARATOR) {
        // U+202F becomes U+00A0 in ISO-8859-1 but a plain space in US-ASCII.
        out.append(codec.holds(0xA0) ? static_cast<UChar>(0xA0) : u' ');
        return;
    }
    // Nothing is appended, so the result can be shorter than the input, even empty.
    if (type == U_FORMAT_CHAR)
        return;
    const UChar32 mark = nearest_mark(c);
    // A mark the encoding lacks is not used; the character goes on to transliteration.
    if (mark != U_SENTINEL && codec.holds(mark)) {
        out.append(mark);
        return;
    }
    const icu::UnicodeString latin = transliterated(codec, c);
    if (!latin.isEmpty())
        out.append(latin);
    else
        out.append(u'?');
}

} // namespace

// Looks at decimal digits alone: other characters the encoding lacks do not matter, and empty text
// gives true.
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
    // moveIndex32 steps by code point, so a surrogate pair is handled as one character.
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        append_nearest(codec, text.char32At(i), out);
    return out;
}

// The iterator yields single code points, even from ranges, and then the set's strings. addAll
// with a string adds its characters one by one, so a string element or a replacement like "ss"
// contributes separate characters and the result holds no strings.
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

namespace {

using names_getter = const icu::UnicodeString* (icu::DateFormatSymbols::*)(int32_t&) const;

/// Replaces each name of an array by its nearest form; whether one changed.
template<typename Get, typename Set>
bool nearest_names(const icu_codec& codec, Get get, Set set)
{
    int32_t count = 0;
    const icu::UnicodeString* names = get(count);
    if (names == nullptr || count <= 0)
        return false;
    // The getter's array is const and belongs to the symbols, so the names are changed in a copy
    // that the setter then takes as a whole.
    std::vector<icu::UnicodeString> nearest(names, names + count);
    bool changed = false;
    for (icu::UnicodeString& n : nearest) {
        if (!codec.holds(n)) {
            n = nearest_form(codec, n);
            changed = true;
        }
    }
    if (changed)
        set(nearest.data(), count);
    return changed;
}

} // namespace

bool adopt_nearest_names(const icu_codec& codec, icu::SimpleDateFormat& format)
{
    using dfs = icu::DateFormatSymbols;
    if (codec.is_utf8())
        return false;
    // The format gives only const access to its symbols. Edits go to a copy, which is simply
    // dropped if no name changes.
    std::unique_ptr<dfs> symbols(new dfs(*format.getDateFormatSymbols()));
    dfs& s = *symbols;
    bool changed = false;
    const auto plain = [&](names_getter get, void (dfs::*set)(const icu::UnicodeString*, int32_t)) {
        // The |= does not short-circuit, so later arrays are still converted after one has
        // changed.
        changed |= nearest_names(
            codec, [&](int32_t& n) { return (s.*get)(n); },
            [&](const icu::UnicodeString* v, int32_t n) { (s.*set)(v, n); });
    };
    plain(&dfs::getEras, &dfs::setEras);
    plain(&dfs::getEraNames, &dfs::setEraNames);
    plain(&dfs::getNarrowEras, &dfs::setNarrowEras);
    plain(&dfs::getAmPmStrings, &dfs::setAmPmStrings);
    for (const dfs::DtContextType context : {dfs::FORMAT, dfs::STANDALONE}) {
        for (const dfs::DtWidthType width : {dfs::ABBREVIATED, dfs::WIDE, dfs::NARROW, dfs::SHORT}) {
            // ICU has the short width for weekday names only, so months and quarters skip it.
            if (width != dfs::SHORT) {
                changed |= nearest_names(
                    codec, [&](int32_t& n) { return s.getMonths(n, context, width); },
                    [&](const icu::UnicodeString* v, int32_t n) { s.setMonths(v, n, context, width); });
                changed |= nearest_names(
                    codec, [&](int32_t& n) { return s.getQuarters(n, context, width); },
                    [&](const icu::UnicodeString* v, int32_t n) { s.setQuarters(v, n, context, width); });
            }
            changed |= nearest_names(
                codec, [&](int32_t& n) { return s.getWeekdays(n, context, width); },
                [&](const icu::UnicodeString* v, int32_t n) { s.setWeekdays(v, n, context, width); });
        }
    }
    // The format takes ownership of the symbols, hence release().
    if (changed)
        format.adoptDateFormatSymbols(symbols.release());
    return changed;
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
