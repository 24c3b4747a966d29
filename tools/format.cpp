// format: values written as numbers, currency, percentages, dates or times
// through a locale's formatting facets.
#include "tool.hpp"

#include <halyx/locale/date_time.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/manipulators.hpp>
#include <halyx/locale/time_zone.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <sstream>

namespace tool {
namespace {

namespace hl = halyx::locale;
namespace period = hl::period;

// The values add_format binds to the options and run_format reads. The option group lets exactly
// one of the mode flags or the pattern be given, so the code below never has to rank two modes.
struct format_options {
    std::string locale;  // taken from the operands
    bool number = false, currency = false, percent = false, date = false, time = false, datetime = false;
    bool spellout = false, ordinal = false;
    std::string pattern;
    std::string style;  // short, medium, long or full; empty: the backend's default
    std::string backend = "posix";
    bool iso = false;
    // An empty zone stands for local time; has_tz tells an explicit empty --tz from none at all.
    std::string tz;
    bool has_tz = false;
    std::vector<std::string> values;
};

// An optional sign and decimal digits only.
bool integer_text(const std::string& s)
{
    // One leading sign is skipped. "-5" finds its first other character at 1, so digits start
    // there; "--5" finds it at 2, so the scan starts at 0 and the sign itself fails the digit
    // test, as it does for a lone "-".
    const std::size_t digits = s.find_first_not_of("+-") == 1 ? 1 : 0;
    return s.size() > digits && s.find_first_not_of("0123456789", digits) == std::string::npos;
}

// The whole text has to be used up: "12x" stops at the x and fails, and so does a number beyond
// long long, through ERANGE. `out` is written even when the result is false, so look at it only
// after true.
bool parse_integer(const std::string& s, long long& out)
{
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise be taken for this one.
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && *end == '\0' && errno == 0;
}

// Beyond long long, up to 2^64 - 1; strtoull would wrap a negative value.
bool parse_unsigned(const std::string& s, unsigned long long& out)
{
    // integer_text refuses the empty string, so s[0] is a real character here.
    if (!integer_text(s) || s[0] == '-')
        return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoull(s.c_str(), &end, 10);
    return *end == '\0' && errno == 0;
}

// Takes whatever strtod does, so also exponents, hexadecimal, "inf" and "nan", which write_real
// has to tell apart. A value too large for a double, such as 1e999, sets ERANGE and is refused.
bool parse_real(const std::string& s, double& out)
{
    errno = 0;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && *end == '\0' && errno == 0;
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool leap_year(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table; parse_time tests that first in the same
// condition.
int days_in_month(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap_year(y) ? 29 : days[m - 1];
}

// Empty (local time), or a fixed offset as the library reads one: nothing it
// would silently take for UTC.
bool known_time_zone(const std::string& tz)
{
    // IANA names fail here whatever the backend; run_format admits them separately for icu.
    return tz.empty() || hl::time_zone::fixed_offset(tz).has_value();
}

// Seconds since the epoch, or YYYY-MM-DD[THH:MM[:SS]] in the time zone.
std::time_t parse_time(const std::string& s, const std::locale& loc, const std::string& tz)
{
    // A plain integer wins over a date, so "2026" is 2026 seconds after the epoch and not a year.
    // "2026-07-04" leaves text after the first number and goes on to the date form.
    long long seconds = 0;
    if (parse_integer(s, seconds))
        return static_cast<std::time_t>(seconds);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    char sep = 'T';
    int consumed = 0;
    // Each %n stores the length read so far and is not counted in the result. "2026-07-04T12:30"
    // gives 6 fields and 16 characters; with a trailing ":" there are still 6 fields and 16
    // characters, but the text has 17, so the length test below refuses it.
    const int fields = std::sscanf(s.c_str(), "%4d-%2d-%2d%n%c%2d:%2d%n:%2d%n", &y, &mo, &d, &consumed, &sep, &h, &mi,
                                   &consumed, &sec, &consumed);
    // 3 fields are a date, 6 add hours and minutes, 7 add seconds. An hour without minutes gives 5
    // and is refused, as is a lone character after the date, which gives 4.
    const bool shape = (fields == 3 || fields == 6 || fields == 7) && (fields == 3 || sep == 'T' || sep == ' ') &&
                       static_cast<std::size_t>(consumed) == s.size();
    if (!shape)
        throw error("format: not a time: " + s + " (seconds since 1970, or YYYY-MM-DD[THH:MM[:SS]])");
    // As date(1) does, a day or time that does not exist is refused rather
    // than carried into the next month or day.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > days_in_month(y, mo))
        throw error("format: no such date: " + s);
    // The lower bounds matter because %2d also reads a sign, as in "-1". A leap second, 60, is
    // refused.
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 59)
        throw error("format: no such time of day: " + s);
    const hl::calendar cal(loc, tz);
    // Months count from 0 in the library, so July, 7 in the text, is passed as 6.
    const hl::date_time t(period::year(y) + period::month(mo - 1) + period::day(d) + period::hour(h) +
                              period::minute(mi) + period::second(sec),
                          cal);
    // Turns an instant back into its six fields in the same calendar and zone, and tells whether
    // they are the ones typed in.
    const auto shows = [&](double at) {
        const hl::date_time x(at, cal);
        return x.get(period::year()) == y && x.get(period::month()) == mo - 1 && x.get(period::day()) == d &&
               x.get(period::hour()) == h && x.get(period::minute()) == mi && x.get(period::second()) == sec;
    };
    // A wall time the zone skips (a daylight saving gap) names no instant,
    // and date(1) refuses it too; one the zone shows twice is the first.
    const double at = t.time();
    // For a skipped wall time the calendar has to settle on some other one, so the fields read
    // back differ from the input.
    if (!shows(at))
        throw error("format: no such time in " + (tz.empty() ? std::string("the local time zone") : tz) + ": " + s);
    // Looks for an earlier instant with the same wall time, half an hour, one hour or two hours
    // before. If 02:30 occurs twice an hour apart and `at` is the second, only the 3600 shift
    // shows 02:30 again and replaces it; if `at` is the first already, no shift matches and it
    // stays.
    double first = at;
    for (const int shift : {1800, 3600, 7200})
        if (shows(at - shift))
            first = at - shift;
    return static_cast<std::time_t>(first);
}

// As many decimals as the user wrote, so that 1234567.25 stays whole and
// 1e20 is written in full, as printf("%'.0f") writes it; hexadecimal,
// infinite and NaN values as the stream writes them.
void write_real(std::ostream& out, const std::string& text, double x)
{
    const std::size_t e = text.find_first_of("eE");
    // These letters occur in hexadecimal numbers, "inf" and "nan" but not in a decimal one, whose
    // only letter is the exponent's e.
    const bool decimal = text.find_first_of("pPxXiInN") == std::string::npos;
    if (!decimal) {
        out << x;
        return;
    }
    // Without an exponent `e` is npos, and substr then returns the whole text.
    const std::string mantissa = text.substr(0, e);
    const std::size_t dot = mantissa.find('.');
    // "1234567.25" has 10 characters and its point at 7, which leaves 10 - 7 - 1 = 2 decimals.
    long long decimals = dot == std::string::npos ? 0 : static_cast<long long>(mantissa.size() - dot - 1);
    if (e != std::string::npos) {
        errno = 0;
        const long long exponent = std::strtoll(text.c_str() + e + 1, nullptr, 10);
        // The exponent moves the point: 1.25e1 needs 2 - 1 = 1 decimal (12.5), 1.5e-3 needs 1 + 3
        // = 4 (0.0015), and 1e20 would need -20, raised to 0. Clamping it to 400 either way first
        // keeps the subtraction from overflowing.
        decimals = errno == ERANGE ? 0 : std::max(0LL, decimals - std::max(-400LL, std::min(400LL, exponent)));
    }
    // Beyond the digits a double holds, more decimals are noise.
    decimals = std::min(decimals, 400LL);
    // The same stream writes the values that follow, so fixed notation and this value's precision
    // must not stay on it.
    const auto flags = out.flags();
    const auto precision = out.precision();
    out << std::fixed;
    out.precision(static_cast<std::streamsize>(decimals));
    out << x;
    out.flags(flags);
    out.precision(precision);
}

// Checks the options against each other before building a locale, then formats into a string.
// Since standard output is written only at the end, one bad value among several leaves no partial
// output.
int run_format(format_options& o)
{
    // Has to come before the emptiness test: a locale name alone leaves no value to write.
    o.locale = take_locale(o.values);
    if (o.values.empty())
        throw error("format: VALUE is required");
    // Only icu writes these; the others would print a plain number or ignore the style.
    const bool icu = o.backend == "icu";
    // At most one of the three can be set, as the option group admits a single mode; null means
    // the chosen mode works with either kind of backend.
    const char* icu_only = o.percent ? "--percent" : o.spellout ? "--spellout" : o.ordinal ? "--ordinal" : nullptr;
    if (!icu && icu_only)
        throw error(std::string("format: ") + icu_only + " needs --backend icu (the " + o.backend +
                    " backend writes a plain number)");
    // A --pattern is refused together with --style as well, since it spells out its own layout.
    if (!o.style.empty() && !(o.date || o.time || o.datetime))
        throw error("format: --style applies to --date, --time and --datetime");
    if (!icu && !o.style.empty())
        throw error("format: --style needs --backend icu (the " + o.backend + " backend has one style only)");
    if (!known_time_zone(o.tz) && !(icu && hl::time_zone::is_iana_name(o.tz)))
        throw error("format: unknown time zone: " + o.tz +
                    (icu ? " (an IANA name such as Europe/Berlin, or GMT or UTC with an offset such as UTC+2)"
                         : " (GMT or UTC with an offset such as UTC+2 or GMT-3:30; IANA names need --backend icu)"));
    const std::locale loc = make_locale(o.locale, o.backend);
    // Dates are given in the Gregorian calendar whatever calendar the locale
    // shows them in.
    const std::locale input_calendar = make_locale("C", o.backend);
    // The stream works in the locale's own encoding, while the pattern comes in, and the result
    // goes out, as UTF-8.
    const std::string encoding = text_encoding(o.locale);
    const bool timed = o.date || o.time || o.datetime || !o.pattern.empty();
    std::ostringstream out;
    out.imbue(loc);
    if (o.has_tz)
        out << hl::as::time_zone(o.tz);
    // Read back from the stream rather than from the option, so that dates are parsed in the very
    // zone they are written in, also when --tz was not given.
    const std::string tz = hl::ios_info::get(out).time_zone();
    if (o.number)
        out << hl::as::number;
    // The only place --iso is looked at; with other modes it changes nothing.
    if (o.currency)
        out << hl::as::currency << (o.iso ? hl::as::currency_iso : hl::as::currency_default);
    if (o.percent)
        out << hl::as::percent;
    if (o.date)
        out << hl::as::date;
    if (o.time)
        out << hl::as::time;
    if (o.datetime)
        out << hl::as::datetime;
    if (o.spellout)
        out << hl::as::spellout;
    if (o.ordinal)
        out << hl::as::ordinal;
    // The option's check admits four names, so the last branch of each chain can only be "full".
    // Date and time styles are both set, whichever of the three modes is on.
    if (!o.style.empty()) {
        const std::uint64_t d = o.style == "short"    ? hl::date_style_short
                                : o.style == "medium" ? hl::date_style_medium
                                : o.style == "long"   ? hl::date_style_long
                                                      : hl::date_style_full;
        const std::uint64_t t = o.style == "short"    ? hl::time_style_short
                                : o.style == "medium" ? hl::time_style_medium
                                : o.style == "long"   ? hl::time_style_long
                                                      : hl::time_style_full;
        hl::ios_info::get(out).date_flags(d);
        hl::ios_info::get(out).time_flags(t);
    }
    if (!o.pattern.empty())
        out << hl::as::ftime(from_utf8(o.pattern, encoding).c_str());
    // The order of attempts matters: signed, then unsigned, then a refusal of longer integers, and
    // only then reals. 18446744073709551615 fails as long long but fits unsigned;
    // 18446744073709551616 fits neither and is refused before parse_real could round it.
    for (const std::string& v : o.values) {
        long long i = 0;
        unsigned long long u = 0;
        double x = 0;
        // Input is read through the "C" locale's calendar, output goes through the stream's own
        // locale.
        if (timed)
            out << parse_time(v, input_calendar, tz);
        else if (parse_integer(v, i))
            out << i;
        else if (parse_unsigned(v, u))
            out << u;
        else if (integer_text(v))
            // As a double it would come out rounded: 1e+20 for 99999999999999999999.
            throw error("format: integer out of range: " + v + " (at most 64 bits; write it as 1e20 for a real)");
        else if (parse_real(v, x) && (o.percent || o.spellout || o.ordinal))
            out << x; // the decimals written are not those of the percentage or the words
        else if (parse_real(v, x))
            write_real(out, v, x);
        else
            throw error("format: not a number: " + v);
        out << '\n';
    }
    // Reached only when every value was accepted.
    std::cout << to_utf8(out.str(), encoding);
    return ok;
}

} // namespace

// The parser writes into the options after this function has returned, so they live in a
// shared_ptr that the returned callback holds; the pointer to `values` stays good for as long as
// that callback exists.
command add_format(CLI::App& parent)
{
    auto o = std::make_shared<format_options>();
    CLI::App* app = parent.add_subcommand("format", "Write values through a locale's formatting: numbers, currency, "
                                                    "dates and times (seconds since 1970 or "
                                                    "YYYY-MM-DD[THH:MM[:SS]]).");
    CLI::Option_group* mode = app->add_option_group("mode", "what the values are");
    mode->add_flag("--number", o->number, "numbers with the locale's separators");
    mode->add_flag("--currency", o->currency, "amounts of the locale's currency");
    mode->add_flag("--percent", o->percent, "percentages, 0.25 as 25 % (--backend icu)");
    mode->add_flag("--spellout", o->spellout, "numbers in words (--backend icu)");
    mode->add_flag("--ordinal", o->ordinal, "ordinal numbers: 1st, 2nd (--backend icu)");
    mode->add_flag("--date", o->date, "dates");
    mode->add_flag("--time", o->time, "times of day");
    mode->add_flag("--datetime", o->datetime, "dates with times");
    mode->add_option("--pattern", o->pattern, "times through a strftime pattern, e.g. '%A %d %B'");
    // Exactly one: no mode and two modes are both refused by the parser.
    mode->require_option(1);
    app->add_flag("--iso", o->iso, "currency by its ISO 4217 code");
    app->add_option("--style", o->style, "the style of --date, --time, --datetime (--backend icu)")
        ->check(CLI::IsMember({"short", "medium", "long", "full"}));
    app->add_option("--tz", o->tz,
                    "time zone: GMT or UTC with an offset such as UTC+2, GMT+0530 or GMT-3:30, or with --backend icu "
                    "an IANA name such as Europe/Berlin (default: local); a YYYY-MM-DDTHH:MM the zone skips at a "
                    "daylight saving change is refused, one it shows twice is the earlier instant");
    add_backend_option(app, o->backend);
    app->add_option("operands", o->values,
                    "[NAME] VALUE...: the locale (default: the environment's), then the values to write");
    add_examples(app, {"halyx-locale format de_DE.UTF-8 --currency --iso 1234.5",
                       "halyx-locale format de_DE.UTF-8 --backend icu --spellout 1234",
                       "halyx-locale format en_US.UTF-8 --backend icu --date --style full --tz America/New_York "
                       "2026-07-04"});
    return {app, [o, app] {
                // Counted in the callback because it is known only once the command line has been
                // parsed.
                o->has_tz = app->count("--tz") > 0;
                return run_format(*o);
            },
            &o->values};
}

} // namespace tool
