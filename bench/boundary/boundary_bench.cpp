// Segmenting real text: the library's segment_index against ICU's own break
// iterator over a UText on the same UTF-8 bytes, for each kind of boundary;
// and wide text against ICU over the same characters in UTF-16.
#include "common/real_input.hpp"

#include <halyx/locale/boundary.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

namespace hb = halyx::locale::boundary;
namespace hl = halyx::locale;

// About 1 MiB of the installed German and Russian translations.
const std::string& text()
{
    // Built on the first call and kept for the whole run, so later benchmarks read the same bytes.
    // With enough text installed, the two parts come to 700 KiB + 350 KiB = 1,075,200 bytes or
    // slightly more, because real_text stops only at a line end. The made-up text is used only
    // when both languages give nothing, so the result is never empty.
    static const std::string t = [] {
        std::string s = halyx_bench::real_text("de", 700 << 10) + halyx_bench::real_text("ru", 350 << 10);
        if (s.empty()) // no catalogs installed: the same kind of text, made up
            for (int i = 0; s.size() < (1u << 20); ++i)
                s += "Die Datei " + std::to_string(i) + " wurde nicht gefunden. \xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb.\n";
        return s;
    }();
    return t;
}

// 100 MB of the same translations, for the walk over a whole large text.
const std::string& big_text()
{
    static const std::string t = [] {
        std::string s;
        s.reserve(100u << 20);
        // Only whole copies are added, so the text never ends in the middle of a line or a UTF-8
        // sequence. At about 1,075,200 bytes a copy, 97 copies fit under 104,857,600. The loop
        // ends only because text() is never empty.
        while (s.size() + text().size() <= (100u << 20))
            s += text();
        return s;
    }();
    return t;
}

// The same translations in wchar_t, and in UTF-16 for ICU: the 1 MiB text
// and 100 MB of wchar_t (25 Mi characters). Each is built only by the
// benchmarks that read it, so that running one alone shows its own peak
// memory.
std::wstring repeated_wide(std::size_t characters)
{
    const icu::UnicodeString once = icu::UnicodeString::fromUTF8(text());
    std::wstring w;
    // Steps by code point, not by UTF-16 unit, so a surrogate pair becomes one wchar_t. This
    // relies on a 32-bit wchar_t.
    for (int32_t i = 0; i < once.length(); i = once.moveIndex32(i, 1))
        w.push_back(static_cast<wchar_t>(once.char32At(i)));
    std::wstring s;
    s.reserve(std::max(characters, w.size()));
    // The body runs before the limit is tested, so a limit of 0 gives exactly one copy;
    // wide_text() relies on that. With 25 << 20 the limit is 26,214,400 characters, or 100 MiB at
    // four bytes each.
    do
        s += w;
    while (s.size() + w.size() <= characters);
    return s;
}

// The UTF-16 counterpart of repeated_wide. Its limit is counted in code points rather than in
// units, so for the same argument both functions stop after the same number of copies and hold the
// same characters.
std::u16string repeated_utf16(std::size_t characters)
{
    const icu::UnicodeString once = icu::UnicodeString::fromUTF8(text());
    const std::u16string u(once.getBuffer(), static_cast<std::size_t>(once.length()));
    // A character outside the BMP takes two units in u but adds one here, just as it adds one
    // wchar_t in repeated_wide.
    const auto per_copy = static_cast<std::size_t>(once.countChar32());
    std::u16string s;
    std::size_t n = 0;
    do {
        s += u;
        n += per_copy;
    } while (n + per_copy <= characters);
    return s;
}

const std::wstring& wide_text()
{
    static const std::wstring t = repeated_wide(0);
    return t;
}
const std::wstring& big_wide_text()
{
    static const std::wstring t = repeated_wide(25u << 20);
    return t;
}
const std::u16string& utf16_text()
{
    static const std::u16string t = repeated_utf16(0);
    return t;
}
const std::u16string& big_utf16_text()
{
    static const std::u16string t = repeated_utf16(25u << 20);
    return t;
}

// Asks for the "icu" backend for boundary analysis only; no backend is chosen here for the other
// categories. The encoding part of the name matters: it tells how the char text handed to walk is
// encoded.
std::locale icu_boundaries(const char* name)
{
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select("icu", hl::cat_boundary);
    return hl::generator(m)(name);
}

const std::locale& icu_locale()
{
    static const std::locale l = icu_boundaries("de_DE.UTF-8");
    return l;
}

