#ifndef HALYX_BENCH_COMMON_REAL_INPUT_HPP
#define HALYX_BENCH_COMMON_REAL_INPUT_HPP

// Real input for the benchmarks: the MO catalogs of the programs installed
// on this machine, their translations as running text in several languages,
// and the distinct words of those translations as a word list. Read with a
// small reader of its own, so that the input does not depend on the code
// being measured.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace halyx_bench {

/// Where the installed programs keep their catalogs.
inline const char* system_locale_dir() { return "/usr/share/locale"; }

struct mo_entry {
    std::string key;    // "context\4id" or "id"
    std::string plural; // the msgid_plural, empty for a singular entry
    std::string text;   // the translation (forms NUL-separated)
};

/// The entries of an MO file after the header, in file order; empty when the
/// file is missing or not a catalog.
inline std::vector<mo_entry> read_mo(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<mo_entry> out;
    auto word = [&](std::size_t at) -> std::uint32_t {
        std::uint32_t w = 0;
        if (at + 4 <= b.size())
            std::memcpy(&w, b.data() + at, 4);
        return w;
    };
    if (b.size() < 28 || word(0) != 0x950412de)
        return out;
    const std::uint32_t n = word(8), keys = word(12), texts = word(16);
    auto piece = [&](std::uint32_t table, std::uint32_t i) {
        const std::uint32_t length = word(table + i * 8), offset = word(table + i * 8 + 4);
        return offset <= b.size() && length <= b.size() - offset ? b.substr(offset, length) : std::string();
    };
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::string k = piece(keys, i);
        if (k.empty())
            continue;
        mo_entry e;
        const std::size_t nul = k.find('\0');
        e.key = k.substr(0, nul);
        if (nul != std::string::npos)
            e.plural = k.substr(nul + 1);
        e.text = piece(texts, i);
        out.push_back(std::move(e));
    }
    return out;
}

inline std::string mo_path(const std::string& dir, const std::string& lang, const std::string& domain)
{
    return dir + "/" + lang + "/LC_MESSAGES/" + domain + ".mo";
}

inline bool file_exists(const std::string& path) { return std::ifstream(path).good(); }

/// The translations of the installed catalogs of `lang` joined by newlines
/// into about `size` bytes of running text (cut at a line end), or empty.
inline std::string real_text(const std::string& lang, std::size_t size)
{
    std::string text;
    for (const char* domain : {"coreutils", "git", "bash", "tar", "grep", "apt"}) {
        for (const mo_entry& e : read_mo(mo_path(system_locale_dir(), lang, domain))) {
            // The first form only: the others are near-copies of it.
            text.append(e.text.c_str());
            text += '\n';
            if (text.size() >= size)
                return text;
        }
    }
    // Less text installed than asked for: repeat what there is.
    if (text.empty())
        return text;
    const std::string once = text;
    while (text.size() + once.size() <= size)
        text += once;
    return text;
}

/// The distinct words (letters of any script, at least two bytes) of the
/// installed German, French, Polish and Spanish translations, in a shuffled
/// order that is the same on every run.
inline std::vector<std::string> real_words()
{
    std::set<std::string> seen;
    for (const char* lang : {"de", "fr", "pl", "es"}) {
        const std::string text = real_text(lang, std::size_t(8) << 20);
        std::string w;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
            // U+0080-U+00BF and U+2000-U+2FFF (quotes, dashes, spaces) end a word.
            if (c == 0xC2 || c == 0xE2) {
                i += c == 0xC2 ? 1 : 2;
            } else if (c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                w += static_cast<char>(c);
                continue;
            }
            if (w.size() >= 2)
                seen.insert(w);
            w.clear();
        }
    }
    std::vector<std::string> words(seen.begin(), seen.end());
    std::mt19937 rng(7);
    std::shuffle(words.begin(), words.end(), rng);
    return words;
}

} // namespace halyx_bench

#endif
