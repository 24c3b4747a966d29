// Collation and case conversion through the icu backend's facets against the
// same ICU calls made directly, on real words and real text.
#include "common/real_input.hpp"

#include <halyx/locale/collator.hpp>
#include <halyx/locale/conversion.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <unicode/ucasemap.h>
#include <unicode/ucol.h>
#include <unicode/unistr.h>

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace hl = halyx::locale;

namespace {

const char* const name = "de_DE.UTF-8";

const std::locale& icu_de()
{
    // Kept until the program exits, so the facet references the benchmarks take from it stay valid
    // while they run.
    static const std::locale l = [] {
        hl::localization_backend_manager m = hl::localization_backend_manager::global();
        m.select("icu", hl::cat_all);
        return hl::generator(m)(name);
    }();
    return l;
}

// Pairs of real words drawn at random, the same on every run.
const std::vector<std::pair<std::string, std::string>>& word_pairs()
{
    static const std::vector<std::pair<std::string, std::string>> pairs = [] {
        const std::vector<std::string> words = halyx_bench::real_words();
        std::vector<std::pair<std::string, std::string>> out;
        // The fixed seed is what makes the pairs repeat from run to run.
        std::mt19937 rng(11);
        // With no words, size() - 1 would wrap round to the largest size_t. The bound is then 0
        // and the loop below draws nothing.
        std::uniform_int_distribution<std::size_t> pick(0, words.empty() ? 0 : words.size() - 1);
        for (int i = 0; i < 4096 && !words.empty(); ++i)
            out.emplace_back(words[pick(rng)], words[pick(rng)]);
        return out;
    }();
    return pairs;
}

// Makes one wchar_t per code point, which needs a 32-bit wchar_t. moveIndex32 steps over both
// halves of a surrogate pair: for "a" followed by U+1F600, i goes 0, 1, 3 and the result has two
// elements.
std::wstring wide_of(const icu::UnicodeString& u)
{
    std::wstring w;
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1))
        w.push_back(static_cast<wchar_t>(u.char32At(i)));
    return w;
}

// The caller owns the collator and must release it with ucol_close. UCOL_DEFAULT leaves the
// strength as the locale sets it.
UCollator* open_collator(UColAttributeValue strength, bool shifted)
{
    UErrorCode err = U_ZERO_ERROR;
    UCollator* c = ucol_open("de_DE", &err);
    if (strength != UCOL_DEFAULT)
        ucol_setAttribute(c, UCOL_STRENGTH, strength, &err);
    // Shifted handling makes spaces and punctuation count for nothing at primary to tertiary
    // strength.
    if (shifted)
        ucol_setAttribute(c, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &err);
    return c;
}

void BM_collate_compare(benchmark::State& state)
{
    // The reference is taken once, so the facet lookup is not part of the timing.
    const auto& facet = std::use_facet<std::collate<char>>(icu_de());
    const auto& pairs = word_pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& p = pairs[i++ % pairs.size()];
        benchmark::DoNotOptimize(facet.compare(p.first.data(), p.first.data() + p.first.size(), p.second.data(),
                                               p.second.data() + p.second.size()));
    }
}
BENCHMARK(BM_collate_compare);

void BM_peer_ucol_strcollUTF8(benchmark::State& state)
{
    UCollator* c = open_collator(UCOL_DEFAULT, false);
    const auto& pairs = word_pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& p = pairs[i++ % pairs.size()];
        // ICU functions do nothing when the code passed in already holds a failure, so it is reset
        // before each call.
        UErrorCode err = U_ZERO_ERROR;
        benchmark::DoNotOptimize(ucol_strcollUTF8(c, p.first.data(), static_cast<int32_t>(p.first.size()),
                                                  p.second.data(), static_cast<int32_t>(p.second.size()), &err));
    }
    ucol_close(c);
}
BENCHMARK(BM_peer_ucol_strcollUTF8);

void BM_collate_compare_primary(benchmark::State& state)
{
    // The standard facet's compare has no strength argument, so the library's own type is needed.
    // The cast throws std::bad_cast if the locale holds some other collate facet.
    const auto& facet = dynamic_cast<const hl::collator<char>&>(std::use_facet<std::collate<char>>(icu_de()));
    const auto& pairs = word_pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& p = pairs[i++ % pairs.size()];
        benchmark::DoNotOptimize(facet.compare(hl::collator_base::primary, p.first.data(),
                                               p.first.data() + p.first.size(), p.second.data(),
                                               p.second.data() + p.second.size()));
    }
}
BENCHMARK(BM_collate_compare_primary);

