#ifndef HALYX_LOCALE_SRC_MESSAGES_MO_FILE_HPP
#define HALYX_LOCALE_SRC_MESSAGES_MO_FILE_HPP

#include <halyx/locale/config.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// One MO catalog held in memory, in either byte order. Header words are
/// checked while loading; table entries only when a lookup touches them, so a
/// damaged entry throws "Bad mo-file format" from find, value or key_at.
/// Every pointer handed out points into the catalog bytes owned here.
class HALYX_LOCALE_API mo_file {
public:
    using pair_type = std::pair<const char*, const char*>;

    /// Reads the whole stream from its start; the caller keeps and closes it.
    explicit mo_file(std::FILE* file);
    /// Takes the bytes over by swapping: `data` is left empty.
    explicit mo_file(std::vector<char>& data);

    mo_file(const mo_file&) = delete;
    mo_file& operator=(const mo_file&) = delete;

    /// The translation of `key` in `context` (null: no context) through the
    /// catalog's hash table, or (null, null).
    pair_type find(const char* context, const char* key) const;
    /// The translation of entry `index`; `second` points at its closing NUL.
    pair_type value(int index) const;
    /// The stored key of entry `index` ("context\4id" when it has a context),
    /// guaranteed to end at a NUL inside the catalog.
    const char* key_at(int index) const;

    std::size_t entry_count() const { return stored_entries; }
    bool has_hash_table() const { return hash_slot_count != 0; }
    /// Whether every hash slot lies inside the catalog and is empty or names
    /// one of its entries.
    bool hash_table_sound() const;

    /// Whether `stored` is `key` (no context) or `context` "\4" `key`.
    static bool key_equals(const char* stored, const char* context, const char* key);

private:
    // A stored key with a bound: text[limit] is a NUL inside the image.
    struct bounded_key {
        const char* text;
        std::size_t limit;
    };

    void load_file(std::FILE* file);
    void load_file(std::vector<char>& data);
    void init();
    std::uint32_t word_at(std::uint64_t offset) const;
    bounded_key key_of(std::uint64_t entry) const;
    pair_type value_of(std::uint64_t entry) const;

    std::uint32_t key_table_offset = 0;
    std::uint32_t translation_table_offset = 0;
    std::uint32_t hash_slot_count = 0;
    std::uint32_t hash_table_offset = 0;
    const char* image = nullptr;
    std::size_t image_size = 0;
    std::vector<char> owned_bytes;
    bool native_order = true;
    std::size_t stored_entries = 0;
};

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
