// Long work shows a progress line on standard error when it is a terminal,
// and nothing when it is not.
#include "run_command.hpp"
#include "test_locales.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// 65 MiB of lines: just beyond where progress starts.
const std::string& big_input()
{
    static const std::string path = [] {
        std::string text;
        const std::string line = "Grüße aus Köln und Zürich, 0123456789\n";
        while (text.size() < (65u << 20))
            text += line;
        return halyx_test::scratch_file("progress_input.txt", text);
    }();
    return path;
}

// Runs the tool with stdin from `in`, stdout to /dev/null and stderr on a
// terminal; returns what the terminal showed.
std::string on_a_terminal(const std::vector<std::string>& args, const std::string& in, int& status)
{
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return "openpty failed";
    const pid_t pid = fork();
    if (pid == 0) {
        const int i = open(in.c_str(), O_RDONLY);
        const int o = open("/dev/null", O_WRONLY);
        if (i < 0 || o < 0 || dup2(i, 0) < 0 || dup2(o, 1) < 0 || dup2(slave, 2) < 0)
            _exit(127);
        close(master);
        std::vector<char*> argv{const_cast<char*>(HALYX_TOOL_BINARY)};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(slave);
    std::string shown;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0)
            shown.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;  // EIO once the child closed the terminal
    }
    close(master);
    int raw = 0;
    waitpid(pid, &raw, 0);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return shown;
}

TEST(tool_progress, is_shown_on_a_terminal_for_big_input)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    for (const auto& args : {std::vector<std::string>{"convert", "-f", "UTF-8", "-t", "UTF-16"},
                             std::vector<std::string>{"sort", "C"}}) {
        int status = -1;
        const std::string shown = on_a_terminal(args, big_input(), status);
        EXPECT_EQ(status, 0) << args[0];
        EXPECT_NE(shown.find(args[0] + (args[0] == "sort" ? ": reading: " : ": ")), std::string::npos) << shown;
        EXPECT_NE(shown.find(" MiB/s"), std::string::npos) << shown;
    }
    // Not on a terminal: nothing.
    const auto quiet = halyx_test::run_tool({"convert", "-f", "UTF-8", "-t", "UTF-16", "-o", "/dev/null", big_input()});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
}

} // namespace