void BM_peer_ucol_strcollUTF8_primary(benchmark::State& state)
{
    // Primary strength looks at base letters only, so "File" and "file" compare equal, and so do
    // words that differ just in accents.
    UCollator* c = open_collator(UCOL_PRIMARY, true);
    const auto& pairs = word_pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& p = pairs[i++ % pairs.size()];
        UErrorCode err = U_ZERO_ERROR;
        benchmark::DoNotOptimize(ucol_strcollUTF8(c, p.first.data(), static_cast<int32_t>(p.first.size()),
                                                  p.second.data(), static_cast<int32_t>(p.second.size()), &err));
    }
    ucol_close(c);
}
BENCHMARK(BM_peer_ucol_strcollUTF8_primary);

void BM_collate_compare_wide(benchmark::State& state)
{
    const auto& facet = std::use_facet<std::collate<wchar_t>>(icu_de());
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    // The words are widened before the loop, so only the comparison of wide text is timed.
    for (const auto& p : word_pairs())
        pairs.emplace_back(wide_of(icu::UnicodeString::fromUTF8(p.first)),
                           wide_of(icu::UnicodeString::fromUTF8(p.second)));
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& p = pairs[i++ % pairs.size()];
        benchmark::DoNotOptimize(facet.compare(p.first.data(), p.first.data() + p.first.size(), p.second.data(),
                                               p.second.data() + p.second.size()));
    }
}
BENCHMARK(BM_collate_compare_wide);

// ICU compares UTF-16; wide text must be converted first, as the facet does.
void BM_peer_ucol_strcoll_from_utf32(benchmark::State& state)
{
    UCollator* c = open_collator(UCOL_DEFAULT, false);
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    for (const auto& p : word_pairs())
        pairs.emplace_back(wide_of(icu::UnicodeString::fromUTF8(p.first)),
                           wide_of(icu::UnicodeString::fromUTF8(p.second)));
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& p = pairs[i++ % pairs.size()];
        // The cast relies on wchar_t being 32 bits wide. The conversion is inside the loop on
        // purpose, so its cost is part of each comparison.
        const icu::UnicodeString a = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(p.first.data()),
                                                                   static_cast<int32_t>(p.first.size()));
        const icu::UnicodeString b = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(p.second.data()),
                                                                   static_cast<int32_t>(p.second.size()));
        // The lengths are passed because getBuffer() does not promise a terminating zero.
        benchmark::DoNotOptimize(ucol_strcoll(c, a.getBuffer(), a.length(), b.getBuffer(), b.length()));
    }
    ucol_close(c);
}
BENCHMARK(BM_peer_ucol_strcoll_from_utf32);

// 71 bytes of real German text, cut at a character boundary.
std::string text_71()
{
    std::string text = halyx_bench::real_text("de", 1 << 16);
    std::size_t at = 0;
    // A stretch with some non-ASCII letters in it.
    for (std::size_t i = 0; i + 71 < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // 0xC3 is the UTF-8 lead byte of U+00C0 to U+00FF, where the German umlauts and the sharp
        // s are. If none is found, the cut starts at 0.
        if (c == 0xC3) {
            // Starts 20 bytes ahead of that letter, so it lies inside the piece: a hit at 100
            // gives 80, a hit at 7 gives 0.
            at = i > 20 ? i - 20 : 0;
            break;
        }
    }
    // Bytes of the form 10xxxxxx continue a character, so this steps back to the byte that starts
    // it.
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    std::string s = text.substr(at, 71);
    // Removes trailing continuation bytes, and the next loop removes the lead byte they belonged
    // to. A complete last letter goes too: 71 bytes ending in C3 BC become 69. The result is thus
    // at most 71 bytes and ends in an ASCII character, or is empty.
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80)
        s.pop_back();
    while (!s.empty() && static_cast<unsigned char>(s.back()) >= 0xC0)
        s.pop_back();
    return s;
}

void BM_to_upper(benchmark::State& state)
{
    const auto& facet = std::use_facet<hl::converter<char>>(icu_de());
    const std::string s = text_71();
    for (auto _ : state)
        benchmark::DoNotOptimize(facet.convert(hl::converter_base::to_upper_case, s.data(), s.data() + s.size()));
    // Uses the real size of the text, since text_71() may return fewer than 71 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}
BENCHMARK(BM_to_upper);

void BM_peer_ucasemap_utf8ToUpper(benchmark::State& state)
{
    UErrorCode err = U_ZERO_ERROR;
    UCaseMap* cm = ucasemap_open("de_DE", 0, &err);
    const std::string s = text_71();
    // Larger than the input because upper case can take more bytes than lower case.
    char out[256];
    for (auto _ : state) {
        err = U_ZERO_ERROR;
        benchmark::DoNotOptimize(
            ucasemap_utf8ToUpper(cm, out, sizeof out, s.data(), static_cast<int32_t>(s.size()), &err));
        // DoNotOptimize covers only the returned length. This makes the compiler treat the bytes
        // written to out as used too.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
    ucasemap_close(cm);
}
BENCHMARK(BM_peer_ucasemap_utf8ToUpper);

} // namespace

BENCHMARK_MAIN();
