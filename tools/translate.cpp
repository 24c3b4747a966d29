// translate: one message looked up as an application would.
#include "tool.hpp"

#include <halyx/locale/generator.hpp>
#include <halyx/locale/message.hpp>

#include <cerrno>
#include <cstdlib>
#include <iostream>

namespace tool {
namespace {

// Adds a translate subcommand that looks up one message in gettext-style catalogs and prints the
// result. add_translate binds the command-line options to a shared translate_options and returns a
// callback. That callback hands the filled options to run_translate, which splits the operands,
// builds a locale from the search paths and domain, and prints the message. Operands must be
// parsed before the callback runs, since their number decides between singular and plural lookup.
struct translate_options {
    std::vector<std::string> operands;  // [NAME] ID [PLURAL N]
    std::vector<std::string> paths;
    std::string locale, domain, context, id, plural;
    std::string backend = "posix";
    long long n = 1;
};

// Where GNU gettext looks without being told: the installation's message
// directory, then the system's.
std::vector<std::string> default_paths()
{
    std::vector<std::string> paths{HALYX_TOOL_LOCALEDIR};
    // Keeps the system directory from being listed twice when the installation's directory is that
    // same path.
    if (paths.front() != "/usr/share/locale")
        paths.emplace_back("/usr/share/locale");
    return paths;
}

int run_translate(translate_options& o, CLI::App& app)
{
    // Must come before the size checks: from here on the operands are read as ID [PLURAL N], with
    // ID at index 0.
    o.locale = take_locale(o.operands);
    if (o.operands.empty())
        throw error("translate: ID is required");
    if (o.operands.size() == 2)
        throw error("translate: a plural message needs both PLURAL and N");
    if (o.operands.size() > 3)
        throw error("translate: unexpected operand: " + o.operands[3]);
    o.id = o.operands[0];
    // The checks above leave only one or three operands, so indexes 1 and 2 exist whenever this is
    // true.
    const bool plural = o.operands.size() == 3;
    if (plural) {
        o.plural = o.operands[1];
        // strtoll leaves errno alone on success, so a stale ERANGE would reject a good number.
        errno = 0;
        char* end = nullptr;
        o.n = std::strtoll(o.operands[2].c_str(), &end, 10);
        // An empty string needs its own test, because strtoll stops at its terminator and would
        // pass it as 0; "5x" stops at x and fails.
        if (o.operands[2].empty() || *end != '\0' || (errno != 0 && errno != ERANGE))
            throw error("translate: N must be a whole number, not " + o.operands[2]);
        if (errno == ERANGE)
            throw error("translate: N is too large: " + o.operands[2]);
    }
    make_locale(o.locale, o.backend);
    halyx::locale::generator gen(routed_to(o.backend));
    // Any --path replaces the defaults rather than adding to them.
    for (const std::string& path : o.paths.empty() ? default_paths() : o.paths)
        gen.add_messages_path(path);
    gen.add_messages_domain(o.domain);
    const std::locale loc = gen(o.locale);
    // Counting the option, not testing the string, lets an explicit empty --context still select
    // the context lookup.
    const bool context = app.count("--context") > 0;
    halyx::locale::message m = plural
        ? (context ? halyx::locale::message(o.context, o.id, o.plural, o.n) : halyx::locale::message(o.id, o.plural, o.n))
        : (context ? halyx::locale::message(o.context, o.id) : halyx::locale::message(o.id));
    std::cout << m.str(loc) << '\n';
    return ok;
}

} // namespace

command add_translate(CLI::App& parent)
{
    // Shared because the options write into these fields after this function returns; the
    // callback's copy keeps them alive.
    auto o = std::make_shared<translate_options>();
    CLI::App* app = parent.add_subcommand("translate", "Translate one message from catalogs in DIR/LANG/LC_MESSAGES/"
                                                       "DOMAIN.mo, as an application would; untranslated text is "
                                                       "printed as given.");
    // Built from default_paths so the help text matches what a run without --path searches.
    std::string searched;
    for (const std::string& path : default_paths())
        searched += (searched.empty() ? "" : " and ") + path;
    app->add_option("--path", o->paths,
                    "catalog directory, may be repeated (default: " + searched + ", as gettext(1) searches)");
    app->add_option("--domain", o->domain, "catalog domain (the .mo file's name)")->required();
    app->add_option("--context", o->context, "message context");
    add_backend_option(app, o->backend);
    app->add_option("operands", o->operands,
                    "[NAME] ID [PLURAL N]: the locale (default: the environment's), the message id, and for a plural "
                    "message its plural id and the count choosing the form");
    add_examples(app, {"halyx-locale translate de_DE.UTF-8 --path locale --domain app --context menu Open",
                       "halyx-locale translate ru_RU.UTF-8 --path locale --domain app '{1} file' '{1} files' 5",
                       "LANG=fr_FR.UTF-8 halyx-locale translate --path /usr/share/locale --domain coreutils 'Usage: '"});
    return {app, [o, app] { return run_translate(*o, *app); }, &o->operands};
}

} // namespace tool
