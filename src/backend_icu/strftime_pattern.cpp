#include "backend_icu/strftime_pattern.hpp"

#include <cstdio>
#include <cstring>

namespace halyx {
namespace locale {
namespace impl_icu {
namespace {

constexpr char16_t mark_base = 0xE000;

const char* computed_conversions = "CeGgklsuUVwW";

bool is_computed(char16_t c)
{
    return c < 0x80 && c != 0 && std::strchr(computed_conversions, static_cast<char>(c)) != nullptr;
}

/// The ICU pattern of conversion `c`, or null when it has none.
const char* icu_field(char16_t c)
{
    switch (c) {
    case 'a': return "EEE";
    case 'A': return "EEEE";
    case 'b':
    case 'h': return "MMM";
    case 'B': return "MMMM";
    case 'd': return "dd";
    case 'D': return "MM/dd/yy";
    case 'F': return "y-MM-dd";
    case 'H': return "HH";
    case 'I': return "hh";
    case 'j': return "DDD";
    case 'm': return "MM";
    case 'M': return "mm";
    case 'p':
    case 'P': return "a";
    case 'r': return "hh:mm:ss a";
    case 'R': return "HH:mm";
    case 'S': return "ss";
    case 'T': return "HH:mm:ss";
    case 'y': return "yy";
    case 'Y': return "y";
    case 'z': return "Z";
    case 'Z': return "z";
    default: return nullptr;
    }
}

/// Collects literal text and writes it quoted, as ICU patterns want it.
class literal_run {
public:
    explicit literal_run(icu::UnicodeString& out) : out_(out) {}
    void add(char16_t c) { text_.append(c); }
    void add(const icu::UnicodeString& s) { text_.append(s); }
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

int iso_week_year(const std::tm& tm, int& week)
{
    // The ISO week holding this day's Thursday decides year and week.
    const int wday = (tm.tm_wday + 6) % 7; // Monday 0
    const int thursday_yday = tm.tm_yday - wday + 3;
    int year = tm.tm_year + 1900;
    auto days_in = [](int y) { return (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 366 : 365; };
    int yday = thursday_yday;
    if (yday < 0) {
        --year;
        yday += days_in(year);
    } else if (yday >= days_in(year)) {
        yday -= days_in(year);
        ++year;
    }
    week = yday / 7 + 1;
    return year;
}

std::string computed(char c, const std::tm& tm, long long seconds)
{
    char buf[32];
    int week = 0;
    const int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    switch (c) {
    case 'C': std::snprintf(buf, sizeof buf, "%02d", (tm.tm_year + 1900) / 100); break;
    case 'e': std::snprintf(buf, sizeof buf, "%2d", tm.tm_mday); break;
    case 'G': std::snprintf(buf, sizeof buf, "%d", iso_week_year(tm, week)); break;
    case 'g': std::snprintf(buf, sizeof buf, "%02d", ((iso_week_year(tm, week) % 100) + 100) % 100); break;
    case 'k': std::snprintf(buf, sizeof buf, "%2d", tm.tm_hour); break;
    case 'l': std::snprintf(buf, sizeof buf, "%2d", hour12); break;
    case 's': std::snprintf(buf, sizeof buf, "%lld", seconds); break;
    case 'u': std::snprintf(buf, sizeof buf, "%d", tm.tm_wday == 0 ? 7 : tm.tm_wday); break;
    case 'U': std::snprintf(buf, sizeof buf, "%02d", (tm.tm_yday + 7 - tm.tm_wday) / 7); break;
    case 'V':
        iso_week_year(tm, week);
        std::snprintf(buf, sizeof buf, "%02d", week);
        break;
    case 'w': std::snprintf(buf, sizeof buf, "%d", tm.tm_wday); break;
    case 'W': std::snprintf(buf, sizeof buf, "%02d", (tm.tm_yday + 7 - (tm.tm_wday + 6) % 7) / 7); break;
    default: buf[0] = '\0'; break;
    }
    return buf;
}

} // namespace

strftime_pattern translate_strftime(const icu::UnicodeString& in, const icu::UnicodeString& date,
                                    const icu::UnicodeString& time, const icu::UnicodeString& date_time)
{
    strftime_pattern result;
    literal_run literal(result.pattern);
    const int32_t n = in.length();
    for (int32_t i = 0; i < n; ++i) {
        const char16_t c = in.charAt(i);
        if (c != u'%' || i + 1 == n) {
            literal.add(c);
            continue;
        }
        int32_t j = i + 1;
        if ((in.charAt(j) == u'E' || in.charAt(j) == u'O') && j + 1 < n)
            ++j;
        const char16_t conv = in.charAt(j);
        const char* field = icu_field(conv);
        if (conv == u'%') {
            literal.add(u'%');
        } else if (conv == u'n') {
            literal.add(u'\n');
        } else if (conv == u't') {
            literal.add(u'\t');
        } else if (field != nullptr || conv == u'x' || conv == u'X' || conv == u'c') {
            literal.flush();
            if (field != nullptr)
                result.pattern.append(icu::UnicodeString(field, -1, icu::UnicodeString::kInvariant));
            else
                result.pattern.append(conv == u'x' ? date : conv == u'X' ? time : date_time);
        } else if (is_computed(conv)) {
            literal.add(static_cast<char16_t>(mark_base + conv));
            result.has_computed = true;
        } else {
            literal.add(in.tempSubString(i, j - i + 1));
        }
        i = j;
    }
    literal.flush();
    return result;
}

void fill_computed(icu::UnicodeString& text, const std::tm& tm, long long seconds)
{
    for (int32_t i = 0; i < text.length(); ++i) {
        const char16_t c = text.charAt(i);
        if (c < mark_base || c >= mark_base + 0x80 || !is_computed(static_cast<char16_t>(c - mark_base)))
            continue;
        const std::string value = computed(static_cast<char>(c - mark_base), tm, seconds);
        const icu::UnicodeString u(value.c_str(), -1, icu::UnicodeString::kInvariant);
        text.replace(i, 1, u);
        i += u.length() - 1;
    }
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
