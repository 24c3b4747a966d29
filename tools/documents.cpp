/*
 * Generates the man page and the bash completion script by walking the CLI11 command tree, so both
 * follow whatever is registered and have to be written after the subcommands are added. Both
 * writers take the named subcommands, then the options of each, and send text to the stream they
 * are given. The fixed values of an option are not stored separately but read back from the type
 * name CLI11 shows in --help. Text taken from the tree is escaped for roff in the man page and
 * goes into the completion script as it is.
 */
#include "documents.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace tool {
namespace {

// Text as man(7) shows it: backslashes doubled, a leading dot or quote
// kept from being read as a request, hyphens of options unbroken.
std::string roff(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // Only the start of the whole text is guarded, so text of several lines has to be passed line
    // by line, as the footer is. ".po" becomes "\&.po", where \& prints nothing but keeps the dot
    // from the start of the line.
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}

std::string option_names(const CLI::Option* o)
{
    std::string names;
    // CLI11 keeps the names without their dashes, so they are put back here, short names first:
    // "-o, --output".
    for (const std::string& s : o->get_snames())
        names += (names.empty() ? "-" : ", -") + s;
    for (const std::string& l : o->get_lnames())
        names += (names.empty() ? "--" : ", --") + l;
    return names;
}

/// The values an option takes when it takes only some ({posix,std,icu,auto}
/// in its --help), separated by `sep`; empty for any other option.
std::string option_values(const CLI::Option* o, const char* sep)
{
    // With "|" as sep, a type name of "TEXT:{posix,std,icu,auto}" gives "posix|std|icu|auto".
    const std::string type = o->get_type_name();
    const std::size_t open = type.find(":{");
    // If ":{" was not found, open is npos and this search finds nothing either, so the test below
    // returns before any arithmetic on the positions.
    const std::size_t close = type.find('}', open);
    if (open == std::string::npos || close == std::string::npos)
        return std::string();
    std::string values = type.substr(open + 2, close - open - 2);
    // The search goes on one character after the replacement, which suits the one-character
    // separators the callers pass.
    for (std::size_t at = values.find(','); at != std::string::npos; at = values.find(',', at + 1))
        values.replace(at, 1, sep);
    return values;
}

std::vector<CLI::App*> commands(CLI::App& app)
{
    // The filter makes CLI11 go through all registered subcommands; without one it returns those
    // parsed from the command line. Option groups are subcommands with an empty name and are left
    // out.
    return app.get_subcommands([](CLI::App* a) { return !a->get_name().empty(); });
}

} // namespace

void write_man_page(CLI::App& app, const std::string& version, std::ostream& out)
{
    out << ".TH HALYX-LOCALE 1 \"\" \"" << roff(version) << "\" \"User Commands\"\n"
        << ".SH NAME\nhalyx\\-locale \\- " << roff(app.get_description()) << "\n"
        << ".SH SYNOPSIS\n.B halyx\\-locale\n.I COMMAND\n[\\fIOPTIONS\\fR] [\\fIOPERANDS\\fR]\n"
        << ".SH DESCRIPTION\nEvery command has \\fB\\-\\-help\\fR, which shows what this page shows for it, and "
           "\\fB\\-\\-version\\fR.\n"
        << ".SH COMMANDS\n";
    for (CLI::App* sub : commands(app)) {
        out << ".SS " << roff(sub->get_name()) << "\n" << roff(sub->get_description()) << "\n";
        for (const CLI::Option* o : sub->get_options()) {
            // A positional has no dashed names, so its plain name, such as FILE, is shown.
            const std::string names = o->nonpositional() ? option_names(o) : o->get_name();
            const std::string values = option_values(o, "|");
            if (values.empty())
                out << ".TP\n.B " << roff(names) << "\n";
            else
                out << ".TP\n.BR " << roff(names) << " \" " << roff(values) << "\"\n";
            out << roff(o->get_description()) << "\n";
        }
        const std::string footer = sub->get_footer();
        if (!footer.empty()) {
            out << ".PP\n.nf\n";
            std::size_t at = 0;
            // min turns "no more newlines" into the footer's length, so the last line is written
            // too and at then passes the end. For a footer of 13 characters with a newline at 9,
            // at goes 0, 10, 14. The .nf around it keeps the line breaks of the examples.
            while (at <= footer.size()) {
                const std::size_t nl = std::min(footer.find('\n', at), footer.size());
                out << roff(footer.substr(at, nl - at)) << "\n";
                at = nl + 1;
            }
            out << ".fi\n";
        }
    }
    out << ".SH EXIT STATUS\n0 on success; 1 when a command ran and found something wrong (input that does not "
           "convert, a catalog with problems, unsorted input for \\fBsort \\-c\\fR); 2 for bad arguments or input.\n";
}

