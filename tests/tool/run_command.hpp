#ifndef HALYX_TESTS_TOOL_RUN_COMMAND_HPP
#define HALYX_TESTS_TOOL_RUN_COMMAND_HPP

#include <string>
#include <vector>

namespace halyx_test {

struct command_result {
    int status = -1;  ///< exit status, -1 when killed by a signal
    std::string out;
    std::string err;
};

/// Runs argv (argv[0] looked up in PATH) with `input` on standard input.
command_result run_command(const std::vector<std::string>& argv, const std::string& input = std::string());

/// The same for the halyx-locale binary under test.
command_result run_tool(const std::vector<std::string>& args, const std::string& input = std::string());

/// A file below the test's scratch directory, written with `contents`.
std::string scratch_file(const std::string& name, const std::string& contents);

/// The contents of a file ("" when it cannot be read).
std::string read_file(const std::string& path);

} // namespace halyx_test

#endif
