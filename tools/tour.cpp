// tour: what generated locales do, side by side.
#include "table.hpp"
#include "tool.hpp"

#include <halyx/locale/collator.hpp>
#include <halyx/locale/conversion.hpp>
#include <halyx/locale/date_time.hpp>
#include <halyx/locale/format.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/manipulators.hpp>
#include <halyx/locale/message.hpp>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <sstream>

namespace tool {
namespace {

namespace hl = halyx::locale;

// 2026-12-20 15:30:00 UTC, a Sunday; shown in UTC so the tour is the same everywhere.
const std::time_t moment = 1797780600;
// 2026-01-04 12:00 UTC, a Sunday: day names count from it.
const std::time_t a_sunday = 1767528000;

// One locale of the tour, shown as one column of the table. The library reads and writes text in
// the locale's own encoding while the table holds UTF-8, so text passes through native() on its
// way in and show() on its way out.
struct column {
    std::locale loc;
    std::string encoding;
    std::locale other{};     // the same locale in a second calendar (icu rows)
    std::string other_name{};

    // Text the locale wrote, for a UTF-8 terminal.
    std::string show(const std::string& native) const { return to_utf8(native, encoding); }
    // UTF-8 text in the locale's own encoding.
    std::string native(const std::string& utf8) const { return from_utf8(utf8, encoding); }

