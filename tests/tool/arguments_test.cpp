#include "run_command.hpp"

#include <halyx/locale/version.hpp>

#include <gtest/gtest.h>

namespace {

using halyx_test::run_tool;

struct bad_arguments {
    std::vector<std::string> args;
    const char* message;  // part of what standard error must say
};

void PrintTo(const bad_arguments& c, std::ostream* os)
{
    for (const auto& a : c.args)
        *os << a << ' ';
}

class tool_arguments : public ::testing::TestWithParam<bad_arguments> {};

TEST_P(tool_arguments, are_refused_with_status_2_and_a_message)
{
    const auto r = run_tool(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("halyx-locale: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(cases, tool_arguments, ::testing::Values(
    bad_arguments{{}, "A subcommand is required"},
    bad_arguments{{"frobnicate"}, "frobnicate"},
    bad_arguments{{"convert", "-c", "--strict", "-f", "UTF-8"}, "excludes"},
    bad_arguments{{"sort", "xx_YY.UTF-8"}, "unknown locale: xx_YY.UTF-8"},
    bad_arguments{{"sort", "de_DE.UTF-8", "--sideways"}, "--sideways"},
    bad_arguments{{"sort", "C", "-k", "0"}, "sort: field number is zero: invalid field specification '0'"},
    bad_arguments{{"sort", "C", "-k", "1.0"}, "sort: character offset is zero: invalid field specification '1.0'"},
    bad_arguments{{"sort", "C", "-k", "1,1.0x"}, "sort: stray character in field spec: invalid field specification"},
    bad_arguments{{"sort", "C", "-k", "1gn"}, "sort: options '-gn' are incompatible"},
    bad_arguments{{"sort", "C", "-M", "-V"}, "sort: options '-MV' are incompatible"},
    bad_arguments{{"sort", "C", "-c", "a", "b"}, "sort: extra operand 'b' not allowed with -c"},
    bad_arguments{{"sort", "C", "-t", "ab", "-k", "1"}, "separator must be one byte"},
    bad_arguments{{"sort", "C", "-S", "12X"}, "sort: invalid suffix in -S argument '12X'"},
    bad_arguments{{"case", "de_DE.UTF-8", "sideways"}, "MODE must be upper, lower, fold or title, not sideways"},
    bad_arguments{{"case", "de_DE.UTF-8"}, "MODE is required"},
    bad_arguments{{"sort", "C", "-o", "/nonexistent/dir/out"}, "cannot write /nonexistent/dir/out: No such file"},
    bad_arguments{{"calendar", "de_DE.UTF-8", "2026", "March"}, "MONTH must be a whole number, not March"},
    bad_arguments{{"translate", "de_DE.UTF-8", "--path", ".", "--domain", "d", "id", "ids"}, "needs both PLURAL and N"},
    bad_arguments{{"translate", "de_DE.UTF-8", "--path", ".", "--domain", "d", "id", "ids", "many"}, "many"},
    bad_arguments{{"translate", "--path", ".", "--domain", "d"}, "ID is required"}));

TEST(tool_help, every_subcommand_explains_itself_and_ends_with_examples)
{
    for (const char* sub : {"tour", "info", "format", "convert", "sort", "case", "translate", "calendar", "check-mo"}) {
        const auto r = run_tool({sub, "--help"});
        EXPECT_EQ(r.status, 0) << sub;
        EXPECT_NE(r.out.find(std::string("halyx-locale ") + sub), std::string::npos) << r.out;
        const std::size_t examples = r.out.rfind("\nExamples:\n");
        ASSERT_NE(examples, std::string::npos) << r.out;
        std::size_t lines = 0;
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

TEST(tool_version, the_tool_and_every_subcommand_print_the_version)
{
    const std::string expected = std::string("halyx-locale ") + HALYX_LOCALE_VERSION_STRING + "\nbackends: posix std" +
                                 (HALYX_TEST_WITH_ICU ? " icu" : "") + "\n";
    for (const char* sub : {"", "tour", "info", "format", "convert", "sort", "case", "translate", "calendar",
                            "check-mo"}) {
        std::vector<std::string> args{"--version"};
        if (*sub != '\0')
            args.insert(args.begin(), sub);
        const auto r = run_tool(args);
        EXPECT_EQ(r.status, 0) << sub;
        EXPECT_EQ(r.out, expected) << sub;
        EXPECT_EQ(r.err, "") << sub;
    }
}

} // namespace
