// The command-line tool as a user runs it: a child process per input, held
// against its peers on the same bytes. The first byte picks the subcommand:
//   convert --strict -f A -t B   against iconv -f A -t B: both fail, or both
//                                succeed with the same bytes;
//   sort LOCALE [-r]             against LC_ALL=LOCALE sort [-r] on lines of
//                                valid UTF-8 text: the same bytes;
//   check-mo FILE                on the bytes as a file: exit 0 or 1 as it
//                                found problems, never a signal or a hang, and
//                                one line per kind of problem.
// The children's coverage is not the fuzzer's; the seeds carry the variety.
#include "fuzz_input.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using halyx_fuzz::fail;

const char* const charsets[] = {"UTF-8",     "ASCII",  "ISO-8859-1", "ISO-8859-7", "ISO-8859-15", "KOI8-R",
                                "CP1251",    "CP1252", "UTF-16",     "UTF-16LE",   "UTF-16BE",    "UTF-32",
                                "EUC-JP",    "SHIFT_JIS", "GBK",     "GB18030",    "BIG5",        "BIG5-HKSCS",
                                "EUC-KR",    "EUC-TW", "ISO-2022-JP", "UTF-7"};

// UTF-8 locales of the generated set.
const char* const utf8_locales[] = {"en_US.UTF-8", "de_DE.UTF-8", "de_CH.UTF-8", "fr_FR.UTF-8",
                                    "ru_RU.UTF-8", "ja_JP.UTF-8", "tr_TR.UTF-8", "he_IL.UTF-8",
                                    "sv_SE.UTF-8", "bg_BG.UTF-8", "ps_AF.UTF-8", "C.UTF-8"};

// What sort lines are made of: letters that collate apart, alike or equal
// across these locales, digits, blanks and punctuation that collation
// weighs late or ignores.
const char* const pieces[] = {
    "a",  "A",  "b",  "z",  "Z",  "0",  "1",  "9",  " ",  "\t", "-",  ".",  ",",  "(",  ")",  "'",
    "_",  "/",  "ä",  "Ä",  "ö",  "ü",  "ß",  "ss", "é",  "e",  "E",  "è",  "å",  "Å",  "æ",  "ø",
    "i",  "I",  "ı",  "İ",  "ç",  "ğ",  "ş",  "ё",  "е",  "Ё",  "я",  "ж",  "日", "本", "あ", "ア",
    "א",  "ב",  "ا",  "ب",  "\u0301", "\u00a0", "ﬁ", "½", "ch", "ll", "Ø", "Œ", "ǅ", "𝔸"};

// The children's files, in a directory of this process, removed at exit.
class temp_directory {
public:
    temp_directory()
    {
        const char* base = std::getenv("TMPDIR");
        path_ = std::string(base && *base ? base : "/tmp") + "/fuzz_tool.XXXXXX";
        if (!mkdtemp(&path_[0]))
            fail("cannot create a temporary directory");
    }
    ~temp_directory()
    {
        for (const char* name : {"/out", "/err", "/text", "/lines", "/catalog.mo"})
            std::remove((path_ + name).c_str());
        rmdir(path_.c_str());
    }
    temp_directory(const temp_directory&) = delete;
    temp_directory& operator=(const temp_directory&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& temp_dir()
{
    static const temp_directory dir;
    return dir.path();
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f.flush())
        fail("cannot write a temporary file");
}

std::string read_file(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

struct outcome {
    bool exited = false;  // else killed by a signal
    int code = 0;         // exit status or signal
    std::string out, err;
};

// Runs argv with standard input from `input_path`, the environment plus
// `extra_env`; a child still running after the deadline is killed and the
// input kept as a hang.
outcome run(const std::vector<std::string>& argv, const std::string& input_path,
            const std::vector<std::string>& extra_env = {})
{
    const std::string out_path = temp_dir() + "/out", err_path = temp_dir() + "/err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input_path.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("LC_", 0) == 0 || entry.rfind("LANG", 0) == 0)
            continue;  // the test decides the locale of every child
        env_strings.push_back(entry);
    }
    env_strings.insert(env_strings.end(), extra_env.begin(), extra_env.end());
    std::vector<char*> envp, args;
    for (std::string& s : env_strings)
        envp.push_back(&s[0]);
    envp.push_back(nullptr);
    std::vector<std::string> argv_copy = argv;
    for (std::string& s : argv_copy)
        args.push_back(&s[0]);
    args.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot run %s: %s\n", args[0], std::strerror(spawned));
        fail("cannot start a child process");
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto pause = std::chrono::microseconds(50);
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (r < 0 && errno != EINTR)
            fail("waitpid failed");
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            std::fprintf(stderr, "%s did not finish within 10 s\n", argv[0].c_str());
            fail("a child process hangs");
        }
        std::this_thread::sleep_for(pause);
        if (pause < std::chrono::milliseconds(5))
            pause *= 2;
    }
    outcome o;
    o.exited = WIFEXITED(status);
    o.code = o.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    o.out = read_file(out_path);
    o.err = read_file(err_path);
    return o;
}

