// A UTF-8 file read through std::wifstream with a generated locale against
// the same stream with libstdc++'s named locale: the codecvt facet as the
// file buffer drives it (block reads and line reads).
#include "common/real_input.hpp"

#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <locale>
#include <string>

namespace hl = halyx::locale;

namespace {

// 16 MiB of the installed Russian and German translations, written once.
const std::string& utf8_file()
{
    // The lambda runs on the first call only, so later calls return the stored path. The process
    // id in the name keeps two runs in the same working directory apart.
    static const std::string path = [] {
        std::string text = halyx_bench::real_text("ru", std::size_t(8) << 20) +
                           halyx_bench::real_text("de", std::size_t(8) << 20);
        const std::string p = "halyx_bench_wifstream_" + std::to_string(getpid()) + ".txt";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a reader opens it.
        std::ofstream(p, std::ios::binary) << text;
        std::atexit([] { std::remove(utf8_file().c_str()); });
        return p;
    }();
    return path;
}

std::locale ours(const std::string& backend)
{
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select(backend);
    hl::generator gen(m);
    return gen.generate("de_DE.UTF-8");
}

void read_blocks(benchmark::State& state, const std::locale& loc)
{
    std::wstring buf(1 << 16, L'\0');
    std::size_t chars = 0;
    for (auto _ : state) {
        std::wifstream in;
        // The locale goes in before open(), so the file buffer has its codecvt facet before it
        // converts the first byte.
        in.imbue(loc);
        in.open(utf8_file());
        chars = 0;
        // The last, short block sets failbit as well as eofbit, so the gcount() test is what still
        // counts it. With 150000 characters the reads give 65536, 65536 and 18928, then a read of
        // 0 ends the loop.
        while (in.read(&buf[0], static_cast<std::streamsize>(buf.size())) || in.gcount() > 0)
            chars += static_cast<std::size_t>(in.gcount());
        benchmark::DoNotOptimize(chars);
    }
    // The count restarts in each iteration, so this tests the last pass. It is zero when the file
    // did not open or its first block gave no characters.
    if (chars == 0)
        state.SkipWithError("nothing read");
    // Items are wide characters after decoding, not bytes of the file.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * chars));
}

void read_lines(benchmark::State& state, const std::locale& loc)
{
    std::wstring line;
    std::size_t lines = 0;
    for (auto _ : state) {
        std::wifstream in;
        in.imbue(loc);
        in.open(utf8_file());
        lines = 0;
        // A last line without a newline still counts, because getline fails only when it extracts
        // nothing.
        while (std::getline(in, line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    if (lines == 0)
        state.SkipWithError("nothing read");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines));
}

// The locale is generated while the argument is evaluated, before the timed loop starts.
void BM_wifstream_read(benchmark::State& state, std::string backend) { read_blocks(state, ours(backend)); }
BENCHMARK_CAPTURE(BM_wifstream_read, posix, std::string("posix"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_wifstream_read, std, std::string("std"))->Unit(benchmark::kMillisecond);

void BM_peer_wifstream_read(benchmark::State& state) { read_blocks(state, std::locale("de_DE.UTF-8")); }
BENCHMARK(BM_peer_wifstream_read)->Unit(benchmark::kMillisecond);

void BM_wifstream_getline(benchmark::State& state, std::string backend) { read_lines(state, ours(backend)); }
BENCHMARK_CAPTURE(BM_wifstream_getline, posix, std::string("posix"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_wifstream_getline, std, std::string("std"))->Unit(benchmark::kMillisecond);

void BM_peer_wifstream_getline(benchmark::State& state) { read_lines(state, std::locale("de_DE.UTF-8")); }
BENCHMARK(BM_peer_wifstream_getline)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