void write_bash_completion(CLI::App& app, std::ostream& out)
{
    std::string names;
    for (CLI::App* sub : commands(app))
        names += (names.empty() ? "" : " ") + sub->get_name();
    out << "# bash completion for halyx-locale\n_halyx_locale()\n{\n"
        << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} command=${COMP_WORDS[1]} words\n"
        << "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
        << "        COMPREPLY=($(compgen -W \"" << names << " --help --version\" -- \"$cur\"))\n"
        << "        return\n    fi\n";
    // The values of options that take only some, by command and option.
    std::vector<std::pair<std::string, std::string>> value_cases; // values, "command --option" patterns
    for (CLI::App* sub : commands(app)) {
        for (const CLI::Option* o : sub->get_options()) {
            const std::string values = option_values(o, " ");
            if (values.empty() || !o->nonpositional())
                continue;
            // Options with the same values share one arm of the case statement, its patterns
            // joined by "|". The search compares the value lists, so the arms keep the order in
            // which the lists first appear.
            auto c = std::find_if(value_cases.begin(), value_cases.end(),
                                  [&](const std::pair<std::string, std::string>& v) { return v.first == values; });
            // insert may move the vector's storage, so c is taken from its result.
            if (c == value_cases.end())
                c = value_cases.insert(value_cases.end(), {values, std::string()});
            for (const std::string& s : o->get_snames())
                c->second += (c->second.empty() ? "\"" : "|\"") + sub->get_name() + " -" + s + "\"";
            for (const std::string& l : o->get_lnames())
                c->second += (c->second.empty() ? "\"" : "|\"") + sub->get_name() + " --" + l + "\"";
        }
    }
    // This case goes before the general one, and its arms return, so right after such an option
    // its values are offered and not files or other options.
    if (!value_cases.empty()) {
        out << "    case \"$command $prev\" in\n";
        for (const auto& c : value_cases)
            out << "    " << c.second << ") COMPREPLY=($(compgen -W \"" << c.first << "\" -- \"$cur\")); return ;;\n";
        out << "    esac\n";
    }
    out << "    case $command in\n";
    for (CLI::App* sub : commands(app)) {
        std::string options;
        for (const CLI::Option* o : sub->get_options()) {
            if (!o->nonpositional())
                continue;
            for (const std::string& s : o->get_snames())
                options += " -" + s;
            for (const std::string& l : o->get_lnames())
                options += " --" + l;
        }
        // Each name was added with a space before it, and the first space is dropped here. An
        // empty list starts at 0, since substr(1) of an empty string throws.
        out << "    " << sub->get_name() << ") words=\"" << options.substr(options.empty() ? 0 : 1) << "\" ;;\n";
    }
    // For a command that matches no arm, words stays empty and a dash completes to nothing. Words
    // without a dash complete to file names, which -o filenames lets bash treat as such.
    out << "    esac\n"
        << "    if [[ $cur == -* ]]; then\n        COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
        << "    else\n        COMPREPLY=($(compgen -f -- \"$cur\"))\n    fi\n}\n"
        << "complete -o filenames -F _halyx_locale halyx-locale\n";
}

} // namespace tool
