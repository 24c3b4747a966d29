#ifndef HALYX_LOCALE_SRC_MESSAGES_LOOKUP_INDEX_HPP
#define HALYX_LOCALE_SRC_MESSAGES_LOOKUP_INDEX_HPP

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace halyx {
namespace locale {
namespace gnu_gettext {

class catalog;

/// The answers one domain of a catalog facet has given, by (context, id),
/// filled by the lookups themselves: a repeated lookup costs one hash of the
/// id and one compare with a copy of it, whatever the catalogs and however
/// many candidates were searched the first time. Finding never locks and
/// never touches the catalog files; adding takes a lock and publishes the
/// entry (and a grown table) atomically, so readers see either nothing or a
/// complete entry. Tables outgrown stay until the index goes, as readers may
/// still be in them: together they are less than twice the last one.
template<typename CharType>
class lookup_index {
public:
    /// What a lookup answered: every plural form, NUL-separated, `end` at the
    /// closing NUL, where its forms start, and the catalog it came from; `begin` null when no
    /// candidate has the message.
    struct answer {
        const CharType* begin = nullptr;
        const CharType* end = nullptr;
        const catalog* from = nullptr;
        /// Where the first forms start, as offsets from `begin`: `forms` of
        /// them, all the entry has unless it is max_forms.
        static constexpr std::uint32_t max_forms = 6;
        std::uint32_t forms = 0;
        std::uint32_t form_start[max_forms] = {};
    };

    /// A (context, id) with its lengths and hash, computed once per lookup.
    struct key {
        const CharType* context;
        const CharType* id;
        std::size_t context_length;
        std::size_t id_length;
        std::uint64_t hash;
    };

    /// Misses remembered at most: ids an application makes up (a
    /// message per file name) must not grow the index without bound. Hits
    /// are bounded by the entries of the catalogs.
    static constexpr std::size_t max_misses = 1 << 14;

    lookup_index() : table_(new table(initial_slots)) { retired_.emplace_back(table_.load(std::memory_order_relaxed)); }
    lookup_index(const lookup_index&) = delete;
    lookup_index& operator=(const lookup_index&) = delete;

    static key make_key(const CharType* context, const CharType* id)
    {
        key k;
        k.context = context;
        k.id = id;
        k.id_length = std::char_traits<CharType>::length(id);
        std::uint64_t h = 0x243F6A8885A308D3ull;
        if (context != nullptr) {
            k.context_length = std::char_traits<CharType>::length(context);
            h = mix_bytes(h, context, k.context_length * sizeof(CharType));
            h = mix(h ^ 0x04);
        } else {
            k.context_length = 0;
        }
        k.hash = mix(mix_bytes(h, id, k.id_length * sizeof(CharType)) ^ k.id_length);
        return k;
    }

    /// The answer remembered for `k`, or null. Lock-free.
    const answer* find(const key& k) const
    {
        const table* t = table_.load(std::memory_order_acquire);
        for (std::size_t i = static_cast<std::size_t>(k.hash) & t->mask;; i = (i + 1) & t->mask) {
            const entry* e = t->slots[i].load(std::memory_order_acquire);
            if (e == nullptr)
                return nullptr;
            if (e->matches(k))
                return &e->result;
        }
    }

    /// Remembers `a` for `k` (unless the misses are at their bound); the
    /// answer now remembered for `k`.
    answer remember(const key& k, const answer& a)
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (const answer* known = find(k))
            return *known;
        if (a.begin == nullptr) {
            if (misses_ == max_misses)
                return a;
            ++misses_;
        }
        entry* e = entry::make(k, a, storage_);
        table* t = table_.load(std::memory_order_relaxed);
        if (2 * (count_ + 1) > t->mask + 1)
            t = grown(t);
        place(*t, e);
        ++count_;
        return a;
    }

private:
    static constexpr std::size_t initial_slots = 16;

    static std::uint64_t mix(std::uint64_t h)
    {
        h ^= h >> 32;
        h *= 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 29);
    }

    static std::uint64_t mix_bytes(std::uint64_t h, const void* data, std::size_t n)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; p += 8, n -= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            h = (h ^ w) * 0x9E3779B97F4A7C15ull;
            h ^= h >> 31;
        }
        if (n != 0) {
            std::uint64_t w = 0;
            std::memcpy(&w, p, n);
            h = (h ^ w ^ (std::uint64_t(n) << 59)) * 0x9E3779B97F4A7C15ull;
            h ^= h >> 31;
        }
        return h;
    }

    // Ids are short: word compares inline beat a call.
    static bool same_bytes(const void* a, const void* b, std::size_t n)
    {
        const unsigned char* p = static_cast<const unsigned char*>(a);
        const unsigned char* q = static_cast<const unsigned char*>(b);
        std::uint64_t x, y;
        for (; n >= 8; p += 8, q += 8, n -= 8) {
            std::memcpy(&x, p, 8);
            std::memcpy(&y, q, 8);
            if (x != y)
                return false;
        }
        for (; n != 0; ++p, ++q, --n)
            if (*p != *q)
                return false;
        return true;
    }

    // The key is copied behind the entry: context, then id (no NULs).
    struct entry {
        std::uint64_t hash;
        std::size_t context_length;
        std::size_t id_length;
        bool has_context;
        answer result;

        const CharType* text() const { return reinterpret_cast<const CharType*>(this + 1); }

        bool matches(const key& k) const
        {
            return hash == k.hash && id_length == k.id_length && has_context == (k.context != nullptr) &&
                   context_length == k.context_length &&
                   same_bytes(text(), k.context, context_length * sizeof(CharType)) &&
                   same_bytes(text() + context_length, k.id, id_length * sizeof(CharType));
        }

        static entry* make(const key& k, const answer& a, std::vector<std::unique_ptr<char[]>>& storage)
        {
            static_assert(alignof(entry) >= alignof(CharType), "the key follows the entry");
            const std::size_t chars = k.context_length + k.id_length;
            std::unique_ptr<char[]> bytes(new char[sizeof(entry) + chars * sizeof(CharType)]);
            entry* e = new (bytes.get()) entry{k.hash, k.context_length, k.id_length, k.context != nullptr, a};
            CharType* out = reinterpret_cast<CharType*>(e + 1);
            if (k.context_length != 0)
                std::memcpy(out, k.context, k.context_length * sizeof(CharType));
            std::memcpy(out + k.context_length, k.id, k.id_length * sizeof(CharType));
            storage.push_back(std::move(bytes));
            return e;
        }
    };

    struct table {
        explicit table(std::size_t size) : mask(size - 1), slots(new std::atomic<const entry*>[size]())
        {
        }
        std::size_t mask;
        std::unique_ptr<std::atomic<const entry*>[]> slots;
    };

    static void place(table& t, const entry* e)
    {
        std::size_t i = static_cast<std::size_t>(e->hash) & t.mask;
        while (t.slots[i].load(std::memory_order_relaxed) != nullptr)
            i = (i + 1) & t.mask;
        t.slots[i].store(e, std::memory_order_release);
    }

    table* grown(table* old)
    {
        std::unique_ptr<table> fresh(new table(2 * (old->mask + 1)));
        for (std::size_t i = 0; i <= old->mask; ++i)
            if (const entry* e = old->slots[i].load(std::memory_order_relaxed))
                place(*fresh, e);
        table* t = fresh.get();
        retired_.push_back(std::move(fresh));
        table_.store(t, std::memory_order_release);
        return t;
    }

    std::atomic<table*> table_;
    std::mutex lock_;
    std::size_t count_ = 0;
    std::size_t misses_ = 0;
    std::vector<std::unique_ptr<table>> retired_; // every table made, the current one last
    std::vector<std::unique_ptr<char[]>> storage_;
};

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
