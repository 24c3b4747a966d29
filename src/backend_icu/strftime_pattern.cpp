/*
 * Translates strftime patterns to ICU ones and computes the conversions that ICU does not write
 * itself. `translate_strftime` builds a writing and a reading pattern side by side; in the writing
 * one a computed conversion is a mark inside quoted text, with its directive queued in the same
 * order. After ICU has formatted a value, `fill_computed` walks the text and swaps each mark for
 * the next queued conversion. The values come from a `conversion_context`, which holds its own
 * copy of the format's calendar set to the instant and remembers whether a field failed.
 */
#include "backend_icu/strftime_pattern.hpp"

#include <unicode/calendar.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/simpletz.h>
#include <unicode/tznames.h>

#include "formatting/parse_tz.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace halyx {
namespace locale {
namespace impl_icu {
namespace {

// A noncharacter: no locale text holds one, so every mark in ICU's output
// is one of ours. One in the pattern itself is kept as a conversion that
// writes it back.
constexpr char16_t mark = 0xFDD0;
// Stands as the conversion of a mark found in the pattern itself. A %\x01 written in a pattern is
// no computed conversion and is copied as literal text, so the two cannot meet.
constexpr char literal_mark = '\x01';

/// The ICU pattern of a name or composite conversion, null when ICU has none.
const char* icu_field(char16_t c)
{
    switch (c) {
    case 'a': return "EEE";
    case 'A': return "EEEE";
    case 'b':
    case 'h': return "MMM";
    case 'B': return "MMMM";
    case 'D': return "MM/dd/yy";
    case 'F': return "y-MM-dd";
    case 'p': return "a";
    case 'r': return "hh:mm:ss a";
    case 'R': return "HH:mm";
    case 'T': return "HH:mm:ss";
    default: return nullptr;
    }
}

/// The ICU field that reads a computed conversion back, null when none does.
const char* parse_field(char16_t c)
{
    // Computed conversions absent here, such as %e, %s and the week numbers, make the whole
    // pattern unparsable.
    switch (c) {
    case 'd': return "dd";
    case 'H': return "HH";
    case 'I': return "hh";
    case 'j': return "DDD";
    case 'm': return "MM";
    case 'M': return "mm";
    case 'P': return "a";
    case 'S': return "ss";
    case 'y': return "yy";
    case 'Y': return "y";
    case 'z': return "Z";
    case 'Z': return "z";
    default: return nullptr;
    }
}

/// Conversions whose text is computed here from the calendar's fields.
bool is_computed(char16_t c)
{
    // The range test comes before the cast, which would otherwise narrow U+0143 to 'C'. NUL is
    // excluded because strchr would find the string's terminator.
    return c < 0x80 && c != 0 && std::strchr("CdeGgHIjklmMPsSuUVwWyYzZ", static_cast<char>(c)) != nullptr;
}

/// Collects literal text and writes it quoted, as ICU patterns want it.
class literal_run {
public:
    explicit literal_run(icu::UnicodeString& out) : out_(out) {}
    void add(char16_t c) { text_.append(c); }
    void add(const icu::UnicodeString& s) { text_.append(s); }
    // Must run before a field is appended to the same pattern and once at the end. Text is
    // gathered into one run because two quoted runs side by side, 'a''b', would read as a'b in
    // ICU. An empty run writes nothing, since a bare '' is an apostrophe. The text o'clock becomes
    // 'o''clock'.
    void flush()
    {
        if (text_.isEmpty())
            return;
        out_.append(u'\'');
        for (int32_t i = 0; i < text_.length(); ++i) {
            const char16_t c = text_.charAt(i);
            out_.append(c);
            if (c == u'\'')
                out_.append(u'\'');
        }
        out_.append(u'\'');
        text_.remove();
    }

private:
    icu::UnicodeString& out_;
    icu::UnicodeString text_;
};

std::u32string to_u32(const icu::UnicodeString& s)
{
    std::u32string out;
    for (int32_t i = 0; i < s.length();) {
        const UChar32 c = s.char32At(i);
        out += static_cast<char32_t>(c);
        i += U16_LENGTH(c);
    }
    return out;
}

icu::UnicodeString from_u32(const std::u32string& s)
{
    icu::UnicodeString out;
    for (const char32_t c : s)
        out.append(static_cast<UChar32>(c));
    return out;
}

/// The fields one value is written from: the format's calendar at the
/// instant, and what the conversions need besides.
class conversion_context {
public:
    // The calendar is cloned because setting the time would change the one the format owns.
    // `status` runs on from getLocale into setTime, so a failure of either leaves `ok_` false.
    // Digits come from the format's number symbols; those still empty fall back to ASCII.
    conversion_context(const icu::SimpleDateFormat& format, UDate udate)
        : format_(format), udate_(udate), cal_(format.getCalendar()->clone())
    {
        UErrorCode status = U_ZERO_ERROR;
        locale_ = format.getLocale(ULOC_VALID_LOCALE, status);
        if (!cal_)
            throw std::bad_alloc();
        cal_->setTime(udate, status);
        ok_ = U_SUCCESS(status);
        digits_[0] = u'0';
        if (const auto* df = dynamic_cast<const icu::DecimalFormat*>(format.getNumberFormat())) {
            const icu::DecimalFormatSymbols* symbols = df->getDecimalFormatSymbols();
            for (int32_t d = 0; d < 10 && symbols; ++d)
                digits_[d] = symbols->getConstDigitSymbol(d);
        }
        for (int d = 0; d < 10; ++d)
            if (digits_[d].isEmpty())
                digits_[d] = icu::UnicodeString(static_cast<char16_t>(u'0' + d));
    }

