#include "backend_icu/date_words.hpp"

#include "backend_icu/code_set_form.hpp"

#include <unicode/dtfmtsym.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>

#include <algorithm>

namespace halyx {
namespace locale {
namespace impl_icu {
namespace {

std::size_t words_of(const icu::UnicodeString& text)
{
    std::size_t words = 0;
    bool in_word = false;
    for (int32_t i = 0; i < text.length(); ++i) {
        const bool blank = is_stream_blank(text.charAt(i));
        if (!blank && !in_word)
            ++words;
        in_word = !blank;
    }
    return words;
}

/// The words a name adds beyond its first; any white space counts, as a
/// narrow code set may show a no-break space as a blank.
std::size_t extra_words(const icu::UnicodeString& name)
{
    std::size_t breaks = 0;
    bool in_word = false, after_blank = false;
    for (int32_t i = 0; i < name.length(); i = name.moveIndex32(i, 1)) {
        const UChar32 c = name.char32At(i);
        const bool blank = is_stream_blank(static_cast<char32_t>(c)) || u_isUWhiteSpace(c);
        if (!blank && in_word && after_blank)
            ++breaks;
        if (!blank)
            in_word = true;
        after_blank = blank;
    }
    return breaks;
}

std::size_t extra_words(const icu::UnicodeString* names, int32_t count)
{
    std::size_t most = 0;
    for (int32_t i = 0; names != nullptr && i < count; ++i)
        most = std::max(most, extra_words(names[i]));
    return most;
}

using names_of = const icu::UnicodeString* (icu::DateFormatSymbols::*)(int32_t&, icu::DateFormatSymbols::DtContextType,
                                                                        icu::DateFormatSymbols::DtWidthType) const;

/// `short_width`: whether the names have ICU's short width (weekdays only).
std::size_t extra_words(const icu::DateFormatSymbols& symbols, names_of names, bool short_width = false)
{
    std::size_t most = 0;
    for (const auto context : {icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::STANDALONE}) {
        for (const auto width : {icu::DateFormatSymbols::ABBREVIATED, icu::DateFormatSymbols::WIDE,
                                 icu::DateFormatSymbols::NARROW, icu::DateFormatSymbols::SHORT}) {
            if (width == icu::DateFormatSymbols::SHORT && !short_width)
                continue;
            int32_t count = 0;
            const icu::UnicodeString* list = (symbols.*names)(count, context, width);
            most = std::max(most, extra_words(list, count));
        }
    }
    return most;
}

std::size_t zone_extra_words(const icu::TimeZone& zone, const icu::Locale& locale)
{
    std::size_t most = 0;
    for (const bool daylight : {false, true}) {
        for (const auto style : {icu::TimeZone::SHORT, icu::TimeZone::LONG, icu::TimeZone::SHORT_GENERIC,
                                 icu::TimeZone::LONG_GENERIC, icu::TimeZone::SHORT_GMT, icu::TimeZone::LONG_GMT,
                                 icu::TimeZone::SHORT_COMMONLY_USED, icu::TimeZone::GENERIC_LOCATION}) {
            icu::UnicodeString name;
            most = std::max(most, extra_words(zone.getDisplayName(daylight, style, locale, name)));
        }
    }
    return most;
}

/// Room for the names the pattern's fields may write, each field counted once.
std::size_t name_room(const icu::SimpleDateFormat& format, const icu::Locale& locale)
{
    icu::UnicodeString pattern;
    format.toPattern(pattern);
    const icu::DateFormatSymbols& symbols = *format.getDateFormatSymbols();
    std::size_t room = 0;
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length();) {
        const UChar c = pattern.charAt(i);
        if (c == u'\'') {
            quoted = !quoted;
            ++i;
            continue;
        }
        int32_t run = 1;
        while (i + run < pattern.length() && pattern.charAt(i + run) == c)
            ++run;
        i += run;
        if (quoted)
            continue;
        int32_t count = 0;
        switch (c) {
        case u'M':
        case u'L':
            if (run >= 3)
                room += extra_words(symbols, &icu::DateFormatSymbols::getMonths);
            break;
        case u'E':
        case u'c':
        case u'e':
            if (c == u'E' || run >= 3)
                room += extra_words(symbols, &icu::DateFormatSymbols::getWeekdays, true);
            break;
        case u'Q':
        case u'q':
            if (run >= 3)
                room += extra_words(symbols, &icu::DateFormatSymbols::getQuarters);
            break;
        case u'G':
            room += std::max({extra_words(symbols.getEras(count), count), extra_words(symbols.getEraNames(count), count),
                              extra_words(symbols.getNarrowEras(count), count)});
            break;
        case u'a':
            room += extra_words(symbols.getAmPmStrings(count), count);
            break;
        case u'b':
        case u'B':
            // Day periods ("in the afternoon") have no accessor; ICU's run to three words.
            room += 2;
            break;
        case u'z':
        case u'Z':
        case u'O':
        case u'v':
        case u'V':
        case u'X':
        case u'x':
            room += zone_extra_words(format.getTimeZone(), locale);
            break;
        default: break;
        }
    }
    return room;
}

} // namespace

std::size_t most_date_words(const icu::SimpleDateFormat& format, const icu::Locale& locale, const icu_codec& codec,
                            bool nearest)
{
    // 2026-01-15 and 2026-07-15 at 22:45:45 UTC: both halves of the year,
    // two-digit days and hours.
    std::size_t most = 0;
    for (const UDate sample : {1768517145000.0, 1784155545000.0}) {
        icu::UnicodeString text;
        format.format(sample, text);
        if (nearest)
            text = nearest_form(codec, text);
        most = std::max(most, words_of(text));
    }
    return most + name_room(format, locale);
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
