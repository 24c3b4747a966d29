// halyx-locale against the command-line tools users would otherwise run, on
// the same real input files: `sort` of the installed translations' distinct
// words (ten shuffled rounds) against coreutils sort, `convert` of 100 MiB of
// German text against iconv(1). Each row runs the command as a child process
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
#include <fcntl.h>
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

} // namespace

BENCHMARK(BM_tool_sort_german)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_peer_sort_german)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_tool_convert_to_latin1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_peer_iconv_to_latin1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_tool_convert_to_utf16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_peer_iconv_to_utf16)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

BENCHMARK_MAIN();