    bool ok() const { return ok_; }

    icu::UnicodeString text(const util::strftime_directive& directive, const icu::UnicodeString& flagged_pattern);

private:
    // A failure is latched in `ok_` and the value returned then means nothing; the caller learns
    // of it from `ok()` at the end.
    int field(UCalendarDateFields f)
    {
        UErrorCode status = U_ZERO_ERROR;
        const int v = cal_->get(f, status);
        if (U_FAILURE(status))
            ok_ = false;
        return v;
    }

    /// The week-based year or week by ISO 8601's rule, in this calendar.
    int iso_week_field(UCalendarDateFields f)
    {
        // Works on a copy so that `cal_` keeps the locale's week rules. In the Gregorian calendar,
        // Friday 1 January 2021 gives week 53 of year 2020.
        std::unique_ptr<icu::Calendar> iso(cal_->clone());
        if (!iso)
            throw std::bad_alloc();
        iso->setFirstDayOfWeek(UCAL_MONDAY);
        iso->setMinimalDaysInFirstWeek(4);
        UErrorCode status = U_ZERO_ERROR;
        iso->setTime(udate_, status);
        const int v = iso->get(f, status);
        if (U_FAILURE(status))
            ok_ = false;
        return v;
    }

    /// The month as ICU numbers it: Hebrew non-leap years have no Adar I.
    int month_number()
    {
        int m = field(UCAL_MONTH);
        if (std::strcmp(cal_->getType(), "hebrew") == 0) {
            const int year = field(UCAL_EXTENDED_YEAR);
            // Seven years in each cycle of 19 are leap; adding 19 keeps the remainder from being
            // negative. For 5784 the remainder is 0, a leap year, and Nisan (index 7) is month 8;
            // for 5783 it is 12, so Nisan becomes month 7.
            const bool leap = ((7 * static_cast<long long>(year) + 1) % 19 + 19) % 19 < 7;
            if (!leap && m >= 6)
                --m;
        }
        return m + 1;
    }

    icu::UnicodeString localized_digits(const std::u32string& ascii) const
    {
        icu::UnicodeString out;
        for (const char32_t c : ascii) {
            if (c >= U'0' && c <= U'9')
                out.append(digits_[c - U'0']);
            else
                out.append(static_cast<UChar32>(c));
        }
        return out;
    }

