/*
 * Lays out a complete MO catalog in memory from pairs of key and translation: a 28-byte header,
 * the key table, the translation table, the hash table, then the strings. Tests call build and
 * then overwrite single words with put, on the same builder, so that the offsets and the byte
 * order still match the image.
 */
#ifndef HALYX_TESTS_MESSAGES_MO_BUILDER_HPP
#define HALYX_TESTS_MESSAGES_MO_BUILDER_HPP

// Hand-made MO images, for the damaged catalogs that msgfmt cannot produce.

#include "messages/pjw_hash.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace halyx_test {

struct mo_builder {
    std::vector<std::pair<std::string, std::string>> entries; // stored key, translation
    // Zero leaves the hash table out. Otherwise there must be at least as many slots as entries,
    // or the probing in build finds no free slot and never ends.
    std::uint32_t hash_slots = 0;
    bool big_endian = false;
    std::uint32_t revision = 0;

    static constexpr std::uint32_t header_size = 28;
    std::uint32_t key_record(std::size_t i) const { return header_size + 8 * static_cast<std::uint32_t>(i); }
    std::uint32_t translation_record(std::size_t i) const
    {
        return header_size + 8 * static_cast<std::uint32_t>(entries.size() + i);
    }
    std::uint32_t hash_table() const { return header_size + 16 * static_cast<std::uint32_t>(entries.size()); }

    // The word 0x950412de is stored as de 12 04 95, or as 95 04 12 de when big_endian is set. The
    // four bytes must already exist in the image.
    void put(std::vector<char>& image, std::uint32_t offset, std::uint32_t w) const
    {
        for (int b = 0; b < 4; ++b) {
            const int shift = big_endian ? 24 - 8 * b : 8 * b;
            image[offset + b] = static_cast<char>((w >> shift) & 0xFF);
        }
    }

    std::vector<char> build() const
    {
        const std::uint32_t n = static_cast<std::uint32_t>(entries.size());
        std::vector<char> image(hash_table() + 4 * hash_slots, '\0');
        put(image, 0, 0x950412de);
        put(image, 4, revision);
        put(image, 8, n);
        put(image, 12, key_record(0));
        put(image, 16, translation_record(0));
        put(image, 20, hash_slots);
        put(image, 24, hash_table());
        auto add_string = [&](const std::string& s, std::uint32_t record) {
            put(image, record, static_cast<std::uint32_t>(s.size()));
            // The string's offset is the image size before the append, so this has to come before
            // the insert.
            put(image, record + 4, static_cast<std::uint32_t>(image.size()));
            image.insert(image.end(), s.begin(), s.end());
            image.push_back('\0');
        };
        for (std::uint32_t i = 0; i < n; ++i)
            add_string(entries[i].first, key_record(i));
        for (std::uint32_t i = 0; i < n; ++i)
            add_string(entries[i].second, translation_record(i));
        std::vector<std::uint32_t> slots(hash_slots, 0);
        for (std::uint32_t i = 0; i < n && hash_slots != 0; ++i) {
            const std::string& k = entries[i].first;
            const std::uint32_t h = halyx::locale::gnu_gettext::pjw_hash(k.data(), k.data() + k.size());
            // Two slots need a case of their own, as h % 0 is undefined. With h = 7 and 5 slots
            // the step is 2, and the probe visits 2, 4, 1, 3, 0.
            const std::uint32_t step = hash_slots == 2 ? 1 : 1 + h % (hash_slots - 2);
            std::uint32_t idx = h % hash_slots;
            while (slots[idx] != 0)
                idx = (idx + step) % hash_slots;
            // Stored as the entry number plus one, since 0 marks a free slot.
            slots[idx] = i + 1;
        }
        for (std::uint32_t s = 0; s < hash_slots; ++s)
            put(image, hash_table() + 4 * s, slots[s]);
        return image;
    }
};

} // namespace halyx_test

#endif
