// Dates and times written through the icu backend read back through it, in
// every style and in zones whose names change with the season, and leave
// what follows them on the stream. ICU's own parse of ICU's own text is the
// value expected.
#include "icu_oracle.hpp"

#include <halyx/locale/formatting.hpp>
#include <halyx/locale/manipulators.hpp>

#include <gtest/gtest.h>

#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

namespace as = halyx::locale::as;

namespace {

using manip = std::ios_base& (*)(std::ios_base&);

// Each row pairs the stream manipulators with the ICU styles that must mean the same. If the two
// sides disagree, the expected value is read from a different text than the one the stream wrote.
struct style_pair {
    manip date, time;
    icu::DateFormat::EStyle icu_date, icu_time;
};

// The last two rows mix a short and a full style, so using one length for both parts would show.
// With kind::date or kind::time only half of a row is used.
const style_pair styles[] = {
    {as::date_short, as::time_short, icu::DateFormat::kShort, icu::DateFormat::kShort},
    {as::date_medium, as::time_medium, icu::DateFormat::kMedium, icu::DateFormat::kMedium},
    {as::date_long, as::time_long, icu::DateFormat::kLong, icu::DateFormat::kLong},
    {as::date_full, as::time_full, icu::DateFormat::kFull, icu::DateFormat::kFull},
    {as::date_short, as::time_full, icu::DateFormat::kShort, icu::DateFormat::kFull},
    {as::date_full, as::time_short, icu::DateFormat::kFull, icu::DateFormat::kShort},
};

enum class kind { date, time, date_time };

std::unique_ptr<icu::DateFormat> icu_format(kind k, const style_pair& s, const char* locale, const char* zone)
{
    const icu::Locale loc(locale);
    std::unique_ptr<icu::DateFormat> f(k == kind::date   ? icu::DateFormat::createDateInstance(s.icu_date, loc)
                                       : k == kind::time ? icu::DateFormat::createTimeInstance(s.icu_time, loc)
                                                         : icu::DateFormat::createDateTimeInstance(s.icu_date, s.icu_time, loc));
    // The zone is set after creation, as the factories take none and start with the default zone.
    // The format owns it from here on.
    f->adoptTimeZone(icu::TimeZone::createTimeZone(zone));
    return f;
}

/// What ICU reads back from its own text of `t`, in seconds.
double icu_reads(kind k, const style_pair& s, const char* locale, const char* zone, std::time_t t)
{
    const std::unique_ptr<icu::DateFormat> f = icu_format(k, s, locale, zone);
    icu::UnicodeString text;
    f->format(static_cast<UDate>(t) * 1000.0, text);
    UErrorCode status = U_ZERO_ERROR;
    // The result is often not `t`, since the text holds only part of it. For the time of 12:00 UTC
    // the parse has no date to go by and gives 1970-01-01 12:00, or 43200; for a date alone it
    // gives midnight in the zone.
    const UDate back = f->parse(text, status);
    EXPECT_TRUE(U_SUCCESS(status)) << icu_test::utf8(text);
    // Rounds down, also for values before 1970, where a cast to an integer would round towards
    // zero.
    return std::floor(back / 1000.0);
}

// Taking std::ios_base lets the same settings be applied to the output and the input stream, which
// must agree for the text to be read back.
void set_styles(std::ios_base& s, kind k, const style_pair& st)
{
    if (k == kind::date) {
        as::date(s);
        st.date(s);
    } else if (k == kind::time) {
        as::time(s);
        st.time(s);
    } else {
        as::datetime(s);
        st.date(s);
        st.time(s);
    }
}

std::string shown(const std::string& text)
{
    return text;
}

// Makes wide text printable in a failure trace, as the narrow overload does by returning its text
// unchanged. Each wchar_t is copied as one code point.
std::string shown(const std::wstring& text)
{
    const std::u32string u(text.begin(), text.end());
    return icu_test::utf8(icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(u.data()),
                                                        static_cast<int32_t>(u.size())));
}

struct locale_row {
    const char* posix;
    const char* icu;
};

void PrintTo(const locale_row& r, std::ostream* os)
{
    *os << r.posix;
}