    icu::UnicodeString icu_text(const icu::UnicodeString& pattern)
    {
        // The pattern is applied to a clone: `format_` is borrowed, and its slot remembers which
        // pattern it has.
        std::unique_ptr<icu::SimpleDateFormat> one(format_.clone());
        if (!one)
            throw std::bad_alloc();
        one->applyPattern(pattern);
        icu::UnicodeString out;
        one->format(udate_, out);
        return out;
    }

    icu::UnicodeString zone_abbreviation();

    const icu::SimpleDateFormat& format_;
    UDate udate_;
    std::unique_ptr<icu::Calendar> cal_;
    icu::Locale locale_;
    icu::UnicodeString digits_[10];
    bool ok_ = true;
};

/// The TZDB abbreviation (CET, EST) ICU keeps for a zone at an instant.
icu::UnicodeString tzdb_abbreviation(const icu::UnicodeString& zone_id, UDate udate, bool daylight)
{
    static std::mutex lock;
    static std::unique_ptr<icu::TimeZoneNames> names;
    static bool tried = false;
    const std::lock_guard<std::mutex> guard(lock);
    // Creation is tried once, even if it fails; without names the result is empty and the caller
    // falls back to ICU's own field. The lock covers the lookup as well as the creation.
    if (!tried) {
        tried = true;
        UErrorCode status = U_ZERO_ERROR;
        names.reset(icu::TimeZoneNames::createTZDBInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            names.reset();
    }
    icu::UnicodeString out;
    if (names)
        names->getDisplayName(zone_id, daylight ? UTZNM_SHORT_DAYLIGHT : UTZNM_SHORT_STANDARD, udate, out);
    return out;
}

icu::UnicodeString conversion_context::zone_abbreviation()
{
    const icu::TimeZone& zone = cal_->getTimeZone();
    icu::UnicodeString id;
    zone.getID(id);
    // A fixed offset is named as it was given, as the other backends name it.
    std::string name;
    id.toUTF8String(name);
    // Both tests are needed: `create_time_zone` also builds a SimpleTimeZone for a name ICU does
    // not know, and such a name is not an offset.
    if (dynamic_cast<const icu::SimpleTimeZone*>(&zone) != nullptr && util::utc_offset(name))
        return id;
    const bool daylight = field(UCAL_DST_OFFSET) != 0;
    icu::UnicodeString abbreviation = tzdb_abbreviation(id, udate_, daylight);
    if (!abbreviation.isEmpty())
        return abbreviation;
    return icu_text(icu::UnicodeString(u"z"));
}

icu::UnicodeString conversion_context::text(const util::strftime_directive& directive,
                                            const icu::UnicodeString& flagged_pattern)
{
    const char c = directive.conversion;
    // The mark is given back as itself; `fill_computed` steps past it and does not count it as
    // another conversion.
    if (c == literal_mark)
        return icu::UnicodeString(mark);
    auto change_case = [this](std::u32string& t, bool upper) {
        icu::UnicodeString u = from_u32(t);
        if (upper)
            u.toUpper(locale_);
        else
            u.toLower(locale_);
        t = to_u32(u);
    };
    long long number = 0;
    bool is_number = true;
    switch (c) {
    case 'C': number = field(UCAL_YEAR) / 100; break;
    case 'd':
    case 'e': number = field(UCAL_DATE); break;
    case 'G': number = iso_week_field(UCAL_YEAR_WOY); break;
    // The second remainder keeps the result in 0 to 99 for negative years: -1 gives 99.
    case 'g': number = ((iso_week_field(UCAL_YEAR_WOY) % 100) + 100) % 100; break;
    case 'V': number = iso_week_field(UCAL_WEEK_OF_YEAR); break;
    case 'H':
    case 'k': number = field(UCAL_HOUR_OF_DAY); break;
    case 'I':
    // UCAL_HOUR runs from 0 to 11, so noon and midnight come as 0 and are written as 12.
    case 'l': number = field(UCAL_HOUR) == 0 ? 12 : field(UCAL_HOUR); break;
    case 'j': number = field(UCAL_DAY_OF_YEAR); break;
    case 'm': number = month_number(); break;
    case 'M': number = field(UCAL_MINUTE); break;
    case 'S': number = field(UCAL_SECOND); break;
    // Rounds down, not toward zero, so instants before the epoch keep their second: -1500 ms is
    // -2.
    case 's': number = static_cast<long long>(std::floor(udate_ / 1000.0)); break;
    // ICU counts Sunday as 1. Here Sunday becomes (1 + 5) % 7 + 1 = 7 and Monday 1.
    case 'u': number = (field(UCAL_DAY_OF_WEEK) + 5) % 7 + 1; break;
    case 'w': number = field(UCAL_DAY_OF_WEEK) - 1; break;
    // Days before the year's first Sunday are week 0. In 2021, Friday 1 January gives (0 + 7 - 5)
    // / 7 = 0 and Sunday 3 January (2 + 7 - 0) / 7 = 1. %W does the same with Mondays, so that
    // Sunday is still in its week 0.
    case 'U': number = (field(UCAL_DAY_OF_YEAR) - 1 + 7 - (field(UCAL_DAY_OF_WEEK) - 1)) / 7; break;
    case 'W': number = (field(UCAL_DAY_OF_YEAR) - 1 + 7 - (field(UCAL_DAY_OF_WEEK) + 5) % 7) / 7; break;
    case 'y': number = ((field(UCAL_YEAR) % 100) + 100) % 100; break;
    case 'Y': number = field(UCAL_YEAR); break;
    default: is_number = false; break;
    }
    if (is_number) {
        const std::string ascii = std::to_string(number);
        // Flags are applied to the ASCII digits and the digits are replaced afterwards, so zeros
        // used as padding also come out in the locale's digits.
        return localized_digits(
            util::apply_strftime_flags(directive, std::u32string(ascii.begin(), ascii.end()), change_case));
    }
    icu::UnicodeString plain;
    if (c == 'z') {
        // Seconds of the offset are dropped, as the C library drops them.
        const long long offset = (static_cast<long long>(field(UCAL_ZONE_OFFSET)) + field(UCAL_DST_OFFSET)) / 1000;
        // The sign is split off first so that hours and minutes divide a non-negative number:
        // -12600 seconds is 210 minutes, written -0330.
        const long long minutes = (offset < 0 ? -offset : offset) / 60;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%c%02lld%02lld", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
        plain = icu::UnicodeString(buf, -1, icu::UnicodeString::kInvariant);
    } else if (c == 'Z') {
        plain = zone_abbreviation();
    } else if (c == 'P') {
        int32_t count = 0;
        const icu::UnicodeString* names = format_.getDateFormatSymbols()->getAmPmStrings(count);
        const int half = field(UCAL_AM_PM);
        if (names != nullptr && half >= 0 && half < count)
            plain = names[half];
    } else if (!flagged_pattern.isEmpty()) {
        plain = icu_text(flagged_pattern);
    }
    return from_u32(util::apply_strftime_flags(directive, to_u32(plain), change_case));
}

} // namespace

// The two patterns keep separate literal runs because a computed conversion is literal text in one
// and a field in the other. "%d %B" gives a quoted mark and space followed by MMMM for writing,
// and dd' 'MMMM for reading.
strftime_pattern translate_strftime(const icu::UnicodeString& in, const icu::UnicodeString& date,
                                    const icu::UnicodeString& time, const icu::UnicodeString& date_time)
{
    strftime_pattern result;
    literal_run literal(result.pattern);
    literal_run parse_literal(result.parse_pattern);
    auto add_literal = [&](const icu::UnicodeString& text) {
        literal.add(text);
        parse_literal.add(text);
    };
    auto add_field = [&](const icu::UnicodeString& field) {
        literal.flush();
        parse_literal.flush();
        result.pattern.append(field);
        result.parse_pattern.append(field);
    };
    auto computed = [&](const util::strftime_directive& directive, const icu::UnicodeString& flagged_pattern) {
        literal.add(mark);
        result.computed.push_back(directive);
        result.flagged_patterns.push_back(flagged_pattern);
        // Flags can change the width or case of the text, so a flagged conversion has no reading
        // field. The reading pattern then lacks that conversion and is of use only while
        // `parsable` holds.
        const char* field = directive.flagged() ? nullptr : parse_field(static_cast<char16_t>(directive.conversion));
        if (field == nullptr) {
            result.parsable = false;
            return;
        }
        parse_literal.flush();
        result.parse_pattern.append(icu::UnicodeString(field, -1, icu::UnicodeString::kInvariant));
    };
    const char16_t* const begin = in.getBuffer();
    const int32_t n = in.length();
    for (int32_t i = 0; i < n; ++i) {
        const char16_t c = in.charAt(i);
        if (c == mark) {
            util::strftime_directive directive;
            directive.conversion = literal_mark;
            computed(directive, icu::UnicodeString());
            continue;
        }
        if (c != u'%' || i + 1 == n) {
            add_literal(icu::UnicodeString(c));
            continue;
        }
        util::strftime_directive directive;
        int32_t j = static_cast<int32_t>(util::read_strftime_flags(begin + i + 1, begin + n, directive) - begin);
        // The pattern ended within the flags, so the rest is kept as text, percent sign included.
        if (j == n) {
            add_literal(in.tempSubString(i));
            break;
        }
        // A modifier is skipped only when a character follows; a final %E is copied as an unknown
        // conversion.
        if ((in.charAt(j) == u'E' || in.charAt(j) == u'O') && j + 1 < n)
            ++j;
        const char16_t conv = in.charAt(j);
        directive.conversion = conv < 0x80 ? static_cast<char>(conv) : 0;
        const bool whole_pattern = conv == u'x' || conv == u'X' || conv == u'c';
        const char* field = icu_field(conv);
        if (conv == u'%') {
            add_literal(icu::UnicodeString(u'%'));
        } else if (conv == u'n') {
            add_literal(icu::UnicodeString(u'\n'));
        } else if (conv == u't') {
            add_literal(icu::UnicodeString(u'\t'));
        } else if (is_computed(conv)) {
            // Tested before the flagged case, as these conversions carry their flags in the
            // directive and need no ICU pattern.
            computed(directive, icu::UnicodeString());
        } else if (directive.flagged() && (field != nullptr || whole_pattern)) {
            // The flags apply to the text ICU writes of the field or pattern.
            computed(directive, field != nullptr ? icu::UnicodeString(field, -1, icu::UnicodeString::kInvariant)
                           : conv == u'x'   ? date
                           : conv == u'X'   ? time
                                            : date_time);
        } else if (field != nullptr) {
            add_field(icu::UnicodeString(field, -1, icu::UnicodeString::kInvariant));
        } else if (whole_pattern) {
            add_field(conv == u'x' ? date : conv == u'X' ? time : date_time);
        } else {
            add_literal(in.tempSubString(i, j - i + 1));
        }
        i = j;
    }
    literal.flush();
    parse_literal.flush();
    return result;
}

bool fill_computed(icu::UnicodeString& text, const strftime_pattern& p, const icu::SimpleDateFormat& format,
                   UDate udate)
{
    // Spares cloning a calendar when there is nothing to fill in.
    if (p.computed.empty())
        return true;
    conversion_context context(format, udate);
    std::size_t next = 0;
    for (int32_t i = 0; i < text.length() && next < p.computed.size(); ++i) {
        if (text.charAt(i) != mark)
            continue;
        const icu::UnicodeString value = context.text(p.computed[next], p.flagged_patterns[next]);
        ++next;
        text.replace(i, 1, value);
        // Moves to the last character of the inserted value, so its text is not searched for
        // marks. An empty value steps back by one, and the loop then looks at the character that
        // moved into the mark's place.
        i += value.length() - 1;
    }
    return context.ok();
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
