/*
 * Runs a program to its end with its three standard streams tied to scratch files, so that a test
 * can compare status, output and messages as plain values. The input is complete before the fork
 * and both results are read after the wait, so neither side can block on a full pipe. run_tool
 * puts the tool's path in front and leaves the rest to run_command.
 */
#include "run_command.hpp"
#include "test_locales.hpp"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace halyx_test {

std::string read_file(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string scratch_file(const std::string& name, const std::string& contents)
{
    const std::string dir = binary_path("tool_scratch");
    mkdir(dir.c_str(), 0755);
    // The process id keeps test programs running side by side out of each other's files: process
    // 812 writes "in3" to 812_in3.
    const std::string path = dir + "/" + std::to_string(getpid()) + "_" + name;
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

command_result run_command(const std::vector<std::string>& argv, const std::string& input)
{
    static int serial = 0;
    const std::string tag = std::to_string(++serial);
    const std::string in = scratch_file("in" + tag, input);
    const std::string out = scratch_file("out" + tag, "");
    const std::string err = scratch_file("err" + tag, "");
    command_result result;
    const pid_t pid = fork();
    if (pid == 0) {
        const int i = open(in.c_str(), O_RDONLY);
        const int o = open(out.c_str(), O_WRONLY | O_TRUNC);
        const int e = open(err.c_str(), O_WRONLY | O_TRUNC);
        if (i < 0 || o < 0 || e < 0 || dup2(i, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
            _exit(127);
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails; _exit leaves the stdio buffers copied from the parent
        // unflushed.
        _exit(127);
    }
    int status = 0;
    // A failed fork skips the wait and leaves status at -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read_file(out);
    result.err = read_file(err);
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(err.c_str());
    return result;
}

command_result run_tool(const std::vector<std::string>& args, const std::string& input)
{
    std::vector<std::string> argv{HALYX_TOOL_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_command(argv, input);
}

} // namespace halyx_test
