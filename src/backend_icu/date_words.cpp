#include "backend_icu/date_words.hpp"

#include "backend_icu/code_set_form.hpp"

#include <unicode/dtfmtsym.h>
#include <unicode/timezone.h>
#include <unicode/tzfmt.h>
#include <unicode/tznames.h>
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

/// The names the fields of one pattern may write, as the stream shows them.
class name_scan {
public:
    name_scan(const icu_codec& codec, bool nearest, date_words& out) : codec_(codec), nearest_(nearest), out_(out) {}

    /// Starts the names of the next field; each field makes room for its longest.
    void next_field()
    {
        room_ += field_room_;
        field_room_ = 0;
    }

    /// The words the names may add to a text, over all fields.
    std::size_t room() const { return room_ + field_room_; }

    void add(const icu::UnicodeString& written)
    {
        const icu::UnicodeString name = nearest_ ? nearest_form(codec_, written) : written;
        // Any white space makes room, as a narrow code set may show a
        // no-break space as a blank; only the stream's blanks end a word.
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
        field_room_ = std::max(field_room_, breaks);
        add_continued(name);
    }

    /// Room for names the scan cannot list.
    void add_room(std::size_t words) { field_room_ = std::max(field_room_, words); }

    void add(const icu::UnicodeString* names, int32_t count)
    {
        for (int32_t i = 0; names != nullptr && i < count; ++i)
            add(names[i]);
    }

private:
    void add_continued(const icu::UnicodeString& name)
    {
        std::vector<int32_t> starts; // of the words after the first
        bool blank_before = false;
        for (int32_t i = 0; i < name.length(); ++i) {
            const bool blank = is_stream_blank(name.charAt(i));
            if (!blank && blank_before && i > 0)
                starts.push_back(i);
            blank_before = blank;
        }
        for (std::size_t k = 0; k < starts.size(); ++k) {
            int32_t end = starts[k];
            while (end > 0 && is_stream_blank(name.charAt(end - 1)))
                --end;
            out_.continued.push_back({icu::UnicodeString(name, 0, end), name.char32At(starts[k]), starts.size() - k});
        }
    }

    const icu_codec& codec_;
    bool nearest_;
    date_words& out_;
    std::size_t room_ = 0;
    std::size_t field_room_ = 0;
};

using names_of = const icu::UnicodeString* (icu::DateFormatSymbols::*)(int32_t&, icu::DateFormatSymbols::DtContextType,
                                                                        icu::DateFormatSymbols::DtWidthType) const;

/// `short_width`: whether the names have ICU's short width (weekdays only).
void add_names(name_scan& scan, const icu::DateFormatSymbols& symbols, names_of names, bool short_width = false)
{
    for (const auto context : {icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::STANDALONE}) {
        for (const auto width : {icu::DateFormatSymbols::ABBREVIATED, icu::DateFormatSymbols::WIDE,
                                 icu::DateFormatSymbols::NARROW, icu::DateFormatSymbols::SHORT}) {
            if (width == icu::DateFormatSymbols::SHORT && !short_width)
                continue;
            int32_t count = 0;
            const icu::UnicodeString* list = (symbols.*names)(count, context, width);
            scan.add(list, count);
        }
    }
}

/// The zone's names as the format's own zone names have them at the
/// samples (its metazone may change between them), and room for a
/// location format ("Berlin (Zeit)").
void add_zone_names(name_scan& scan, const icu::SimpleDateFormat& format, const UDate (&samples)[2])
{
    const icu::TimeZoneFormat* zone_format = format.getTimeZoneFormat();
    const icu::TimeZoneNames* names = zone_format != nullptr ? zone_format->getTimeZoneNames() : nullptr;
    icu::UnicodeString id;
    format.getTimeZone().getID(id);
    icu::UnicodeString canonical;
    UErrorCode status = U_ZERO_ERROR;
    icu::TimeZone::getCanonicalID(id, canonical, status);
    if (names == nullptr || U_FAILURE(status)) {
        scan.add_room(3);
        return;
    }
    for (const UDate date : samples) {
        for (const UTimeZoneNameType type : {UTZNM_LONG_STANDARD, UTZNM_LONG_DAYLIGHT, UTZNM_LONG_GENERIC,
                                             UTZNM_SHORT_STANDARD, UTZNM_SHORT_DAYLIGHT, UTZNM_SHORT_GENERIC}) {
            icu::UnicodeString name;
            scan.add(names->getDisplayName(canonical, type, date, name));
        }
    }
    // A location format adds a word to the city ("Berlin (Zeit)").
    icu::UnicodeString location;
    scan.add_room(words_of(names->getExemplarLocationName(canonical, location)));
}

/// The names each name field of the pattern may write.
void scan_names(name_scan& scan, const icu::SimpleDateFormat& format, const UDate (&samples)[2])
{
    icu::UnicodeString pattern;
    format.toPattern(pattern);
    const icu::DateFormatSymbols& symbols = *format.getDateFormatSymbols();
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
        scan.next_field();
        int32_t count = 0;
        switch (c) {
        case u'M':
        case u'L':
            if (run >= 3)
                add_names(scan, symbols, &icu::DateFormatSymbols::getMonths);
            break;
        case u'E':
        case u'c':
        case u'e':
            if (c == u'E' || run >= 3)
                add_names(scan, symbols, &icu::DateFormatSymbols::getWeekdays, true);
            break;
        case u'Q':
        case u'q':
            if (run >= 3)
                add_names(scan, symbols, &icu::DateFormatSymbols::getQuarters);
            break;
        case u'G':
            scan.add(symbols.getEras(count), count);
            scan.add(symbols.getEraNames(count), count);
            scan.add(symbols.getNarrowEras(count), count);
            break;
        case u'a':
            scan.add(symbols.getAmPmStrings(count), count);
            break;
        case u'b':
        case u'B':
            // Day periods ("in the afternoon") have no accessor; ICU's run to three words.
            scan.add_room(2);
            break;
        case u'z':
        case u'Z':
        case u'O':
        case u'v':
        case u'V':
        case u'X':
        case u'x':
            add_zone_names(scan, format, samples);
            break;
        default: break;
        }
    }
    scan.next_field();
}

} // namespace

date_words count_date_words(const icu::SimpleDateFormat& format, const icu_codec& codec, bool nearest)
{
    date_words words;
    // 2026-01-15 and 2026-07-15 at 22:45:45 UTC: both halves of the year,
    // two-digit days and hours.
    const UDate samples[2] = {1768517145000.0, 1784155545000.0};
    std::size_t fewest = static_cast<std::size_t>(-1);
    for (const UDate sample : samples) {
        icu::UnicodeString text;
        format.format(sample, text);
        if (nearest)
            text = nearest_form(codec, text);
        words.most = std::max(words.most, words_of(text));
        fewest = std::min(fewest, words_of(text));
    }
    name_scan scan(codec, nearest, words);
    scan_names(scan, format, samples);
    const std::size_t room = scan.room();
    words.most += room;
    words.least = fewest > room ? fewest - room : 1;
    return words;
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