// Rows that differ only in the code set share an ICU locale, and so the same expected values; the
// encoding of the text must not change the instant read from it.
const locale_row locales[] = {
    {"ko_KR.UTF-8", "ko_KR"},      {"de_DE.UTF-8", "de_DE"},      {"en_US.UTF-8", "en_US"},
    {"fr_FR.UTF-8", "fr_FR"},      {"ja_JP.UTF-8", "ja_JP"},      {"ru_RU.UTF-8", "ru_RU"},
    {"ar_EG.UTF-8", "ar_EG"},      {"he_IL.UTF-8", "he_IL"},      {"bg_BG.UTF-8", "bg_BG"},
    {"az_AZ.UTF-8", "az_AZ"},      {"ko_KR.EUC-KR", "ko_KR"},     {"ru_RU.KOI8-R", "ru_RU"},
    {"en_US.ISO-8859-1", "en_US"}, {"fr_FR.ISO-8859-1", "fr_FR"}, {"ar_EG.ISO-8859-6", "ar_EG"},
};

// Lord Howe moves its clocks by half an hour, and GMT+05:30 is an offset that is not a whole hour.
// Tokyo and UTC keep one offset in both seasons.
const char* const zones[] = {"Europe/Berlin", "America/New_York", "Asia/Tokyo", "Australia/Lord_Howe", "UTC",
                             "GMT+05:30"};

// 2026-01-15 and 2026-07-15, 12:00 UTC: both halves of the year, whole minutes.
const std::time_t instants[] = {1768478400, 1784116800};

class icu_time_read_back : public ::testing::TestWithParam<locale_row> {
protected:
    // Six zones, two instants, three kinds and six styles make 216 round trips for each locale and
    // character type.
    template<typename CharType>
    void every_style_zone_and_season()
    {
        const std::locale l = icu_test::icu_locale(GetParam().posix);
        for (const char* zone : zones) {
            for (const std::time_t t : instants) {
                for (const kind k : {kind::date, kind::time, kind::date_time}) {
                    for (const style_pair& st : styles) {
                        // A new stream for each combination keeps the styles of the previous one
                        // from staying set.
                        std::basic_ostringstream<CharType> out;
                        out.imbue(l);
                        out << as::time_zone(zone);
                        set_styles(out, k, st);
                        // The tail is written as single characters, so its digits are ASCII in
                        // each locale and the date or time style set on the stream does not apply
                        // to them.
                        out << t << CharType(' ') << CharType('4') << CharType('2');
                        const std::basic_string<CharType> text = out.str();
                        SCOPED_TRACE(shown(text));
                        SCOPED_TRACE(zone);
                        std::basic_istringstream<CharType> in(text);
                        in.imbue(l);
                        in >> as::time_zone(zone);
                        // The reader gets the same zone and styles as the writer, because a short
                        // text names neither and could not be understood without them.
                        set_styles(in, k, st);
                        std::time_t back = 0;
                        in >> back;
                        EXPECT_FALSE(in.fail());
                        EXPECT_EQ(static_cast<double>(back), icu_reads(k, st, GetParam().icu, zone, t));
                        // as::number takes the stream out of its date or time style, so the tail
                        // is read as a plain integer. A parse that had taken a digit of it, or
                        // left some of the date behind, would not give 42.
                        int following = 0;
                        in >> as::number >> following;
                        EXPECT_EQ(following, 42);
                        // Only a date with a time determines the whole instant. Even the short
                        // time style loses nothing here, since both instants are whole minutes.
                        if (k == kind::date_time) {
                            EXPECT_EQ(back, t);
                        }
                    }
                }
            }
        }
    }
};

TEST_P(icu_time_read_back, narrow)
{
    every_style_zone_and_season<char>();
}

TEST_P(icu_time_read_back, wide)
{
    if (std::string(GetParam().posix).find("UTF-8") == std::string::npos)
        GTEST_SKIP() << "wide text is the same as in UTF-8";
    every_style_zone_and_season<wchar_t>();
}

INSTANTIATE_TEST_SUITE_P(locales, icu_time_read_back, ::testing::ValuesIn(locales),
                         [](const ::testing::TestParamInfo<locale_row>& p) {
                             // GoogleTest does not accept dots or hyphens in test names, so
                             // "fr_FR.ISO-8859-1" becomes "fr_FR_ISO_8859_1". The names must also
                             // stay distinct, so each row needs its own POSIX name.
                             std::string name = p.param.posix;
                             for (char& c : name)
                                 if (c == '.' || c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
