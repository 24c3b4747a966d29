// halyx-locale against the command-line tools users would otherwise run, on
// the same real input files: `sort` of the installed translations' distinct
// words (ten shuffled rounds) against coreutils sort, `convert` of 100 MiB of
// German text against iconv(1), and `convert` dropping what it cannot
// convert (1 MiB of real translations, a tenth of the characters Cyrillic,
// to Latin-1) against iconv -c, sort -S 1M against sort -S 1M (runs merged
// 16 at a time), normalize of one 20 MB line against uconv, and sort and
// convert of 10^6 and 10^7 lines (about 1 GB) in a temporary directory
// against sort and iconv. Each row runs the command as a child process
// pinned to one CPU (taskset), so that both sides get the same core; the
// outputs are compared once before timing, and each row reports the child's
// peak resident memory.
#include "common/real_input.hpp"

#include <halyx/locale/encoding.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace hl = halyx::locale;

namespace {

const std::string data_dir = HALYX_BENCH_DATA_DIR;

struct run_result {
    int status = -1;
    long max_rss_kib = 0;
};

// Runs argv with stdin from `in` and stdout to `out`; `env` adds variables.
run_result run(const std::vector<std::string>& argv, const std::string& in, const std::string& out,
               const std::map<std::string, std::string>& env = {})
{
    run_result result;
    const pid_t pid = fork();
    if (pid == 0) {
        const int i = open(in.c_str(), O_RDONLY);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (i < 0 || o < 0 || dup2(i, 0) < 0 || dup2(o, 1) < 0)
            _exit(127);
        for (const auto& kv : env)
            setenv(kv.first.c_str(), kv.second.c_str(), 1);
        std::vector<std::string> pinned = {"taskset", "-c", "2"};
        pinned.insert(pinned.end(), argv.begin(), argv.end());
        std::vector<char*> args;
        for (const auto& a : pinned)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.max_rss_kib = usage.ru_maxrss;
    }
    return result;
}

std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The distinct words of the installed catalogs' translations (tens of
// thousands), one per line, in ten differently shuffled rounds.
const std::string& german_lines()
{
    static const std::string path = [] {
        const std::string p = data_dir + "/word_lines.txt";
        std::vector<std::string> words = halyx_bench::real_words();
        std::string text;
        std::mt19937 rng(5);
        for (int round = 0; round < 10; ++round) {
            std::shuffle(words.begin(), words.end(), rng);
            for (const std::string& w : words)
                text += w + '\n';
        }
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }();
    return path;
}

// 100 MiB of real German text (the installed translations), reduced to the
// characters ISO-8859-1 has, in UTF-8.
const std::string& latin_text()
{
    static const std::string path = [] {
        const std::string p = data_dir + "/latin_text.txt";
        std::string chunk = halyx_bench::real_text("de", std::size_t(4) << 20);
        if (chunk.empty())
            chunk = "Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln, Z\xc3\xbcrich und \xc3\x8ele-de-France\n";
        chunk = hl::conv::to_utf<char>(hl::conv::from_utf<char>(chunk, "ISO-8859-1", hl::conv::skip_invalid), "ISO-8859-1");
        std::string text;
        text.reserve((100 << 20) + chunk.size());
        while (text.size() < (100u << 20))
            text += chunk;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }();
    return path;
}

// 1 MiB of the installed German and Russian translations, lines mixed so
// that a tenth of the characters are Cyrillic: Latin-1 has none of them.
const std::string& mixed_text()
{
    static const std::string path = [] {
        const std::string p = data_dir + "/mixed_text.txt";
        const std::string german = halyx_bench::real_text("de", 2 << 20), russian = halyx_bench::real_text("ru", 1 << 20);
        std::string text;
        std::size_t characters = 0, cyrillic = 0, g = 0, r = 0;
        auto take_line = [&](const std::string& from, std::size_t& at, bool count_cyrillic) {
            const std::size_t end = std::min(from.find('\n', at), from.size());
            for (std::size_t i = at; i < end; ++i) {
                const auto b = static_cast<unsigned char>(from[i]);
                if ((b & 0xC0) != 0x80) {
                    ++characters;
                    cyrillic += count_cyrillic && (b == 0xD0 || b == 0xD1);
                }
            }
            text.append(from, at, end - at);
            text += '\n';
            at = end + 1;
        };
        while (text.size() < (1u << 20) && g < german.size() && r < russian.size()) {
            if (cyrillic * 10 < characters)
                take_line(russian, r, true);
            else
                take_line(german, g, false);
        }
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }();
    return path;
}

const std::map<std::string, std::string> de_locale = {{"LC_ALL", "de_DE.UTF-8"}};

void same_output(benchmark::State& state, const run_result& a, const run_result& b, const std::string& out_a,
                 const std::string& out_b)
{
    if (a.status != 0 || b.status != 0)
        state.SkipWithError("a command failed");
    else if (slurp(out_a) != slurp(out_b))
        state.SkipWithError("the outputs differ");
}

void timed(benchmark::State& state, const std::vector<std::string>& argv, const std::string& in,
           const std::string& out, const std::map<std::string, std::string>& env = {})
{
    long rss = 0;
    for (auto _ : state) {
        const run_result r = run(argv, in, out, env);
        if (r.status != 0) {
            state.SkipWithError("the command failed");
            break;
        }
        rss = std::max(rss, r.max_rss_kib);
    }
    state.counters["max_rss_MiB"] = static_cast<double>(rss) / 1024.0;
}

const std::string tool = HALYX_TOOL_BINARY;

void BM_tool_sort_german(benchmark::State& state)
{
    const std::string& in = german_lines();
    const std::string out = data_dir + "/sort_tool.out", peer = data_dir + "/sort_peer.out";
    same_output(state, run({tool, "sort", "de_DE.UTF-8"}, in, out), run({"sort"}, in, peer, de_locale), out, peer);
    timed(state, {tool, "sort", "de_DE.UTF-8"}, in, out);
}

void BM_peer_sort_german(benchmark::State& state)
{
    timed(state, {"sort"}, german_lines(), data_dir + "/sort_peer.out", de_locale);
}

void BM_tool_convert_to_latin1(benchmark::State& state)
{
    const std::string& in = latin_text();
    const std::string out = data_dir + "/latin1_tool.out", peer = data_dir + "/latin1_peer.out";
    same_output(state, run({tool, "convert", "--from", "UTF-8", "--to", "ISO-8859-1"}, in, out),
                run({"iconv", "-f", "UTF-8", "-t", "ISO-8859-1"}, in, peer), out, peer);
    timed(state, {tool, "convert", "--from", "UTF-8", "--to", "ISO-8859-1"}, in, out);
}

void BM_peer_iconv_to_latin1(benchmark::State& state)
{
    timed(state, {"iconv", "-f", "UTF-8", "-t", "ISO-8859-1"}, latin_text(), data_dir + "/latin1_peer.out");
}

void BM_tool_convert_to_utf16(benchmark::State& state)
{
    const std::string& in = latin_text();
    const std::string out = data_dir + "/utf16_tool.out", peer = data_dir + "/utf16_peer.out";
    same_output(state, run({tool, "convert", "--from", "UTF-8", "--to", "UTF-16"}, in, out),
                run({"iconv", "-f", "UTF-8", "-t", "UTF-16"}, in, peer), out, peer);
    timed(state, {tool, "convert", "--from", "UTF-8", "--to", "UTF-16"}, in, out);
}

void BM_peer_iconv_to_utf16(benchmark::State& state)
{
    timed(state, {"iconv", "-f", "UTF-8", "-t", "UTF-16"}, latin_text(), data_dir + "/utf16_peer.out");
}

void BM_tool_convert_skipping(benchmark::State& state)
{
    const std::string& in = mixed_text();
    const std::string out = data_dir + "/skip_tool.out", peer = data_dir + "/skip_peer.out";
    same_output(state, run({tool, "convert", "-c", "-f", "UTF-8", "-t", "ISO-8859-1"}, in, out),
                run({"iconv", "-c", "-f", "UTF-8", "-t", "ISO-8859-1"}, in, peer), out, peer);
    timed(state, {tool, "convert", "-c", "-f", "UTF-8", "-t", "ISO-8859-1"}, in, out);
}

void BM_peer_iconv_c_skipping(benchmark::State& state)
{
    timed(state, {"iconv", "-c", "-f", "UTF-8", "-t", "ISO-8859-1"}, mixed_text(), data_dir + "/skip_peer.out");
}

// Sorting in a small memory budget: the runs go to temporary files and are
// merged 16 at a time; max_rss_MiB shows the bound.
void BM_tool_sort_german_1M(benchmark::State& state)
{
    const std::string& in = german_lines();
    const std::string out = data_dir + "/sort1m_tool.out", peer = data_dir + "/sort1m_peer.out";
    same_output(state, run({tool, "sort", "de_DE.UTF-8", "-S", "1M"}, in, out), run({"sort", "-S", "1M"}, in, peer, de_locale),
                out, peer);
    timed(state, {tool, "sort", "de_DE.UTF-8", "-S", "1M"}, in, out);
}

void BM_peer_sort_german_1M(benchmark::State& state)
{
    timed(state, {"sort", "-S", "1M"}, german_lines(), data_dir + "/sort1m_peer.out", de_locale);
}

// One line of 20 MB among 1 MB of words under -S 10M: the huge line is
// compared with every other one, in the runs and in their merges.
const std::string& huge_line_among_words()
{
    static const std::string path = [] {
        const std::string p = data_dir + "/huge_line_words.txt";
        const std::string words = slurp(german_lines());
        std::string text = words.substr(0, words.find('\n', 500000) + 1);
        std::string huge;
        while (huge.size() < 20000000)
            huge += "Stra\xc3\x9f" "e \xc3\x84pfel Zug ";
        text += huge + '\n' + words.substr(500000, words.find('\n', 1000000) - 500000 + 1);
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }();
    return path;
}

void BM_tool_sort_huge_line_10M(benchmark::State& state)
{
    const std::string& in = huge_line_among_words();
    const std::string out = data_dir + "/sort_huge_tool.out", peer = data_dir + "/sort_huge_peer.out";
    same_output(state, run({tool, "sort", "de_DE.UTF-8", "-S", "10M"}, in, out),
                run({"sort", "-S", "10M"}, in, peer, de_locale), out, peer);
    timed(state, {tool, "sort", "de_DE.UTF-8", "-S", "10M"}, in, out);
}

void BM_peer_sort_huge_line_10M(benchmark::State& state)
{
    timed(state, {"sort", "-S", "10M"}, huge_line_among_words(), data_dir + "/sort_huge_peer.out", de_locale);
}

// A single line of 20 MB (20e6 bytes), normalized: linear time and a fixed buffer.
const std::string& long_line()
{
    static const std::string path = [] {
        const std::string p = data_dir + "/long_line.txt";
        std::ofstream(p, std::ios::binary) << std::string(20000000, 'x');  // uconv writes nothing for exactly 20 MiB
        return p;
    }();
    return path;
}

void BM_tool_normalize_long_line(benchmark::State& state)
{
    const std::string& in = long_line();
    const std::string out = data_dir + "/nfc_tool.out", peer = data_dir + "/nfc_peer.out";
    same_output(state, run({tool, "normalize", "en_US.UTF-8", "--nfc"}, in, out), run({"uconv", "-x", "nfc"}, in, peer),
                out, peer);
    timed(state, {tool, "normalize", "en_US.UTF-8", "--nfc"}, in, out);
}

void BM_peer_uconv_long_line(benchmark::State& state)
{
    timed(state, {"uconv", "-x", "nfc"}, long_line(), data_dir + "/nfc_peer.out");
}

// ---- 10^6 and 10^7 lines (about 1 GB) --------------------------------------
// Lines of real German text (two translations of the installed catalogs
// joined, reduced to what Latin-1 holds), written in a temporary directory
// when a size is first asked for and removed with it when the benchmark
// ends. Both sides run with the same LC_ALL and TMPDIR (their temporary
// files go there too); each row runs once unless --benchmark_repetitions
// asks for more, and the second row of a pair checks that both outputs are
// the same bytes (run the pair together).

class scratch_dir {
public:
    scratch_dir()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/halyx-tool-bench-XXXXXX";
        if (::mkdtemp(&pattern[0]) != nullptr)
            path_ = pattern;
    }
    ~scratch_dir()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

scratch_dir& big_dir()
{
    static scratch_dir dir;
    return dir;
}

const std::string& big_lines(long lines)
{
    static std::map<long, std::string> made;
    std::string& path = made[lines];
    if (!path.empty())
        return path;
    path = big_dir().path() + "/lines_" + std::to_string(lines) + ".txt";
    std::string text = halyx_bench::real_text("de", std::size_t(8) << 20);
    text = hl::conv::to_utf<char>(hl::conv::from_utf<char>(text, "ISO-8859-1", hl::conv::skip_invalid), "ISO-8859-1");
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (end > at)
            pieces.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (pieces.empty())
        pieces.push_back("Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln");
    std::mt19937 rng(11);
    std::ofstream out(path, std::ios::binary);
    std::string chunk;
    for (long i = 0; i < lines; ++i) {
        chunk += pieces[rng() % pieces.size()];
        chunk += ' ';
        chunk += pieces[rng() % pieces.size()];
        chunk += '\n';
        if (chunk.size() >= (1u << 20)) {
            out << chunk;
            chunk.clear();
        }
    }
    out << chunk;
    return path;
}

bool same_files(const std::string& a, const std::string& b)
{
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    std::vector<char> p(1 << 20), q(1 << 20);
    while (x && y) {
        x.read(p.data(), static_cast<std::streamsize>(p.size()));
        y.read(q.data(), static_cast<std::streamsize>(q.size()));
        if (x.gcount() != y.gcount() || !std::equal(p.begin(), p.begin() + x.gcount(), q.begin()))
            return false;
    }
    return x.eof() && y.eof();
}

std::map<std::string, std::string> big_env()
{
    return {{"LC_ALL", "de_DE.UTF-8"}, {"TMPDIR", big_dir().path()}};
}

void input_counter(benchmark::State& state, const std::string& in)
{
    std::error_code ignored;
    state.counters["input_MB"] = static_cast<double>(std::filesystem::file_size(in, ignored)) / 1e6;
}

// The peer's row: once timed, its output must equal ours.
void peer_and_compare(benchmark::State& state, const std::vector<std::string>& argv, const std::string& ours_out,
                      const std::string& peer_out)
{
    const std::string& in = big_lines(state.range(0));
    input_counter(state, in);
    timed(state, argv, in, peer_out, big_env());
    if (!same_files(ours_out, peer_out))
        state.SkipWithError("the outputs differ");
}

std::string big_out(const char* what, const benchmark::State& state)
{
    return big_dir().path() + "/" + what + "_" + std::to_string(state.range(0)) + ".out";
}

void BM_tool_sort_lines(benchmark::State& state)
{
    const std::string& in = big_lines(state.range(0));
    input_counter(state, in);
    timed(state, {tool, "sort"}, in, big_out("sort_tool", state), big_env());
}

void BM_peer_sort_lines(benchmark::State& state)
{
    peer_and_compare(state, {"sort"}, big_out("sort_tool", state), big_out("sort_peer", state));
}

void BM_tool_convert_lines(benchmark::State& state)
{
    const std::string& in = big_lines(state.range(0));
    input_counter(state, in);
    timed(state, {tool, "convert", "--from", "UTF-8", "--to", "ISO-8859-1"}, in, big_out("convert_tool", state), big_env());
}

void BM_peer_iconv_lines(benchmark::State& state)
{
    peer_and_compare(state, {"iconv", "-f", "UTF-8", "-t", "ISO-8859-1"}, big_out("convert_tool", state),
                     big_out("convert_peer", state));
}

} // namespace

BENCHMARK(BM_tool_sort_lines)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_peer_sort_lines)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_tool_convert_lines)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_peer_iconv_lines)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_tool_sort_german_1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_peer_sort_german_1M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_tool_sort_huge_line_10M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_peer_sort_huge_line_10M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_tool_normalize_long_line)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_peer_uconv_long_line)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_tool_sort_german)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_peer_sort_german)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_tool_convert_to_latin1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_peer_iconv_to_latin1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_tool_convert_to_utf16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_peer_iconv_to_utf16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_tool_convert_skipping)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3);
BENCHMARK(BM_peer_iconv_c_skipping)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3);

BENCHMARK_MAIN();