// The Russian translations in KOI8-R (what it cannot hold becomes its
// substitution byte), 1 MiB and 100 MB, and the same characters in UTF-16.
std::string repeated_koi8r(std::size_t bytes)
{
    const icu::UnicodeString ru = icu::UnicodeString::fromUTF8(halyx_bench::real_text("ru", 1 << 20));
    // KOI8-R needs at most one byte for each UTF-16 unit, so the length of the source is enough
    // room. The extra byte is for the terminating NUL that extract writes, and the resize to the
    // returned count drops it again.
    std::string once(static_cast<std::size_t>(ru.length()) + 1, '\0');
    once.resize(static_cast<std::size_t>(ru.extract(0, ru.length(), &once[0], static_cast<int32_t>(once.size()), "KOI8-R")));
    std::string s;
    s.reserve(std::max(bytes, once.size()));
    do
        s += once;
    while (s.size() + once.size() <= bytes);
    return s;
}

const std::string& koi8r_text()
{
    static const std::string t = repeated_koi8r(0);
    return t;
}
const std::string& big_koi8r_text()
{
    static const std::string t = repeated_koi8r(100u << 20);
    return t;
}
// Decoded from the KOI8-R bytes and not from the original translations, so a character that was
// replaced on the way into KOI8-R is the same replacement on both sides. Each byte gives one
// UTF-16 unit, so the two texts have equal lengths in units.
const std::u16string& koi8r_utf16_text()
{
    static const std::u16string t = [] {
        const icu::UnicodeString u(koi8r_text().data(), static_cast<int32_t>(koi8r_text().size()), "KOI8-R");
        return std::u16string(u.getBuffer(), static_cast<std::size_t>(u.length()));
    }();
    return t;
}

const std::locale& koi8r_locale()
{
    static const std::locale l = icu_boundaries("ru_RU.KOI8-R");
    return l;
}

// The timed loop of the library's rows. Both building the index and walking over it are inside the
// loop, so the time covers a complete segmentation. CharType is deduced from the text, and the
// locale must match the encoding of that text, which is why the KOI8-R rows pass their own.
template<typename CharType>
void walk(benchmark::State& state, hb::boundary_type type, const std::basic_string<CharType>& t,
          const std::locale& loc = icu_locale())
{
    std::size_t segments = 0;
    for (auto _ : state) {
        const hb::segment_index<CharType> index(type, t, loc);
        std::size_t n = 0;
        // Reading rule() of each segment makes the walk use the segment and not just step past it;
        // n counts the segments whose rule is not zero.
        for (const hb::segment<CharType>& s : index)
            n += s.rule() != 0;
        segments = n;
        benchmark::DoNotOptimize(n);
    }
    // The rate counts storage bytes, so it depends on the width of a character: with a four-byte
    // wchar_t the same letter counts 4 here and 2 in the UTF-16 peer. Between different encodings,
    // compare the times and not the bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.size() * sizeof(CharType)));
    state.counters["segments"] = static_cast<double>(segments);
}

// The input comes as a function, not as a string, so a text is built only when a row that uses it
// runs. The call is made before walk starts its loop, which keeps the building out of the time.
void ours(benchmark::State& state, hb::boundary_type type, const std::string& (*input)())
{
    walk(state, type, input());
}

void ours_koi8r(benchmark::State& state, hb::boundary_type type, const std::string& (*input)())
{
    walk(state, type, input(), koi8r_locale());
}

void ours_wide(benchmark::State& state, hb::boundary_type type, const std::wstring& (*input)())
{
    walk(state, type, input());
}

// Creates ICU's iterator for one kind of boundary. The line case leaves the switch and shares the
// final return, so there is a return on every path.
std::unique_ptr<icu::BreakIterator> make_peer(hb::boundary_type type, const char* locale = "de_DE")
{
    UErrorCode err = U_ZERO_ERROR;
    const icu::Locale de(locale);
    // The ss=standard keyword asks ICU to suppress sentence breaks after known abbreviations. For
    // "de_DE" the name becomes "de_DE@ss=standard", and only the sentence iterator is created with
    // it.
    icu::Locale de_ss((std::string(locale) + "@ss=standard").c_str());
    switch (type) {
    case hb::boundary_type::character: return std::unique_ptr<icu::BreakIterator>(icu::BreakIterator::createCharacterInstance(de, err));
    case hb::boundary_type::word: return std::unique_ptr<icu::BreakIterator>(icu::BreakIterator::createWordInstance(de, err));
    case hb::boundary_type::sentence: return std::unique_ptr<icu::BreakIterator>(icu::BreakIterator::createSentenceInstance(de_ss, err));
    case hb::boundary_type::line: break;
    }
    return std::unique_ptr<icu::BreakIterator>(icu::BreakIterator::createLineInstance(de, err));
}

// Passing nullptr makes ICU allocate the UText, so whoever calls this must release it with
// utext_close. The UText reads the string in place, so the string must outlive it. Positions in it
// are byte offsets.
UText* open_text(const std::string& t, UErrorCode& err)
{
    return utext_openUTF8(nullptr, t.data(), static_cast<int64_t>(t.size()), &err);
}

