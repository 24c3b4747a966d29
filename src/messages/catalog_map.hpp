#ifndef HALYX_LOCALE_SRC_MESSAGES_CATALOG_MAP_HPP
#define HALYX_LOCALE_SRC_MESSAGES_CATALOG_MAP_HPP

#include "messages/message_key.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <utility>
#include <vector>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// The hash map of a converted catalog: message_key to translation. Entries
/// lie in one array and their texts in one memory resource; the open-addressed
/// slot array keeps each entry's hash, so a lookup reads one slot run and the
/// entry it names. Filled once, then read only.
template<typename CharType>
class catalog_map {
public:
    using key_type = message_key<CharType>;
    using mapped_type = std::pmr::basic_string<CharType>;

    catalog_map() : memory_(std::make_unique<std::pmr::monotonic_buffer_resource>()) {}

    /// Stores a translation under the stored key "context\4id" (or "id");
    /// a later key equal to an earlier one replaces its translation.
    void insert_or_assign(const CharType* key, std::size_t key_length, const CharType* text,
                          std::size_t text_length)
    {
        key_type k(key, key_length, memory_.get());
        mapped_type t(text, text_length, memory_.get());
        const std::uint32_t h = hash_of(k);
        const std::size_t found = find_entry(k, h);
        if (found != none) {
            entries_[found].second = std::move(t);
            return;
        }
        if ((entries_.size() + 1) * 2 > slots_.size())
            grow();
        entries_.emplace_back(std::move(k), std::move(t));
        place(h, static_cast<std::uint32_t>(entries_.size()));
    }

    /// The translation stored for `key`, or null.
    const mapped_type* find(const key_type& key) const
    {
        const std::size_t found = find_entry(key, hash_of(key));
        return found != none ? &entries_[found].second : nullptr;
    }

    std::size_t size() const { return entries_.size(); }

private:
    struct slot {
        std::uint32_t hash;
        std::uint32_t entry; // index + 1; 0 marks an empty slot
    };

    static std::uint32_t hash_of(const key_type& key) { return static_cast<std::uint32_t>(hash_function<CharType>()(key)); }

    // Multiplying spreads every bit of the hash into the slot index: the low
    // bits of this hash depend mostly on the last characters.
    std::size_t home(std::uint32_t h) const { return (h * 0x9E3779B1u) >> shift_; }

    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    // The index of the entry stored under `key`, or none. At most half the
    // slots are used, so the run ends at an empty slot.
    std::size_t find_entry(const key_type& key, std::uint32_t h) const
    {
        if (slots_.empty())
            return none;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = home(h);; i = (i + 1) & mask) {
            const slot& s = slots_[i];
            if (s.entry == 0)
                return none;
            if (s.hash == h && entries_[s.entry - 1].first == key)
                return s.entry - 1;
        }
    }

    void place(std::uint32_t h, std::uint32_t entry)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = home(h);
        while (slots_[i].entry != 0)
            i = (i + 1) & mask;
        slots_[i] = slot{h, entry};
    }

    void grow()
    {
        const std::size_t count = slots_.empty() ? 16 : slots_.size() * 2;
        std::vector<slot> old;
        old.swap(slots_);
        slots_.assign(count, slot{0, 0});
        shift_ = 32;
        for (std::size_t c = count; c > 1; c >>= 1)
            --shift_;
        for (const slot& s : old)
            if (s.entry != 0)
                place(s.hash, s.entry);
    }

    std::unique_ptr<std::pmr::monotonic_buffer_resource> memory_;
    std::vector<std::pair<key_type, mapped_type>> entries_;
    std::vector<slot> slots_;
    unsigned shift_ = 32;
};

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
