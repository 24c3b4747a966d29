// Dropping what cannot be converted (skip_invalid) against one iconv call
// over valid text of the same size, on real translations: the Greek and
// Chinese catalogs of installed programs, every tenth character replaced by
// one the target lacks (or by a byte no character starts with).
#include "messages/mo_file.hpp"

#include <halyx/locale/encoding.hpp>

#include <benchmark/benchmark.h>

#include <iconv.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace hl = halyx::locale;

namespace {

// Every translation of the language's catalogs, one after another, in UTF-8.
std::string catalog_text(const char* language)
{
    std::string text;
    for (const char* domain : {"coreutils", "bash", "grep", "tar", "findutils", "diffutils", "sed", "wget", "apt"}) {
        const std::string path = std::string("/usr/share/locale/") + language + "/LC_MESSAGES/" + domain + ".mo";
        std::ifstream f(path, std::ios::binary);
        if (!f)
            continue;
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const hl::gnu_gettext::mo_file mo(bytes);
        for (int i = 1; i < static_cast<int>(mo.entry_count()); ++i) {
            const auto v = mo.value(i);
            text.append(v.first, v.second);
            text += '\n';
        }
    }
    if (text.empty())
        throw std::runtime_error(std::string("no installed catalogs for ") + language);
    return text;
}

// The text as far as `charset` holds it, repeated and cut to `bytes` at a
// character boundary; and the same with every tenth character replaced by
// `foreign` (UTF-8), which `charset` does not hold.
struct sample {
    std::string valid;
    std::string damaged;
};

std::string cut_utf8(std::string s, std::size_t bytes)
{
    s.resize(std::min(s.size(), bytes));
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80)
        s.pop_back();
    if (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0)
        s.pop_back();
    return s;
}

sample make_sample(const char* language, const char* charset, const std::string& foreign, std::size_t bytes)
{
    const std::string held = hl::conv::to_utf<char>(hl::conv::from_utf<char>(catalog_text(language), charset), charset);
    std::string valid;
    while (valid.size() < bytes)
        valid += held;
    valid = cut_utf8(valid, bytes);
    std::string damaged;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < valid.size();) {
        std::size_t len = 1;
        while (i + len < valid.size() && (static_cast<unsigned char>(valid[i + len]) & 0xC0) == 0x80)
            ++len;
        damaged += ++chars % 10 == 0 ? foreign : valid.substr(i, len);
        i += len;
    }
    return {valid, cut_utf8(damaged, bytes)};
}

constexpr std::size_t kib = 1024;

const sample& greek(std::size_t bytes)
{
    static const sample s64 = make_sample("el", "ISO-8859-7", "\xc3\xb6", 64 * kib);
    static const sample s1m = make_sample("el", "ISO-8859-7", "\xc3\xb6", 1024 * kib);
    return bytes == 64 * kib ? s64 : s1m;
}

// Chinese in GBK, and the same with the byte 0xFF, which starts no GBK
// character, in place of every tenth character: skipping in a source that
// is not one of the library's own forms.
struct gbk_sample {
    std::string valid;
    std::string damaged;
};

gbk_sample make_gbk(std::size_t bytes)
{
    gbk_sample g;
    g.valid = hl::conv::from_utf<char>(make_sample("zh_CN", "GBK", "", bytes).valid, "GBK");
    std::size_t chars = 0;
    for (std::size_t i = 0; i < g.valid.size();) {
        const std::size_t len = static_cast<unsigned char>(g.valid[i]) >= 0x81 ? 2 : 1;
        if (++chars % 10 == 0)
            g.damaged += '\xff';
        else
            g.damaged.append(g.valid, i, len);
        i += len;
    }
    return g;
}

const gbk_sample& chinese(std::size_t bytes)
{
    static const gbk_sample s64 = make_gbk(64 * kib);
    static const gbk_sample s1m = make_gbk(1024 * kib);
    return bytes == 64 * kib ? s64 : s1m;
}

void one_iconv_call(benchmark::State& state, const char* to, const char* from, const std::string& in)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv_open failed");
    std::string out(in.size() * 4 + 16, '\0');
    for (auto _ : state) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* ip = const_cast<char*>(in.data());
        std::size_t il = in.size();
        char* op = &out[0];
        std::size_t ol = out.size();
        benchmark::DoNotOptimize(iconv(cd, &ip, &il, &op, &ol));
        if (il != 0)
            state.SkipWithError("incomplete conversion");
    }
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

std::size_t size_of(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)) * kib; }

void BM_from_utf_skipping(benchmark::State& state)
{
    const std::string& in = greek(size_of(state)).damaged;
    for (auto _ : state)
        benchmark::DoNotOptimize(hl::conv::from_utf<char>(in, "ISO-8859-7"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_from_utf_skipping)->ArgName("KiB")->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_between_skipping(benchmark::State& state)
{
    const std::string& in = greek(size_of(state)).damaged;
    for (auto _ : state)
        benchmark::DoNotOptimize(hl::conv::between(in, "ISO-8859-7", "UTF-8"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_between_skipping)->ArgName("KiB")->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_peer_iconv_valid_greek(benchmark::State& state)
{
    one_iconv_call(state, "ISO-8859-7", "UTF-8", greek(size_of(state)).valid);
}
BENCHMARK(BM_peer_iconv_valid_greek)->ArgName("KiB")->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

// The same Greek text as UTF-16: a source that is not one of the library's
// own forms, where the library skips and iconv gets short windows.
const std::string& greek_utf16(std::size_t bytes)
{
    static const std::string s64 = hl::conv::between(greek(64 * kib).damaged, "UTF-16LE", "UTF-8");
    static const std::string s1m = hl::conv::between(greek(1024 * kib).damaged, "UTF-16LE", "UTF-8");
    return bytes == 64 * kib ? s64 : s1m;
}

void BM_between_skipping_utf16(benchmark::State& state)
{
    const std::string& in = greek_utf16(size_of(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(hl::conv::between(in, "ISO-8859-7", "UTF-16LE"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_between_skipping_utf16)->ArgName("KiB")->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_peer_iconv_valid_greek_utf16(benchmark::State& state)
{
    static const std::string s64 = hl::conv::between(greek(64 * kib).valid, "UTF-16LE", "UTF-8");
    static const std::string s1m = hl::conv::between(greek(1024 * kib).valid, "UTF-16LE", "UTF-8");
    one_iconv_call(state, "ISO-8859-7", "UTF-16LE", size_of(state) == 64 * kib ? s64 : s1m);
}
BENCHMARK(BM_peer_iconv_valid_greek_utf16)->ArgName("KiB")->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_to_utf_skipping_gbk(benchmark::State& state)
{
    const std::string& in = chinese(size_of(state)).damaged;
    for (auto _ : state)
        benchmark::DoNotOptimize(hl::conv::to_utf<char>(in, "GBK"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_to_utf_skipping_gbk)->ArgName("KiB")->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_peer_iconv_valid_gbk(benchmark::State& state)
{
    one_iconv_call(state, "UTF-8", "GBK", chinese(size_of(state)).valid);
}
BENCHMARK(BM_peer_iconv_valid_gbk)->ArgName("KiB")->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
