// The codecvt facets and whole-string conversion against glibc (iconv,
// mbsrtowcs/wcsrtombs) and libstdc++'s by-name codecvt, on the same real
// text (1 MiB of the installed catalogs' German and Russian translations);
// and what building each facet costs.
#include "backend_posix/codecvt.hpp"
#include "common/real_input.hpp"
#include "encodings/utf8_codecvt.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/util/codecvt_factories.hpp>

#include <benchmark/benchmark.h>

#include <iconv.h>
#include <locale.h>

#if defined(HALYX_BENCH_WITH_ICU)
#include <unicode/ucnv.h>
#endif

#include <cstdlib>
#include <cwchar>
#include <locale>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include <algorithm>

namespace hl = halyx::locale;
using cvt_type = std::codecvt<wchar_t, char, std::mbstate_t>;

namespace {

// Size in bytes, 1,048,576, that real_utf8 trims its texts to and at which make_mixed stops adding
// lines.
constexpr std::size_t mib = 1 << 20;

/// Real text in UTF-8: the translations of the installed catalogs (German is
/// about 98 % ASCII); falls back to an ASCII sentence where none is installed.
std::string real_utf8(const char* lang)
{
    std::string s = halyx_bench::real_text(lang, mib);
    // The fallback loop adds whole sentences, so it can pass mib by less than one sentence; the
    // trim below takes the excess off again. The fallback is plain ASCII whatever `lang` was asked
    // for.
    if (s.empty())
        while (s.size() < mib)
            s += "The quick brown fox jumps over the lazy dog. ";
    // Cut at a character boundary.
    while (s.size() > mib || (!s.empty() && ((static_cast<unsigned char>(s.back()) & 0xC0) == 0x80 ||
                                             static_cast<unsigned char>(s.back()) >= 0xC0)))
        s.pop_back();
    // The trim removes bytes until the last one is ASCII, so a trailing run of non-ASCII
    // characters goes as a whole: a text cut inside the word of "abc при" ends up as "abc ". The
    // result is therefore never left with half a character at its end, which a converter would
    // report as incomplete.
    return s;
}

// German text in UTF-8; the ASCII-only variant keeps only its 7-bit bytes.
const std::string& utf8_text(bool ascii)
{
    // Built once, on the first call, and handed out by reference. It must stand before `plain`,
    // whose initializer reads it.
    static const std::string mixed = real_utf8("de");
    static const std::string plain = [] {
        std::string a;
        // Every byte of a multi-byte UTF-8 character has its top bit set, so dropping single bytes
        // of 0x80 and above removes whole characters and leaves valid text: "für" (66 C3 BC 72)
        // becomes "fr".
        for (char c : mixed)
            if (static_cast<unsigned char>(c) < 0x80)
                a += c;
        return a;
    }();
    return ascii ? plain : mixed;
}

// The same two texts as wide characters. Their sizes also tell the inbound benchmarks how much
// output room they need, so they must be derived from exactly the strings utf8_text returns.
const std::wstring& wide_text(bool ascii)
{
    static const std::wstring mixed = hl::conv::to_utf<wchar_t>(utf8_text(false), "UTF-8");
    static const std::wstring plain = hl::conv::to_utf<wchar_t>(utf8_text(true), "UTF-8");
    return ascii ? plain : mixed;
}

// Real text in a single-byte code set: Russian in CP1251, German in
// ISO-8859-1 (characters the code set lacks dropped).
struct single_byte_text {
    // One byte per character, so bytes.size() equals wide.size(); several benchmarks use one count
    // in place of the other.
    std::string bytes;
    std::wstring wide;
};

// Goes from UTF-8 to the code set and back to wide characters. Taking `wide` from `bytes`, not
// from the source text, means it holds just the characters that survived the first step, so both
// directions can convert completely.
single_byte_text make_single_byte(const char* lang, const char* charset)
{
    single_byte_text t;
    t.bytes = hl::conv::from_utf<char>(real_utf8(lang), charset, hl::conv::skip_invalid);
    t.wide = hl::conv::to_utf<wchar_t>(t.bytes, charset);
    return t;
}

// Russian and German lines in turn, as in a program's mixed output: the
// script changes every few dozen characters.
single_byte_text make_mixed(const char* charset)
{
    // Takes one Russian and one German line per round. The size test runs before each round, so
    // the UTF-8 text can pass mib by part of a round; the single-byte result is shorter, since a
    // two-byte Cyrillic letter becomes one byte.
    const std::string ru = real_utf8("ru"), de = real_utf8("de");
    std::string mixed;
    for (std::size_t a = 0, b = 0; mixed.size() < mib && (a < ru.size() || b < de.size());) {
        // `ae` and `be` are the ends of the current lines without their newline. For a last line
        // with no newline, find returns npos, which min turns into the end of the text.
        const std::size_t ae = std::min(ru.find('\n', a), ru.size()), be = std::min(de.find('\n', b), de.size());
        mixed.append(ru, a, ae - a).append("\n").append(de, b, be - b).append("\n");
        // Steps over the newline itself, which the append above has already written back.
        a = ae + 1;
        b = be + 1;
    }
    // Letters CP1251 lacks, such as the German umlauts, are dropped here; `wide` again comes from
    // the reduced bytes so that the two match.
    single_byte_text t;
    t.bytes = hl::conv::from_utf<char>(mixed, charset, hl::conv::skip_invalid);
    t.wide = hl::conv::to_utf<wchar_t>(t.bytes, charset);
    return t;
}

// "CP1251", "KOI8-R": Russian; "ISO-8859-1": German; "CP1251 mixed":
// Russian and German lines.
const single_byte_text& single_byte(const std::string& name)
{
    // The first call builds all four texts, whichever name it asks for. Callers fetch their text
    // before their timed loop starts, so this cost stays out of the results.
    static const single_byte_text cp1251 = make_single_byte("ru", "CP1251");
    static const single_byte_text koi8r = make_single_byte("ru", "KOI8-R");
    static const single_byte_text latin1 = make_single_byte("de", "ISO-8859-1");
    static const single_byte_text mixed = make_mixed("CP1251");
    if (name == "CP1251")
        return cp1251;
    if (name == "KOI8-R")
        return koi8r;
    if (name == "CP1251 mixed")
        return mixed;
    // Any name not matched above ends up here, so a misspelt name silently measures the German
    // text.
    return latin1;
}

// The code set of a text's name.
std::string charset_of(const std::string& name) { return name.substr(0, name.find(' ')); }

const std::string& cp1251_text() { return single_byte("CP1251").bytes; }
const std::wstring& cp1251_wide() { return single_byte("CP1251").wide; }

// Creates the locale only to see whether it exists and frees it again, so a missing one stops the
// run with a message that points at LOCPATH.
void require_locale(const char* name)
{
    locale_t l = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (!l)
        throw std::runtime_error(std::string("benchmark locale missing (LOCPATH?): ") + name);
    freelocale(l);
}

// --- codecvt in / out ---

void facet_in(benchmark::State& state, const cvt_type& cvt, const std::string& in, std::size_t chars)
{
    std::wstring out(chars, L'\0');
    for (auto _ : state) {
        // A fresh state per pass, so that nothing carries over from the pass before.
        std::mbstate_t st{};
        const char* from_next;
        wchar_t* to_next;
        cvt.in(st, in.data(), in.data() + in.size(), from_next, &out[0], &out[0] + out.size(), to_next);
        // Makes the compiler treat the result as used; otherwise it might drop work whose output
        // nobody reads.
        benchmark::DoNotOptimize(to_next);
        if (from_next != in.data() + in.size())
            state.SkipWithError("incomplete conversion");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

// The reverse of facet_in. `bytes` is both the output room and the size the rate is based on, so
// in and out are reported in bytes of narrow text and can be compared directly.
void facet_out(benchmark::State& state, const cvt_type& cvt, const std::wstring& in, std::size_t bytes)
{
    std::string out(bytes, '\0');
    for (auto _ : state) {
        std::mbstate_t st{};
        const wchar_t* from_next;
        char* to_next;
        cvt.out(st, in.data(), in.data() + in.size(), from_next, &out[0], &out[0] + out.size(), to_next);
        benchmark::DoNotOptimize(to_next);
        if (from_next != in.data() + in.size())
            state.SkipWithError("incomplete conversion");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The whole text converted in calls of `chunk` input bytes (cut at character
// boundaries), as a stream or a file reader hands it over.
void facet_in_chunks(benchmark::State& state, const cvt_type& cvt, const std::string& in, std::size_t chunk)
{
    // The cuts are worked out before the timed loop, so that only the conversion calls are
    // measured.
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    for (std::size_t at = 0; at < in.size();) {
        std::size_t end = std::min(in.size(), at + chunk);
        // in[end] is the first byte of the next call. If it is a continuation byte, the cut moves
        // back to the start of that character: with a 4096-byte chunk and a two-byte character at
        // 4095 and 4096, the call ends at 4095 and the next one begins there. The chunk must be
        // longer than any one character, or `end` could fall back to `at` and the loop would not
        // advance.
        while (end < in.size() && (static_cast<unsigned char>(in[end]) & 0xC0) == 0x80)
            --end;
        calls.emplace_back(at, end);
        at = end;
    }
    // One wide character per input byte is the most UTF-8 can yield, so `chunk` elements are
    // enough for each call. The buffer is reused by all of them.
    std::wstring out(chunk, L'\0');
    for (auto _ : state) {
        for (const auto& c : calls) {
            // Each call starts at a character boundary, so it needs no state from the previous
            // one.
            std::mbstate_t st{};
            const char* from_next;
            wchar_t* to_next;
            cvt.in(st, in.data() + c.first, in.data() + c.second, from_next, &out[0], &out[0] + out.size(), to_next);
            benchmark::DoNotOptimize(to_next);
            if (from_next != in.data() + c.second)
                state.SkipWithError("incomplete conversion");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}

void BM_utf8_codecvt_in(benchmark::State& state)
{
    // The locale owns the facet, so `l` has to outlive the reference that use_facet returns.
    const std::locale l = hl::util::create_utf8_codecvt(std::locale::classic(), hl::chars_wide);
    facet_in_chunks(state, std::use_facet<cvt_type>(l), utf8_text(false), static_cast<std::size_t>(state.range(0)));
}
// The 1 MiB text takes about 256 calls at 4 KiB and a single call at 1 MiB, which shows how much
// the cost per call weighs.
BENCHMARK(BM_utf8_codecvt_in)->ArgName("call_bytes")->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);

void BM_peer_libstdcxx_codecvt_in(benchmark::State& state)
{
    require_locale("en_US.UTF-8");
    // The locale takes ownership of the facet created with new and deletes it with its last copy,
    // so there is no delete here.
    const std::locale l(std::locale::classic(), new std::codecvt_byname<wchar_t, char, std::mbstate_t>("en_US.UTF-8"));
    facet_in_chunks(state, std::use_facet<cvt_type>(l), utf8_text(false), static_cast<std::size_t>(state.range(0)));
}
BENCHMARK(BM_peer_libstdcxx_codecvt_in)->ArgName("call_bytes")->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);

void BM_utf8_codecvt_in_ascii(benchmark::State& state)
{
    const std::locale l = hl::util::create_utf8_codecvt(std::locale::classic(), hl::chars_wide);
    // Converts the whole text in one call, unlike the chunked benchmarks above. For ASCII the wide
    // size equals the byte count.
    facet_in(state, std::use_facet<cvt_type>(l), utf8_text(true), wide_text(true).size());
}
BENCHMARK(BM_utf8_codecvt_in_ascii);

void BM_utf8_codecvt_out(benchmark::State& state)
{
    const bool ascii = state.range(0) != 0;
    const std::locale l = hl::util::create_utf8_codecvt(std::locale::classic(), hl::chars_wide);
    // The output buffer is exactly as large as the UTF-8 text the wide one was made from, so a
    // full conversion just fits.
    facet_out(state, std::use_facet<cvt_type>(l), wide_text(ascii), utf8_text(ascii).size());
}
BENCHMARK(BM_utf8_codecvt_out)->ArgName("ascii")->Arg(0)->Arg(1);

void BM_peer_libstdcxx_codecvt_out(benchmark::State& state)
{
    const bool ascii = state.range(0) != 0;
    require_locale("en_US.UTF-8");
    const std::locale l(std::locale::classic(), new std::codecvt_byname<wchar_t, char, std::mbstate_t>("en_US.UTF-8"));
    facet_out(state, std::use_facet<cvt_type>(l), wide_text(ascii), utf8_text(ascii).size());
}
BENCHMARK(BM_peer_libstdcxx_codecvt_out)->ArgName("ascii")->Arg(0)->Arg(1);

// The C library's own multibyte functions under an en_US.UTF-8 thread locale.
struct thread_locale {
    // Switches only the calling thread to the named locale and keeps the previous one for the
    // destructor. If the locale is missing, it throws before anything has been switched.
    explicit thread_locale(const char* name) : loc(newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0)))
    {
        if (!loc)
            throw std::runtime_error(std::string("benchmark locale missing (LOCPATH?): ") + name);
        old = uselocale(loc);
    }
    ~thread_locale()
    {
        // The old locale must be back in place before `loc` is freed, because freeing a locale
        // that is still in use is undefined.
        uselocale(old);
        freelocale(loc);
    }
    locale_t loc;
    // What uselocale returned: the thread's earlier locale, or the handle that stands for the
    // global one. It is not owned here and so is not freed.
    locale_t old;
};

void BM_peer_mbsrtowcs(benchmark::State& state)
{
    const bool ascii = state.range(0) != 0;
    thread_locale tl("en_US.UTF-8");
    const std::string& in = utf8_text(ascii);
    // One element more than the text needs, for the terminator. Without it mbsrtowcs would stop at
    // the limit instead of at the end of the string.
    std::wstring out(wide_text(ascii).size() + 1, L'\0');
    for (auto _ : state) {
        std::mbstate_t st{};
        // Set anew on each pass, since mbsrtowcs moves the pointer and sets it to null once it has
        // converted the terminator.
        const char* p = in.c_str();
        benchmark::DoNotOptimize(std::mbsrtowcs(&out[0], &p, out.size(), &st));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_peer_mbsrtowcs)->ArgName("ascii")->Arg(0)->Arg(1);

void BM_peer_wcsrtombs(benchmark::State& state)
{
    const bool ascii = state.range(0) != 0;
    thread_locale tl("en_US.UTF-8");
    const std::wstring& in = wide_text(ascii);
    // As above, one extra byte for the terminating null.
    std::string out(utf8_text(ascii).size() + 1, '\0');
    for (auto _ : state) {
        std::mbstate_t st{};
        const wchar_t* p = in.c_str();
        benchmark::DoNotOptimize(std::wcsrtombs(&out[0], &p, out.size(), &st));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf8_text(ascii).size()));
}
BENCHMARK(BM_peer_wcsrtombs)->ArgName("ascii")->Arg(0)->Arg(1);

// One iconv call over the whole input into one large buffer.
void raw_iconv(benchmark::State& state, const char* to, const char* from, const char* in, std::size_t in_bytes,
               std::size_t out_bytes, std::size_t counted_bytes)
{
    iconv_t cd = iconv_open(to, from);
    std::string out(out_bytes, '\0');
    for (auto _ : state) {
        // A call with null buffers puts the descriptor back into its initial state, so that one
        // descriptor can serve every pass.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // iconv takes a non-const pointer but does not write to the input. It advances both
        // pointers and lowers both counts, so all four are set again on each pass.
        char* ip = const_cast<char*>(in);
        std::size_t il = in_bytes;
        char* op = &out[0];
        std::size_t ol = out.size();
        benchmark::DoNotOptimize(iconv(cd, &ip, &il, &op, &ol));
        // Input is left over when iconv meets a bad sequence or runs out of output room, so this
        // check also catches an `out_bytes` that is too small.
        if (il != 0)
            state.SkipWithError("incomplete conversion");
    }
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * counted_bytes));
}

void BM_peer_iconv_utf8_to_utf32(benchmark::State& state)
{
    const bool ascii = state.range(0) != 0;
    const std::string& in = utf8_text(ascii);
    // Naming the byte order keeps iconv from writing a byte order mark, so four bytes per
    // character is the exact output size; a mark would need four more and the call would stop
    // early.
    raw_iconv(state, "UTF-32LE", "UTF-8", in.data(), in.size(), wide_text(ascii).size() * 4, in.size());
}
BENCHMARK(BM_peer_iconv_utf8_to_utf32)->ArgName("ascii")->Arg(0)->Arg(1);

void BM_peer_iconv_utf32_to_utf8(benchmark::State& state)
{
    const bool ascii = state.range(0) != 0;
    const std::wstring& in = wide_text(ascii);
    // Reads the wide string's memory as UTF-32LE, which holds only where wchar_t has four bytes
    // and the machine is little-endian.
    raw_iconv(state, "UTF-8", "UTF-32LE", reinterpret_cast<const char*>(in.data()), in.size() * 4,
              utf8_text(ascii).size(), utf8_text(ascii).size());
}
BENCHMARK(BM_peer_iconv_utf32_to_utf8)->ArgName("ascii")->Arg(0)->Arg(1);

// --- whole-string conversion ---

void BM_to_utf_wide(benchmark::State& state)
{
    // Each pass returns a new string, so its allocation is part of the time, whereas the iconv
    // peers write into one buffer that is kept.
    const std::string& in = utf8_text(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(hl::conv::to_utf<wchar_t>(in, "UTF-8"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_to_utf_wide);

void BM_from_utf_wide(benchmark::State& state)
{
    const std::wstring& in = wide_text(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(hl::conv::from_utf<wchar_t>(in, "UTF-8"));
    // Counted in UTF-8 bytes, not wide characters, to match the opposite direction.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf8_text(false).size()));
}
BENCHMARK(BM_from_utf_wide);

// Through the iconv loop rather than the codec: CP1251 both ways.
void BM_to_utf_wide_cp1251(benchmark::State& state)
{
    const std::string& in = cp1251_text();
    for (auto _ : state)
        benchmark::DoNotOptimize(hl::conv::to_utf<wchar_t>(in, "CP1251"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_to_utf_wide_cp1251);

void BM_peer_iconv_cp1251_to_utf32(benchmark::State& state)
{
    const std::string& in = cp1251_text();
    // Each CP1251 byte becomes one four-byte unit, hence the output size of four times the input.
    raw_iconv(state, "UTF-32LE", "CP1251", in.data(), in.size(), in.size() * 4, in.size());
}
BENCHMARK(BM_peer_iconv_cp1251_to_utf32);

void BM_from_utf_wide_cp1251(benchmark::State& state)
{
    const std::wstring& in = cp1251_wide();
    for (auto _ : state)
        benchmark::DoNotOptimize(hl::conv::from_utf<wchar_t>(in, "CP1251"));
    // The number of wide characters equals the number of CP1251 bytes, so this is the same byte
    // count as in the opposite direction.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_from_utf_wide_cp1251);

void BM_peer_iconv_utf32_to_cp1251(benchmark::State& state)
{
    const std::wstring& in = cp1251_wide();
    // in.size() serves as a character count for the input, times four, and as a byte count for the
    // output and the rate, at one byte per character.
    raw_iconv(state, "CP1251", "UTF-32LE", reinterpret_cast<const char*>(in.data()), in.size() * 4, in.size(),
              in.size());
}
BENCHMARK(BM_peer_iconv_utf32_to_cp1251);

// --- UTF-8 <-> UTF-16LE: conv::between, iconv and ICU's converter ---

// Russian (mostly two-byte characters) or German (mostly ASCII) real text.
const std::string& utf8_of(bool russian)
{
    static const std::string ru = real_utf8("ru");
    return russian ? ru : utf8_text(false);
}

// The string holds raw UTF-16LE bytes, so its size is in bytes, not in 16-bit units, and can be
// given to iconv and ICU as it is.
const std::string& utf16_of(bool russian)
{
    static const std::string ru = hl::conv::between(utf8_of(true), "UTF-16LE", "UTF-8");
    static const std::string de = hl::conv::between(utf8_of(false), "UTF-16LE", "UTF-8");
    return russian ? ru : de;
}

void BM_between_utf8_to_utf16(benchmark::State& state)
{
    const std::string& in = utf8_of(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(hl::conv::between(in, "UTF-16LE", "UTF-8"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_between_utf8_to_utf16)->ArgName("russian")->Arg(0)->Arg(1);

void BM_between_utf16_to_utf8(benchmark::State& state)
{
    const bool ru = state.range(0) != 0;
    const std::string& in = utf16_of(ru);
    for (auto _ : state)
        benchmark::DoNotOptimize(hl::conv::between(in, "UTF-8", "UTF-16LE"));
    // Both directions are counted by the UTF-8 size, so their rates compare although the UTF-16
    // input has a different length.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf8_of(ru).size()));
}
BENCHMARK(BM_between_utf16_to_utf8)->ArgName("russian")->Arg(0)->Arg(1);

void BM_peer_iconv_utf8_to_utf16(benchmark::State& state)
{
    const bool ru = state.range(0) != 0;
    raw_iconv(state, "UTF-16LE", "UTF-8", utf8_of(ru).data(), utf8_of(ru).size(), utf16_of(ru).size(),
              utf8_of(ru).size());
}
BENCHMARK(BM_peer_iconv_utf8_to_utf16)->ArgName("russian")->Arg(0)->Arg(1);

void BM_peer_iconv_utf16_to_utf8(benchmark::State& state)
{
    const bool ru = state.range(0) != 0;
    raw_iconv(state, "UTF-8", "UTF-16LE", utf16_of(ru).data(), utf16_of(ru).size(), utf8_of(ru).size(),
              utf8_of(ru).size());
}
BENCHMARK(BM_peer_iconv_utf16_to_utf8)->ArgName("russian")->Arg(0)->Arg(1);

#if defined(HALYX_BENCH_WITH_ICU)
// ucnv_convertEx between two opened converters into a std::string sized as
// the call needs it, as conv::between returns one.
void icu_convert(benchmark::State& state, const char* to, const char* from, const std::string& in,
                 std::size_t out_bytes, std::size_t counted_bytes)
{
    // ICU functions return at once when the error code passed in already holds a failure, so the
    // one test after both opens covers either.
    UErrorCode err = U_ZERO_ERROR;
    UConverter* target = ucnv_open(to, &err);
    UConverter* source = ucnv_open(from, &err);
    if (U_FAILURE(err)) {
        state.SkipWithError("ucnv_open failed");
        return;
    }
    // ICU converts source to UTF-16 to target; this buffer holds the middle step and is refilled
    // as often as the text needs.
    UChar pivot[1024];
    for (auto _ : state) {
        // Allocated inside the loop on purpose of the comparison: conv::between also pays for a
        // new string on each call.
        std::string out(out_bytes, '\0');
        char* o = &out[0];
        const char* i = in.data();
        // Both pivot pointers start at the beginning of the buffer, which marks it as empty.
        UChar* ps = pivot;
        UChar* pt = pivot;
        // Cleared on each pass, as a failure left over would turn the next call into a no-op.
        err = U_ZERO_ERROR;
        // The two true arguments reset both converters first and treat the end of the input as
        // final. An output that fills the buffer exactly leaves no room for a terminator, which
        // ICU reports as a warning that U_FAILURE does not count.
        ucnv_convertEx(target, source, &o, o + out.size(), &i, i + in.size(), pivot, &ps, &pt, pivot + 1024, true,
                       true, &err);
        out.resize(static_cast<std::size_t>(o - out.data()));
        if (U_FAILURE(err))
            state.SkipWithError("ucnv_convertEx failed");
        benchmark::DoNotOptimize(out);
    }
    ucnv_close(source);
    ucnv_close(target);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * counted_bytes));
}

void BM_peer_icu_utf8_to_utf16(benchmark::State& state)
{
    const bool ru = state.range(0) != 0;
    icu_convert(state, "UTF-16LE", "UTF-8", utf8_of(ru), utf16_of(ru).size(), utf8_of(ru).size());
}
BENCHMARK(BM_peer_icu_utf8_to_utf16)->ArgName("russian")->Arg(0)->Arg(1);

void BM_peer_icu_utf16_to_utf8(benchmark::State& state)
{
    const bool ru = state.range(0) != 0;
    icu_convert(state, "UTF-8", "UTF-16LE", utf16_of(ru), utf8_of(ru).size(), utf8_of(ru).size());
}
BENCHMARK(BM_peer_icu_utf16_to_utf8)->ArgName("russian")->Arg(0)->Arg(1);
#endif

// --- single-byte facet ---

void BM_simple_codecvt_in(benchmark::State& state, const char* text)
{
    // `text` names the sample, not the code set, so "CP1251 mixed" has to be reduced to "CP1251"
    // before the facet is created.
    const std::locale l = hl::util::create_simple_codecvt(std::locale::classic(), charset_of(text), hl::chars_wide);
    facet_in(state, std::use_facet<cvt_type>(l), single_byte(text).bytes, single_byte(text).wide.size());
}
BENCHMARK_CAPTURE(BM_simple_codecvt_in, cp1251, "CP1251");
BENCHMARK_CAPTURE(BM_simple_codecvt_in, cp1251_mixed, "CP1251 mixed");
BENCHMARK_CAPTURE(BM_simple_codecvt_in, koi8r, "KOI8-R");
BENCHMARK_CAPTURE(BM_simple_codecvt_in, latin1, "ISO-8859-1");

void BM_simple_codecvt_out(benchmark::State& state, const char* text)
{
    const std::locale l = hl::util::create_simple_codecvt(std::locale::classic(), charset_of(text), hl::chars_wide);
    facet_out(state, std::use_facet<cvt_type>(l), single_byte(text).wide, single_byte(text).bytes.size());
}
BENCHMARK_CAPTURE(BM_simple_codecvt_out, cp1251, "CP1251");
BENCHMARK_CAPTURE(BM_simple_codecvt_out, cp1251_mixed, "CP1251 mixed");
BENCHMARK_CAPTURE(BM_simple_codecvt_out, koi8r, "KOI8-R");
BENCHMARK_CAPTURE(BM_simple_codecvt_out, latin1, "ISO-8859-1");

void BM_peer_iconv_out(benchmark::State& state, const char* text)
{
    const single_byte_text& t = single_byte(text);
    // The temporary string from charset_of lives until the end of the full expression, so the
    // pointer stays valid throughout raw_iconv.
    raw_iconv(state, charset_of(text).c_str(), "UTF-32LE", reinterpret_cast<const char*>(t.wide.data()),
              t.wide.size() * 4, t.bytes.size(), t.bytes.size());
}
BENCHMARK_CAPTURE(BM_peer_iconv_out, cp1251, "CP1251");
BENCHMARK_CAPTURE(BM_peer_iconv_out, cp1251_mixed, "CP1251 mixed");
BENCHMARK_CAPTURE(BM_peer_iconv_out, koi8r, "KOI8-R");
BENCHMARK_CAPTURE(BM_peer_iconv_out, latin1, "ISO-8859-1");

void BM_peer_iconv_in(benchmark::State& state, const char* text)
{
    const single_byte_text& t = single_byte(text);
    raw_iconv(state, "UTF-32LE", charset_of(text).c_str(), t.bytes.data(), t.bytes.size(), t.wide.size() * 4,
              t.bytes.size());
}
BENCHMARK_CAPTURE(BM_peer_iconv_in, cp1251, "CP1251");
BENCHMARK_CAPTURE(BM_peer_iconv_in, cp1251_mixed, "CP1251 mixed");
BENCHMARK_CAPTURE(BM_peer_iconv_in, koi8r, "KOI8-R");
BENCHMARK_CAPTURE(BM_peer_iconv_in, latin1, "ISO-8859-1");

// --- construction ---

void BM_construct_utf8_codecvt(benchmark::State& state)
{
    // The returned locale is destroyed within each pass, so the time covers tearing down as well
    // as building.
    for (auto _ : state)
        benchmark::DoNotOptimize(hl::util::create_utf8_codecvt(std::locale::classic(), hl::chars_wide));
}
BENCHMARK(BM_construct_utf8_codecvt);

void BM_construct_simple_codecvt(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(hl::util::create_simple_codecvt(std::locale::classic(), "ISO-8859-1", hl::chars_wide));
}
BENCHMARK(BM_construct_simple_codecvt);

// The same table with one whole-string conversion per byte, each opening its
// own descriptor: what the one-descriptor build saves.
void BM_construct_simple_table_one_open_per_byte(benchmark::State& state)
{
    for (auto _ : state) {
        std::uint32_t table[256];
        // Converts the 128 bytes from 0x80 to 0xFF one by one, so a pass makes 128 separate
        // conversions.
        for (unsigned b = 0x80; b < 0x100; ++b) {
            const char c = static_cast<char>(b);
            try {
                const std::wstring w = hl::conv::to_utf<wchar_t>(&c, &c + 1, "ISO-8859-1", hl::conv::stop_on_invalid);
                // For ISO-8859-1 byte 0xE4 gives the single character U+00E4, so table[0xE4]
                // becomes 0xE4. A result of any other length is stored as 0xFFFFFFFF, the same
                // mark as for a byte that fails to convert.
                table[b] = w.size() == 1 ? static_cast<std::uint32_t>(w[0]) : 0xFFFFFFFFu;
            } catch (const hl::conv::conversion_error&) {
                table[b] = 0xFFFFFFFFu;
            }
        }
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_construct_simple_table_one_open_per_byte);

void BM_construct_iconv_codecvt_gbk(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(hl::impl_posix::create_codecvt(std::locale::classic(), "GBK", hl::chars_wide));
}
BENCHMARK(BM_construct_iconv_codecvt_gbk);

void BM_peer_construct_libstdcxx_codecvt(benchmark::State& state)
{
    // Checked once before the loop, so that looking for the locale does not count towards the
    // construction time.
    require_locale("en_US.UTF-8");
    for (auto _ : state) {
        std::locale l(std::locale::classic(), new std::codecvt_byname<wchar_t, char, std::mbstate_t>("en_US.UTF-8"));
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK(BM_peer_construct_libstdcxx_codecvt);

} // namespace

// Stands outside the unnamed namespace because the macro defines main, which has to be a global
// function.
BENCHMARK_MAIN();