void show(const char* who, const outcome& o)
{
    std::fprintf(stderr, "%s: %s %d\n--- stdout (%zu bytes)\n%.2000s\n--- stderr\n%.2000s\n", who,
                 o.exited ? "exit" : "signal", o.code, o.out.size(), o.out.c_str(), o.err.c_str());
}

// The tool never dies by a signal and never reports a failure of its own.
void require_sound(const outcome& tool)
{
    if (!tool.exited || (tool.code != 0 && tool.code != 1)) {
        show("halyx-locale", tool);
        fail("the tool crashed or failed with an error of its own");
    }
}

void fuzz_convert(halyx_fuzz::fuzz_input& in)
{
    const std::size_t n = sizeof charsets / sizeof *charsets;
    const std::string from = charsets[in.byte() % n], to = charsets[in.byte() % n];
    const std::string path = temp_dir() + "/text";
    write_file(path, in.rest());

    const outcome tool = run({HALYX_FUZZ_TOOL, "convert", "--strict", "-f", from, "-t", to}, path, {"LC_ALL=C"});
    const outcome peer = run({"iconv", "-f", from, "-t", to}, path, {"LC_ALL=C"});
    require_sound(tool);
    if (!peer.exited)
        fail("iconv crashed");
    const bool tool_ok = tool.code == 0, peer_ok = peer.code == 0;
    if (tool_ok != peer_ok || (tool_ok && tool.out != peer.out)) {
        std::fprintf(stderr, "convert -f %s -t %s\n", from.c_str(), to.c_str());
        show("halyx-locale", tool);
        show("iconv", peer);
        fail("convert --strict and iconv disagree");
    }
}

void fuzz_sort(halyx_fuzz::fuzz_input& in)
{
    const std::string locale = utf8_locales[in.byte() % (sizeof utf8_locales / sizeof *utf8_locales)];
    const bool reverse = in.byte() & 1;
    const std::size_t count = sizeof pieces / sizeof *pieces;
    std::string text;
    while (!in.empty()) {
        const std::uint8_t b = in.byte();
        if (b >= count * 3)
            text += '\n';
        else
            text += pieces[b % count];
    }
    const std::string path = temp_dir() + "/lines";
    write_file(path, text);

    std::vector<std::string> tool_args{HALYX_FUZZ_TOOL, "sort", locale}, peer_args{"sort"};
    if (reverse) {
        tool_args.push_back("-r");
        peer_args.push_back("-r");
    }
    const outcome tool = run(tool_args, path, {"LC_ALL=C"});
    const outcome peer = run(peer_args, path, {"LC_ALL=" + locale});
    require_sound(tool);
    if (!peer.exited || peer.code != 0) {
        show("sort", peer);
        fail("sort(1) failed");
    }
    if (tool.code != 0 || tool.out != peer.out) {
        std::fprintf(stderr, "sort %s%s\n", locale.c_str(), reverse ? " -r" : "");
        show("halyx-locale", tool);
        show("sort", peer);
        fail("sort and sort(1) disagree");
    }
}

// The kind of a problem line: its text up to the first ": " (the details
// after it, counts and examples, differ from file to file).
std::string problem_kind(const std::string& line)
{
    const std::size_t colon = line.find(": ");
    return colon == std::string::npos ? line : line.substr(0, colon);
}

void fuzz_check_mo(halyx_fuzz::fuzz_input& in)
{
    const std::string path = temp_dir() + "/catalog.mo";
    write_file(path, in.rest());
    const outcome tool = run({HALYX_FUZZ_TOOL, "check-mo", path}, "/dev/null", {"LC_ALL=C"});
    require_sound(tool);

    std::istringstream lines(tool.out);
    std::set<std::string> kinds;
    std::size_t problems = 0;
    const std::string marker = "  problem: ";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(marker, 0) != 0)
            continue;
        ++problems;
        if (!kinds.insert(problem_kind(line.substr(marker.size()))).second) {
            show("halyx-locale", tool);
            fail("check-mo reports one kind of problem on more than one line");
        }
    }
    if ((problems > 0) != (tool.code == 1)) {
        show("halyx-locale", tool);
        fail("check-mo's exit status does not match the problems it reports");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halyx_fuzz::fuzz_input in(data, size);
    switch (in.byte() % 3) {
    case 0:
        fuzz_convert(in);
        break;
    case 1:
        fuzz_sort(in);
        break;
    default:
        fuzz_check_mo(in);
        break;
    }
    return 0;
}
