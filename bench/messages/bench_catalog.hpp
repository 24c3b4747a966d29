#ifndef HALYX_BENCH_MESSAGES_BENCH_CATALOG_HPP
#define HALYX_BENCH_MESSAGES_BENCH_CATALOG_HPP

// The benchmark catalog's text, made the same way by the program that writes
// the .po file and by the benchmark that looks its ids up.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace halyx_bench {

struct catalog_entry {
    std::string id;
    std::string plural_id; // empty: a singular entry
    std::string translation;
    std::string translation_plural;
};

class text_source {
public:
    explicit text_source(std::uint32_t seed) : state_(seed) {}

    std::uint32_t next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }

    // A sentence of `min_length` to `max_length` bytes from common words.
    std::string sentence(std::size_t min_length, std::size_t max_length)
    {
        static const char* const words[] = {
            "file", "open", "the", "could", "not", "be", "saved", "because", "disk", "is", "full", "select",
            "an", "item", "from", "list", "to", "continue", "network", "connection", "was", "lost", "retry",
            "settings", "user", "account", "password", "changed", "successfully", "error", "while", "reading",
            "document", "print", "preview", "window", "close", "all", "tabs", "download", "finished", "update",
            "available", "install", "now", "later", "remind", "me", "delete", "permanently", "folder", "empty",
        };
        const std::size_t target = min_length + next() % (max_length - min_length + 1);
        std::string s;
        while (s.size() < target) {
            if (!s.empty())
                s += ' ';
            s += words[next() % (sizeof words / sizeof words[0])];
        }
        s.resize(target);
        if (s.back() == ' ')
            s.back() = '.';
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
        return s;
    }

private:
    std::uint32_t state_;
};

// German-looking text: the id with a few 8-bit letters, so that the
// translations are real UTF-8.
inline std::string translate(const std::string& id)
{
    std::string t;
    for (char c : id) {
        if (c == 'o')
            t += "\xc3\xb6";
        else if (c == 'u')
            t += "\xc3\xbc";
        else
            t += c;
    }
    return t;
}

constexpr std::size_t catalog_size = 10000;

// Ids of 10 to 200 bytes; every tenth entry has a plural form, with a
// shorter id (9 to 60 bytes) as plural messages tend to have ("%d files ...").
inline std::vector<catalog_entry> catalog_entries()
{
    text_source src(12345);
    std::set<std::string> seen;
    std::vector<catalog_entry> entries;
    while (entries.size() < catalog_size) {
        catalog_entry e;
        const bool plural = entries.size() % 10 == 0;
        e.id = plural ? "%d " + src.sentence(6, 57) : src.sentence(10, 200);
        if (!seen.insert(e.id).second)
            continue;
        e.translation = translate(e.id);
        if (plural) {
            e.plural_id = e.id + "s";
            e.translation_plural = e.translation + " (mehrere)";
        }
        entries.push_back(e);
    }
    return entries;
}

// Ids of the same shape that the catalog does not hold.
inline std::vector<std::string> absent_ids(std::size_t count)
{
    const std::vector<catalog_entry> present = catalog_entries();
    std::set<std::string> seen;
    for (const catalog_entry& e : present)
        seen.insert(e.id);
    text_source src(987654);
    std::vector<std::string> ids;
    while (ids.size() < count) {
        std::string id = src.sentence(10, 200);
        if (seen.insert(id).second)
            ids.push_back(id);
    }
    return ids;
}

} // namespace halyx_bench

#endif
