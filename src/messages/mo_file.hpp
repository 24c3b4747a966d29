#ifndef HALYX_LOCALE_SRC_MESSAGES_MO_FILE_HPP
#define HALYX_LOCALE_SRC_MESSAGES_MO_FILE_HPP

#include "messages/file_image.hpp"

#include <halyx/locale/config.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// One MO catalog held in memory, in either byte order. The header and the
/// extent of its tables are checked while loading; table entries only when a
/// lookup touches them, so a damaged entry throws "Bad mo-file format" from
/// find, value or key_at. System-dependent strings (revision 1) are expanded
/// for this platform while loading and follow the file's own entries.
/// Every pointer handed out points into bytes kept alive here. Opening is
/// constant in the size of the catalog (except for system-dependent strings).
class mo_file {
public:
    using pair_type = std::pair<const char*, const char*>;

    /// Catalogs larger than this are refused, however they come.
    static constexpr std::uint64_t max_image_size = std::uint64_t(1) << 30;
    /// The header bytes header_problem needs (fewer when the image is shorter).
    static constexpr std::size_t header_bytes = 48;

    /// What makes a catalog of `size` bytes unusable before the rest of it is
    /// read, judged from its first `available` bytes at `head` (at least
    /// min(size, header_bytes)): its size, its magic number, a header cut
    /// short, tables that end beyond `size`. Null when none of that.
    static const char* header_problem(const char* head, std::size_t available, std::uint64_t size);
    /// Whether the `available` bytes at `head` begin with an MO magic number.
    static bool has_magic(const char* head, std::size_t available);

    /// Reads the whole stream from its start; the caller keeps and closes it.
    explicit mo_file(std::FILE* file);
    /// Takes the bytes over by swapping: `data` is left empty.
    explicit mo_file(std::vector<char>& data);
    /// Shares the bytes of a file (mapped or read).
    explicit mo_file(std::shared_ptr<const file_image> data);

    mo_file(const mo_file&) = delete;
    mo_file& operator=(const mo_file&) = delete;

    /// The translation of `key` in `context` (null: no context) through the
    /// catalog's hash table, or (null, null).
    pair_type find(const char* context, const char* key) const;
    /// The index of the entry `find` answers with, or -1.
    std::int64_t find_entry(const char* context, const char* key) const;
    /// The translation of entry `index`; `second` points at its closing NUL.
    pair_type value(int index) const;
    /// The stored key of entry `index` ("context\4id" when it has a context),
    /// guaranteed to end at a NUL inside the catalog.
    const char* key_at(int index) const;

    /// The file's own entries, then its system-dependent ones.
    std::size_t entry_count() const { return stored_entries + system_entries.size(); }
    bool has_hash_table() const { return hash_slot_count != 0; }
    std::uint32_t hash_slots() const { return hash_slot_count; }
    /// The file's own entries, without system-dependent ones.
    std::size_t stored_entry_count() const { return stored_entries; }
    /// The recorded length of the key record of stored entry `index`: past
    /// the key's NUL when it holds a plural id too.
    std::uint32_t key_record_length(int index) const;
    /// Whether the file's words are in the other byte order than the host's.
    bool swapped() const { return !native_order; }
    bool big_endian() const;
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

    // An expanded system-dependent entry: offsets into system_text, whose
    // byte at key + key_length and at value + value_length is a NUL.
    struct system_entry {
        std::size_t key;
        std::size_t key_length;
        std::size_t value;
        std::size_t value_length;
    };

    void load_file(std::FILE* file);
    void load_image(std::shared_ptr<const file_image> data);
    void init();
    void load_system_entries(std::uint32_t revision);
    bool expand_system_string(std::uint32_t descriptor, const std::vector<const char*>& segments,
                              std::uint64_t& budget);
    void hash_system_entries();
    std::uint32_t word_at(std::uint64_t offset) const;
    std::uint32_t slot_at(std::uint32_t index) const;
    bounded_key key_of(std::uint64_t entry) const;
    pair_type value_of(std::uint64_t entry) const;

    std::uint32_t key_table_offset = 0;
    std::uint32_t translation_table_offset = 0;
    std::uint32_t hash_slot_count = 0;
    std::uint32_t hash_table_offset = 0;
    const char* image = nullptr;
    std::size_t image_size = 0;
    std::shared_ptr<const file_image> storage;
    bool native_order = true;
    std::size_t stored_entries = 0;
    std::vector<char> system_text;
    std::vector<system_entry> system_entries;
    // The hash table with the system-dependent entries added; empty while
    // there are none, and then the file's own table is probed.
    std::vector<std::uint32_t> system_hash;
};

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