// The overload for UTF-16, picked by the type of the text in walk_peer; here positions count
// 16-bit units.
UText* open_text(const std::u16string& t, UErrorCode& err)
{
    return utext_openUChars(nullptr, t.data(), static_cast<int64_t>(t.size()), &err);
}

// The timed loop of the ICU rows. The iterator is created once before the loop, so its creation is
// not in the time, while opening the text and attaching it are repeated in each iteration.
template<typename String>
void walk_peer(benchmark::State& state, hb::boundary_type type, const String& t, const char* locale = "de_DE")
{
    const std::unique_ptr<icu::BreakIterator> bi = make_peer(type, locale);
    for (auto _ : state) {
        UErrorCode err = U_ZERO_ERROR;
        UText* ut = open_text(t, err);
        // setText makes a shallow clone of the UText and puts the iterator at the start. That is
        // why ut can be closed at the end of each iteration although bi lives on; the characters
        // themselves must stay in place, and the static strings do.
        bi->setText(ut, err);
        std::size_t n = 0;
        // next() returns the end of each segment and then DONE. Positions are int32_t, so a text
        // must stay below 2 GiB; the 100 MB texts fit.
        for (int32_t p = bi->next(); p != icu::BreakIterator::DONE; p = bi->next())
            n += bi->getRuleStatus() >= 0;
        utext_close(ut);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.size() * sizeof(t[0])));
}

void peer(benchmark::State& state, hb::boundary_type type, const std::string& (*input)())
{
    walk_peer(state, type, input());
}

void peer_utf16(benchmark::State& state, hb::boundary_type type, const std::u16string& (*input)())
{
    walk_peer(state, type, input());
}

// Takes no input function because there is just one such text. The locale is Russian to match
// koi8r_locale() on the library's side.
void peer_koi8r_utf16(benchmark::State& state, hb::boundary_type type)
{
    walk_peer(state, type, koi8r_utf16_text(), "ru_RU");
}

BENCHMARK_CAPTURE(ours, words, hb::boundary_type::word, text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peer, icu_words, hb::boundary_type::word, text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours, chars, hb::boundary_type::character, text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peer, icu_chars, hb::boundary_type::character, text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours, sentences, hb::boundary_type::sentence, text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peer, icu_sentences, hb::boundary_type::sentence, text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours, lines, hb::boundary_type::line, text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peer, icu_lines, hb::boundary_type::line, text)->Unit(benchmark::kMillisecond);
// Run alone (--benchmark_filter=100mb_words) to read each one's peak memory.
BENCHMARK_CAPTURE(ours, 100mb_words, hb::boundary_type::word, big_text)->Unit(benchmark::kMillisecond)->Iterations(3);
// A fixed count of three passes replaces the library's own search for a long enough run, which
// keeps these large rows short.
BENCHMARK_CAPTURE(peer, icu_100mb_words, hb::boundary_type::word, big_text)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ours, 100mb_sentences, hb::boundary_type::sentence, big_text)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(peer, icu_100mb_sentences, hb::boundary_type::sentence, big_text)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ours_wide, wide_words, hb::boundary_type::word, wide_text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peer_utf16, icu_utf16_words, hb::boundary_type::word, utf16_text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours_wide, wide_sentences, hb::boundary_type::sentence, wide_text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peer_utf16, icu_utf16_sentences, hb::boundary_type::sentence, utf16_text)
    ->Unit(benchmark::kMillisecond);
// Run alone (--benchmark_filter=100mb_wide_words) for peak memory.
BENCHMARK_CAPTURE(ours_wide, 100mb_wide_words, hb::boundary_type::word, big_wide_text)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(peer_utf16, icu_100mb_utf16_words, hb::boundary_type::word, big_utf16_text)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(ours_wide, 100mb_wide_sentences, hb::boundary_type::sentence, big_wide_text)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(peer_utf16, icu_100mb_utf16_sentences, hb::boundary_type::sentence, big_utf16_text)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// A single-byte code set against ICU over the same characters in UTF-16.
BENCHMARK_CAPTURE(ours_koi8r, koi8r_words, hb::boundary_type::word, koi8r_text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peer_koi8r_utf16, icu_koi8r_utf16_words, hb::boundary_type::word)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ours_koi8r, koi8r_sentences, hb::boundary_type::sentence, koi8r_text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peer_koi8r_utf16, icu_koi8r_utf16_sentences, hb::boundary_type::sentence)
    ->Unit(benchmark::kMillisecond);
// Run alone for peak memory.
BENCHMARK_CAPTURE(ours_koi8r, 100mb_koi8r_words, hb::boundary_type::word, big_koi8r_text)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
