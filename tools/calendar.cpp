// calendar: a month view like cal(1), in the locale's language and calendar,
// starting on the locale's first day of the week, with its week numbers.
#include "table.hpp"
#include "tool.hpp"

#include <halyx/locale/date_time.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/message.hpp> // before manipulators.hpp, whose as::details would hide details
#include <halyx/locale/manipulators.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <sstream>

namespace tool {
namespace {

namespace hl = halyx::locale;
namespace period = hl::period;

// Prints one month as a grid of weeks, with dates reckoned in the locale's own calendar. The
// command's handler sorts the operands into a locale and an optional year and month; run_calendar
// then takes a missing month from the clock, checks the ranges and lays out the rows. Months
// travel as ordinals from 1 and become dates in month_start, whose null result also serves to
// count the months of a year. Calendar and formatting both work in GMT, so headers and cells agree
// on the date.
struct calendar_options {
    std::vector<std::string> operands;  // [NAME] [YEAR MONTH]
    std::string locale;
    std::string backend = "posix";
    int year = 0;
    int month = 0;  // 1..12
};

// The whole text must be consumed: "12x" leaves `end` at the x and is refused, while leading
// blanks and a sign pass, as strtol takes them. Whether the number suits a year or month is left
// to run_calendar.
int whole_number(const char* what, const std::string& text)
{
    // strtol sets errno on overflow but does not clear it on success, so a stale value would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Empty text needs its own test: strtol leaves `end` on the terminating null there, just as
    // after a full parse.
    if (text.empty() || *end != '\0' || errno != 0 || v < INT_MIN || v > INT_MAX)
        throw error(std::string("calendar: ") + what + " must be a whole number, not " + text);
    return static_cast<int>(v);
}

/// Noon of the first day of the `ordinal`-th month (from 1) of `year`, both
/// counted in the calendar's own way: a Hebrew leap year has 13 months. Null
/// when the year has fewer months.
std::unique_ptr<hl::date_time> month_start(const hl::calendar& cal, int year, int ordinal)
{
    auto day = std::make_unique<hl::date_time>(period::year(year) + period::month(0) + period::day(1) +
                                                   period::hour(12) + period::minute(0) + period::second(0),
                                               cal);
    // Stepping counts the months that really occur, even where the calendar skips a month number
    // in some years. An ordinal below 1 takes no step and yields the first month, so the caller
    // must check for it.
    for (int i = 1; i < ordinal; ++i) {
        *day += period::month(1);
        if (day->get(period::year()) != year)
            return nullptr;
    }
    return day;
}

/// The months of `year` in the calendar (12, or 13 in a Hebrew leap year).
int months_in_year(const hl::calendar& cal, int year)
{
    int n = 1;
    // The bound ends the loop even if stepping never leaves the year.
    while (n < 20 && month_start(cal, year, n + 1))
        ++n;
    return n;
}

int run_calendar(calendar_options& o, bool explicit_month)
{
    // The locale's calendar counts YEAR and MONTH; the tool's catalog
    // translates the headers.
    const std::locale loc = make_locale_with_catalog(o.locale, o.backend);
    const std::string encoding = text_encoding(o.locale);
    const hl::calendar cal(loc, "GMT");
    if (!explicit_month) {
        const hl::date_time now(static_cast<double>(std::time(nullptr)), cal);
        o.year = now.get(period::year());
        // Finds the ordinal whose month number equals today's, as the two can differ. Without a
        // match the month stays 20, which the range check below refuses for a year of 12 or 13
        // months.
        for (o.month = 1; o.month < 20; ++o.month) {
            const std::unique_ptr<hl::date_time> start = month_start(cal, o.year, o.month);
            if (start && start->get(period::month()) == now.get(period::month()))
                break;
        }
    }
    if (o.year < 1 || o.year > 9999)
        throw error("calendar: YEAR must be 1 to 9999, not " + std::to_string(o.year));
    const int months = months_in_year(cal, o.year);
    if (o.month < 1 || o.month > months)
        throw error("calendar: MONTH must be 1 to " + std::to_string(months) + ", not " + std::to_string(o.month));

    // Dereferencing is sound only after the range check above, since month_start returns null past
    // the last month.
    const hl::date_time first = *month_start(cal, o.year, o.month);
    auto text = [&](const char* pattern, const hl::date_time& d) {
        std::ostringstream out;
        out.imbue(loc);
        out << hl::as::gmt << hl::as::ftime(pattern) << static_cast<std::time_t>(d.time());
        return to_utf8(out.str(), encoding);
    };

    const int first_day = cal.first_day_of_week();  // 1 = Sunday
    table t;
    t.align_right(true);
    std::vector<std::string> header{to_utf8(hl::translate("calendar", "Wk").str(loc), encoding)};
    // The local weekday 1 is the territory's first day: find a day for each column.
    hl::date_time column_day = first;
    while (column_day.get(period::day_of_week()) != first_day)
        column_day += period::day(1);
    for (int i = 0; i < 7; ++i) {
        std::string name = text("%a", column_day);
        header.push_back(name);
        column_day += period::day(1);
    }
    t.row(header);

    const int days = first.maximum(period::day());
    // Blank cells before day 1. A month starting on Sunday (1) in a Monday-first locale (2) gives
    // (1 - 2 + 7) % 7 = 6, so `d` runs from -5 and day 1 lands in the last column.
    const int lead = (first.get(period::day_of_week()) - first_day + 7) % 7;
    std::vector<std::string> row;
    hl::date_time day = first;
    for (int d = 1 - lead; d <= days; ++d) {
        if (row.empty()) {
            // Leading blanks have no date in this month, so the first row takes its week number
            // from day 1.
            const hl::date_time in_month = d < 1 ? first : day;
            row.push_back(std::to_string(in_month.get(period::week_of_year())));
        }
        row.push_back(d < 1 ? "" : std::to_string(d));
        if (d >= 1)
            day += period::day(1);
        // Eight cells are the week number and seven days.
        if (row.size() == 8) {
            t.row(row);
            row.clear();
        }
    }
    if (!row.empty())
        t.row(row);
    std::cout << text("%B %Y", first) << '\n';
    t.print(std::cout);
    return ok;
}

} // namespace

command add_calendar(CLI::App& parent)
{
    // Shared because parsing fills these options, and the returned handler reads them, after this
    // function has returned.
    auto o = std::make_shared<calendar_options>();
    CLI::App* app = parent.add_subcommand("calendar", "Show a month like cal(1) in the locale's calendar, starting "
                                                      "on the locale's first day of the week, with week numbers.");
    app->add_option("operands", o->operands,
                    "[NAME] [YEAR MONTH]: the locale (default: the environment's), the year and the month "
                    "counted in the locale's calendar (default: this month): Buddhist years in th_TH and Persian "
                    "ones in fa_IR with --backend icu, months 1 to 13 of a Hebrew leap year with "
                    "@calendar=hebrew (Adar I is 6)");
    add_backend_option(app, o->backend);
    add_examples(app, {"halyx-locale calendar de_DE.UTF-8 2026 3",
                       "halyx-locale calendar th_TH.UTF-8 --backend icu 2569 12",
                       "halyx-locale calendar he_IL.UTF-8@calendar=hebrew --backend icu 5787 6",
                       "LC_ALL=ru_RU.UTF-8 halyx-locale calendar 2027 1"});
    return {app, [o] {
                o->locale = take_locale(o->operands);
                if (o->operands.size() == 1)
                    throw error("calendar: give both YEAR and MONTH, or neither");
                if (o->operands.size() > 2)
                    throw error("calendar: unexpected operand: " + o->operands[2]);
                // Only zero or two operands get this far, so the second index is valid.
                if (!o->operands.empty()) {
                    o->year = whole_number("YEAR", o->operands[0]);
                    o->month = whole_number("MONTH", o->operands[1]);
                }
                return run_calendar(*o, !o->operands.empty());
            }};
}

} // namespace tool
