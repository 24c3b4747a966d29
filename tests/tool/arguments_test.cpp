/*
 * Runs the tool with chosen arguments and checks its exit status and both output streams. Refused
 * command lines come from a table in which each row becomes a test of its own. The other tests
 * read the help texts, the manual page, the completion script and the version. The manual page
 * test takes the options out of the --help output as it runs, so a new option is covered without a
 * change here, while a new subcommand has to be added to the lists of names.
 */
#include "run_command.hpp"

#include <halyx/locale/version.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using halyx_test::run_tool;

struct bad_arguments {
    // What follows the tool's name; the first row leaves it empty to try a bare call.
    std::vector<std::string> args;
    const char* message;  // part of what standard error must say
};

// GoogleTest finds this by argument-dependent lookup and shows the command line of a failed case
// instead of the bytes of the struct.
void PrintTo(const bad_arguments& c, std::ostream* os)
{
    for (const auto& a : c.args)
        *os << a << ' ';
}

class tool_arguments : public ::testing::TestWithParam<bad_arguments> {};

// A refusal leaves standard output empty, so a script reading it never takes an error for a
// result.
TEST_P(tool_arguments, are_refused_with_status_2_and_a_message)
{
    const auto r = run_tool(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // rfind from position 0 can match only at the very start, which makes this a test for the
    // prefix.
    EXPECT_EQ(r.err.rfind("halyx-locale: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// Each row gives a call and a part of its message. In the key rows, 1.0 fails because a start
// offset counts from one, whereas in 1,1.0x the end offset 0 is accepted and the complaint is
// about the x behind it. Options that exclude each other are named together, as in '-gn'. In the
// translate rows, a plural id without a number is refused, and so is a number that is the word
// "many".
INSTANTIATE_TEST_SUITE_P(cases, tool_arguments, ::testing::Values(
    bad_arguments{{}, "A subcommand is required"},
    bad_arguments{{"frobnicate"}, "frobnicate"},
    bad_arguments{{"convert", "-c", "--strict", "-f", "UTF-8"}, "excludes"},
    bad_arguments{{"sort", "xx_YY.UTF-8"}, "unknown locale: xx_YY.UTF-8"},
    bad_arguments{{"sort", "de_DE.UTF-8", "--sideways"}, "--sideways"},
    bad_arguments{{"sort", "C", "-k", "0"}, "sort: field number is zero: invalid key field '0'"},
    bad_arguments{{"sort", "C", "-k", "1.0"}, "sort: character offset is zero: invalid key field '1.0'"},
    bad_arguments{{"sort", "C", "-k", "1,1.0x"}, "sort: stray character in key field: invalid key field"},
    bad_arguments{{"sort", "C", "-k", "1gn"}, "sort: options '-gn' are incompatible"},
    bad_arguments{{"sort", "C", "-M", "-V"}, "sort: options '-MV' are incompatible"},
    bad_arguments{{"sort", "C", "-c", "a", "b"}, "sort: extra operand 'b' not allowed with -c"},
    bad_arguments{{"sort", "C", "-t", "ab", "-k", "1"}, "separator must be one byte"},
    bad_arguments{{"sort", "C", "-S", "12X"}, "sort: invalid suffix in -S argument '12X'"},
    bad_arguments{{"case", "de_DE.UTF-8", "sideways"}, "MODE must be upper, lower, fold or title, not sideways"},
    bad_arguments{{"case", "de_DE.UTF-8"}, "MODE is required"},
    bad_arguments{{"sort", "C", "-o", "/nonexistent/dir/out"}, "halyx-locale: /nonexistent/dir/out: No such file"},
    bad_arguments{{"calendar", "de_DE.UTF-8", "2026", "March"}, "MONTH must be a whole number, not March"},
    bad_arguments{{"translate", "de_DE.UTF-8", "--path", ".", "--domain", "d", "id", "ids"}, "needs both PLURAL and N"},
    bad_arguments{{"translate", "de_DE.UTF-8", "--path", ".", "--domain", "d", "id", "ids", "many"}, "many"},
    bad_arguments{{"translate", "--path", ".", "--domain", "d"}, "ID is required"}));

// Every help text must name its own command and close with one to three example calls.
TEST(tool_help, every_subcommand_explains_itself_and_ends_with_examples)
{
    for (const char* sub : {"tour", "info", "format", "convert", "sort", "case", "translate", "calendar", "check-mo"}) {
        const auto r = run_tool({sub, "--help"});
        EXPECT_EQ(r.status, 0) << sub;
        EXPECT_NE(r.out.find(std::string("halyx-locale ") + sub), std::string::npos) << r.out;
        // Searches from the end, so that the last such heading counts.
        const std::size_t examples = r.out.rfind("\nExamples:\n");
        ASSERT_NE(examples, std::string::npos) << r.out;
        std::size_t lines = 0;
        // Starts one past the heading's leading newline. The newline that ends the heading can
        // then open the first match, so an example directly below it is counted; the ++at steps
        // off each match so that it is not found again.
        for (std::size_t at = examples + 1; (at = r.out.find("\n  halyx-locale ", at)) != std::string::npos; ++at)
            ++lines;
        EXPECT_GE(lines, 1u) << r.out;
        EXPECT_LE(lines, 3u) << r.out;
    }
    const auto r = run_tool({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* sub : {"tour", "info", "format", "convert", "sort", "case", "translate", "calendar", "check-mo"})
        EXPECT_NE(r.out.find(sub), std::string::npos) << sub;
}

// The manual page is written from the same options: every option --help
// shows for a command is in it, and so is every command.
TEST(tool_help, the_manual_page_holds_every_option_of_every_help)
{
    // Fetched once; each command's help below is compared with this one text.
    const auto page = run_tool({"--man-page"});
    ASSERT_EQ(page.status, 0) << page.err;
    // Writes a name as the page's source spells it, with each hyphen escaped: check-mo becomes
    // check\-mo. A search for the plain name would miss it.
    auto roff = [](std::string name) {
        std::string out;
        for (const char c : name)
            out += c == '-' ? std::string("\\-") : std::string(1, c);
        return out;
    };
    const auto top = run_tool({"--help"});
    // Filled from the help texts in the loop, then looked up in the completion script.
    std::vector<std::pair<std::string, std::string>> value_options; // "command --option", its values
    for (const char* sub : {"tour", "info", "format", "calendar", "convert", "sort", "case", "translate", "check-mo",
                            "segment", "normalize"}) {
        EXPECT_NE(page.out.find(".SS " + roff(sub) + "\n"), std::string::npos) << sub;
        const auto help = run_tool({sub, "--help"});
        std::istringstream lines(help.out);
        std::size_t options = 0;
        for (std::string line; std::getline(lines, line);) {
            // Only lines indented by two spaces and starting with a dash introduce an option;
            // headings and running text are passed over.
            if (line.rfind("  -", 0) != 0)
                continue;
            // Cuts the names out between the indent and the next space: "  -k,--key TEXT" gives
            // "-k,--key", which is then split at the comma. Without a further space the length is
            // still huge, and the rest of the line is taken.
            std::istringstream names(line.substr(2, line.find(' ', 2) - 2));
            std::string name; // the last, the long one
            for (std::string n; std::getline(names, n, ',');) {
                ++options;
                EXPECT_NE(page.out.find(roff(n)), std::string::npos) << sub << ' ' << n;
                name = n;
            }
            // An option that takes only some values ("--backend TEXT:{posix,std,icu,auto}")
            // lists them beside its name, and the completion offers them after it.
            const std::size_t open = line.find(":{");
            if (open == std::string::npos)
                continue;
            // Skips the two characters ":{" and stops before the brace, which leaves
            // "posix,std,icu,auto" in the example above.
            std::string values = line.substr(open + 2, line.find('}', open) - open - 2);
            // The same values are needed in two spellings: "posix|std|icu|auto" for the page and
            // "posix std icu auto" for the completion.
            std::string listed = values;
            std::replace(listed.begin(), listed.end(), ',', '|');
            std::replace(values.begin(), values.end(), ',', ' ');
            // For --backend the line looked for is .BR \-\-backend " posix|std|icu|auto", up to
            // its newline, so a longer or shorter list does not match.
            EXPECT_NE(page.out.find(".BR " + roff(name) + " \" " + roff(listed) + "\"\n"), std::string::npos)
                << sub << ' ' << name;
            value_options.emplace_back(std::string(sub) + " " + name, values);
        }
        // If the help layout changed and the filter above matched nothing, the loop would
        // otherwise pass without checking one option.
        EXPECT_GT(options, 0u) << sub;
    }
    const auto completion = run_tool({"--bash-completion"});
    EXPECT_EQ(completion.status, 0);
    EXPECT_NE(completion.out.find("complete -o filenames -F _halyx_locale halyx-locale"), std::string::npos);
    EXPECT_NE(completion.out.find("--human-numeric-sort"), std::string::npos);
    // One pair known beforehand, so the loop below cannot pass on an empty list.
    EXPECT_NE(std::find(value_options.begin(), value_options.end(),
                        std::make_pair(std::string("format --backend"), std::string("posix std icu auto"))),
              value_options.end());
    for (const auto& [option, values] : value_options) {
        const std::size_t at = completion.out.find("\"" + option + "\"");
        ASSERT_NE(at, std::string::npos) << option;
        // Looks no further than the end of this line, so the values of another option cannot
        // satisfy the check.
        const std::size_t line_end = completion.out.find('\n', at);
        EXPECT_NE(completion.out.substr(at, line_end - at).find("compgen -W \"" + values + "\""), std::string::npos)
            << option;
    }
}

// The text is the same with and without a subcommand, and its list of backends depends on whether
// the tests were built with ICU.
TEST(tool_version, the_tool_and_every_subcommand_print_the_version)
{
    const std::string expected = std::string("halyx-locale ") + HALYX_LOCALE_VERSION_STRING + "\nbackends: posix std" +
                                 (HALYX_TEST_WITH_ICU ? " icu" : "") + "\n";
    for (const char* sub : {"", "tour", "info", "format", "convert", "sort", "case", "translate", "calendar",
                            "check-mo"}) {
        std::vector<std::string> args{"--version"};
        // The empty name stands for the tool called without a subcommand; any other name goes in
        // front of --version.
        if (*sub != '\0')
            args.insert(args.begin(), sub);
        const auto r = run_tool(args);
        EXPECT_EQ(r.status, 0) << sub;
        EXPECT_EQ(r.out, expected) << sub;
        EXPECT_EQ(r.err, "") << sub;
    }
}

} // namespace
