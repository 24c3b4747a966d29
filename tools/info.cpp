// info: what the library and the C library know about a locale.
#include "table.hpp"
#include "tool.hpp"

#include <halyx/locale/date_time.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/info.hpp>

#include <climits>
#include <iostream>
#include <langinfo.h>

namespace tool {
namespace {

namespace hl = halyx::locale;

// Each byte is a group size, not a character: bytes 3 and 3 give "3;3". CHAR_MAX means that no
// further grouping is done and is shown in words; an empty string gives "(none)".
std::string grouping_text(const std::string& g)
{
    std::string out;
    for (char c : g) {
        if (!out.empty())
            out += ';';
        out += c == CHAR_MAX ? std::string("no more") : std::to_string(static_cast<int>(c));
    }
    return out.empty() ? "(none)" : out;
}

// Prints two views of one name, the library's facet first and then the C library's langinfo items,
// so that differences between them can be seen side by side.
int run_info(const std::string& requested, const std::string& backend)
{
    const std::string name = requested.empty() ? environment_locale() : requested;
    // A missing locale is shown too: what the library makes of it is the point.
    const std::locale loc = hl::generator(routed_to(backend))(name);
    const hl::info& inf = std::use_facet<hl::info>(loc);
    // Only a warning: the table is still printed, and the exit status below tells of the missing
    // locale.
    if (!inf.available())
        warn_unavailable(name);
    const c_locale c(name);
    const std::string enc = text_encoding(name);
    // C library texts arrive in the locale's encoding and are converted for the UTF-8 table; empty
    // ones get a visible mark instead of a blank cell.
    auto shown = [&](const std::string& s) { return s.empty() ? std::string("(empty)") : to_utf8(s, enc); };
    // Days count from 1 for Sunday, so index 0 is only a filler.
    static const char* const days[] = {"", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                       "Saturday"};

    table t;
    t.row({"library"});
    t.row({"  name", inf.name()});
    t.row({"  language", shown(inf.language())});
    t.row({"  country", shown(inf.country())});
    t.row({"  variant", shown(inf.variant())});
    t.row({"  encoding", inf.encoding()});
    t.row({"  UTF-8", inf.utf8() ? "yes" : "no"});
    t.row({"  available", inf.available() ? "yes" : "no: follows \"C\""});
    // The calendar wants some zone, but the first day of the week does not depend on it.
    t.row({"  first day of week", days[hl::calendar(loc, "GMT").first_day_of_week()]});
    t.row({"C library"});
    t.row({"  code set", shown(c.langinfo(CODESET))});
    t.row({"  decimal point", shown(c.langinfo(RADIXCHAR))});
    t.row({"  thousands separator", shown(c.langinfo(THOUSEP))});
    // Passed on unconverted, as these bytes are numbers and not text in the locale's encoding.
    t.row({"  grouping", grouping_text(c.langinfo(GROUPING))});
    t.row({"  currency symbol", shown(c.langinfo(CRNCYSTR))});
    t.row({"  international currency", shown(c.langinfo(INT_CURR_SYMBOL))});
    t.row({"  date format", shown(c.langinfo(D_FMT))});
    t.row({"  time format", shown(c.langinfo(T_FMT))});
    t.row({"  date and time format", shown(c.langinfo(D_T_FMT))});
    t.row({"  yes / no", shown(c.langinfo(YESEXPR)) + "  " + shown(c.langinfo(NOEXPR))});
    t.print(std::cout);
    // Scripts can test for a locale by this status.
    return inf.available() ? ok : findings;
}

} // namespace

command add_info(CLI::App& parent)
{
    auto name = std::make_shared<std::string>();
    auto backend = std::make_shared<std::string>("posix");
    CLI::App* app = parent.add_subcommand("info", "Show what the library's info facet and the C library report for "
                                                  "a locale; exit status 1 when the platform lacks it.");
    app->add_option("NAME", *name, "locale (default: the environment's, each category from LC_ALL, its own LC_ variable, LANG)");
    add_backend_option(app, *backend);
    add_examples(app, {"halyx-locale info de_DE.ISO-8859-1", "LANG=ja_JP.UTF-8 halyx-locale info"});
    // Both strings are captured by shared_ptr, since the parser fills them after add_info has
    // returned.
    return {app, [name, backend] { return run_info(*name, *backend); }};
}

} // namespace tool