    std::string format(const hl::format& f) const { return show(f.str(loc)); }
    std::string time(const char* pattern, std::time_t t) const
    {
        // A fresh stream for each call keeps the locale and the manipulators from leaking into
        // other output. The pattern's words come from the locale, and the time is shown in UTC.
        std::ostringstream out;
        out.imbue(loc);
        out << hl::as::gmt << hl::as::ftime(pattern) << t;
        return show(out.str());
    }
};

// A second calendar for the icu rows: one the locale does not use itself.
std::string other_calendar(const std::string& name)
{
    const bool has_variant = name.find('@') != std::string::npos;
    // A name that already has an '@' part is returned as it is, since a second one cannot simply
    // be appended. Hebrew locales get the Japanese calendar, so that the two dates differ.
    return has_variant ? name : name + (name.rfind("he_", 0) == 0 ? "@calendar=japanese" : "@calendar=hebrew");
}

// Builds one column for each name, then fills the table row by row, and prints it only at the end.
// A name that cannot be made into a locale throws from the first loop, before any output.
int run_tour(const std::vector<std::string>& requested, const std::string& backend)
{
    std::vector<std::string> names = requested;
    if (names.empty())
        names = {"en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "ja_JP.UTF-8"};
    std::vector<column> columns;
    for (const auto& name : names) {
        std::locale loc = make_locale_with_catalog(name, backend);
        const std::string encoding = text_encoding(name);
        // The second calendar stays empty here and is filled in only for the icu rows.
        columns.push_back({loc, encoding, {}, {}});
    }
    // Calls `cell` once for each column, in order, so that a row's cells stay under the right
    // heading. It captures `columns` by reference and sees the calendars set later.
    auto add = [&](table& t, const std::string& label, auto cell) {
        std::vector<std::string> cells{label};
        for (const auto& c : columns)
            cells.push_back(cell(c));
        t.row(std::move(cells));
    };

    table t;
    add(t, "", [&](const column& c) { return std::use_facet<hl::info>(c.loc).name(); });
    t.rule();
    add(t, "number", [](const column& c) { return c.format(hl::format("{1,num=fixed,p=3}") % 1234567.891); });
    add(t, "currency", [](const column& c) { return c.format(hl::format("{1,cur}") % 1234.5); });
    add(t, "currency, ISO", [](const column& c) { return c.format(hl::format("{1,cur=iso}") % 1234.5); });
    add(t, "date", [](const column& c) { return c.format(hl::format("{1,date,gmt}") % moment); });
    add(t, "time (UTC)", [](const column& c) { return c.format(hl::format("{1,time,gmt}") % moment); });
    add(t, "day", [](const column& c) { return c.time("%A, %e %B", moment); });
    // Tests the backend's name as it was passed in; these rows are left out for any other name.
    if (backend == "icu") {
        // What only icu writes: the other backends show these as plain numbers or the default date.
        t.rule();
        add(t, "percent", [](const column& c) { return c.format(hl::format("{1,per}") % 0.25); });
        add(t, "spelled out", [](const column& c) { return c.format(hl::format("{1,spell}") % 1234); });
        add(t, "ordinal", [](const column& c) { return c.format(hl::format("{1,ord}") % 2); });
        add(t, "date, long", [](const column& c) { return c.format(hl::format("{1,date=l,gmt}") % moment); });
        // The one row in another time zone: 15:30 UTC is 10:30 in New York in December, so the day
        // is the same.
        add(t, "date, full", [](const column& c) {
            return c.format(hl::format("{1,date=f,tz=America/New_York}") % moment);
        });
        // Has to run before the two calendar rows, which read these members. `names` and `columns`
        // were filled in the same order, so one index serves both.
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::string second = other_calendar(names[i]);
            columns[i].other = make_locale(second, backend);
            // The returned name has an '@' in either case, so this keeps what follows it, such as
            // "calendar=hebrew".
            columns[i].other_name = second.substr(second.find('@') + 1);
        }
        add(t, "other calendar", [](const column& c) { return c.other_name; });
        add(t, "date there", [](const column& c) {
            return c.show((hl::format("{1,date=l,gmt}") % moment).str(c.other));
        });
    }
    t.rule();
    // These counts bring out different plural forms: Russian uses one for 1 and 21, another for 2,
    // and a third for 5 and 1000.
    for (int n : {1, 2, 5, 21, 1000})
        add(t, "plural, n = " + std::to_string(n), [n](const column& c) {
            // The count is passed twice: to translate(), which picks the plural form, and to the
            // format, which prints it as {1}.
            return c.format(hl::format(hl::translate("{1,num} day left", "{1,num} days left", n)) % n);
        });
    t.rule();
    add(t, "upper case", [](const column& c) {
        return c.show(hl::to_upper(c.native("Grüße, déjà vu"), c.loc));
    });
    if (backend == "icu") {
        add(t, "title case", [](const column& c) {
            return c.show(hl::to_title(c.native("grüße aus KÖLN, déjà vu"), c.loc));
        });
        // The same two words at two collation strengths.
        for (auto level : {hl::collator_base::primary, hl::collator_base::tertiary}) {
            const std::string label = level == hl::collator_base::primary ? "role : Rôle, primary" : "role : Rôle, tertiary";
            add(t, label, [level](const column& c) {
                // At primary strength only the base letters count, so the two words should come
                // out equal; tertiary strength also sees the accent and the capital.
                const int r = hl::compare(c.native("role"), c.native("Rôle"), level, c.loc);
                return std::string(r < 0 ? "before" : r > 0 ? "after" : "equal");
            });
        }
    }
    const std::vector<std::string> words{"zoo", "Äpfel", "apple", "Zürich", "été", "Ofen", "Öl", "eagle"};
    std::vector<std::vector<std::string>> sorted;
    for (const auto& c : columns) {
        std::vector<std::string> native;
        for (const auto& w : words)
            native.push_back(c.native(w));
        // Sorted while still in the locale's encoding, because the comparator reads the bytes as
        // the locale does. Conversion back to UTF-8 has to wait until the order is fixed.
        std::sort(native.begin(), native.end(), hl::comparator<char>(c.loc));
        for (auto& w : native)
            w = c.show(w);
        sorted.push_back(native);
    }
    // Each locale has its own sorted list, but the table takes rows, so this turns the lists on
    // their side: row i holds the i-th word of each list. The lists have equal length, as each was
    // made from the same words.
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::vector<std::string> cells{i == 0 ? "sorted" : ""};
        for (const auto& s : sorted)
            cells.push_back(s[i]);
        t.row(cells);
    }
    t.rule();
    add(t, "week starts on", [](const column& c) {
        const int first = hl::calendar(c.loc, "GMT").first_day_of_week();  // 1 = Sunday
        // With 2 for Monday, one day is added to the known Sunday and the locale names the result.
        // Starting from noon UTC and printing in UTC keeps the date on the intended day.
        return c.time("%A", a_sunday + 86400 * (first - 1));
    });
    t.print(std::cout);
    return ok;
}

} // namespace

command add_tour(CLI::App& parent)
{
    // The options are parsed after this function has returned, into the variables bound here.
    // Shared ownership through the returned closure keeps them alive until the command runs; plain
    // locals would be gone by then.
    auto names = std::make_shared<std::vector<std::string>>();
    CLI::App* app = parent.add_subcommand("tour", "Show what generated locales do, side by side: numbers, currency, "
                                                  "dates, a translated plural message, case, collation, the week.");
    auto backend = std::make_shared<std::string>("posix");
    app->add_option("NAME", *names, "locales (default: en_US.UTF-8 de_DE.UTF-8 fr_FR.UTF-8 ru_RU.UTF-8 ja_JP.UTF-8)");
    add_backend_option(app, *backend);
    add_examples(app, {"halyx-locale tour", "halyx-locale tour de_DE.ISO-8859-1 ru_RU.KOI8-R",
                       "halyx-locale tour --backend icu"});
    // Dereferenced only when the closure is called, so the run sees the parsed values and not the
    // defaults of this moment.
    return {app, [names, backend] { return run_tour(*names, *backend); }};
}

} // namespace tool
