/*
 * Loads one MO catalog and answers lookups by probing its hash table. A constructor first sets the
 * bytes and their byte order through load_file or load_image; init then checks the header and
 * copies the table positions, reading through word_at, which needs both. Strings with
 * system-dependent parts are expanded during loading and numbered after the stored entries, and a
 * merged copy of the hash table then replaces the file's own. A lookup runs from find through
 * find_entry, which compares keys from key_of, to value_of. Malformed data met on the way ends in
 * bad_format.
 */
#include "messages/mo_file.hpp"

#include "messages/pjw_hash.hpp"
#include "messages/system_segment.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace halyx {
namespace locale {
namespace gnu_gettext {

namespace {

// The same four bytes as read on a host of the file's byte order and on one of the other; the
// constant that matches decides whether word_at swaps.
constexpr std::uint32_t magic_native = 0x950412de;
constexpr std::uint32_t magic_swapped = 0xde120495;
// Seven words, up to and including the hash table's offset at byte 24. The fields from byte 28 on
// are read only for revisions that have_system_strings accepts.
constexpr std::size_t short_header_bytes = 28;
// Takes the place of a segment index in the last pair of a descriptor, so it has to be tested
// before the index is checked against the number of segments.
constexpr std::uint32_t segments_end = 0xFFFFFFFF;

// The first read asks for at most this much: a stream whose reported length
// is far beyond its data costs no more than this before the short read shows.
constexpr std::uint64_t first_read_limit = std::uint64_t(16) << 20;

[[noreturn]] void bad_format() { throw std::runtime_error("Bad mo-file format"); }

// Goes through memcpy because an offset taken from a catalog need not be a multiple of 4, and a
// direct 32-bit load from such an address is undefined. The word comes back unswapped.
std::uint32_t host_word(const char* p)
{
    std::uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Major revisions 0 and 1 with a minor revision of 1 or more carry tables of
// system-dependent strings after the classic header.
bool has_system_strings(std::uint32_t revision) { return (revision >> 16) <= 1 && (revision & 0xFFFF) >= 1; }

// Where a hash probe starts and how far it steps. With two slots the step's
// divisor would be 0; a step of 1 visits both slots, which finds every entry
// whatever step the writer used.
struct probe {
    std::uint32_t start;
    std::uint32_t step;
};

// The count must not be 0, so callers test for an empty table first. With h = 100 and count = 11
// the start is 100 % 11 = 1 and the step is 1 + 100 % 9 = 2, which probes slots 1, 3, 5 and so on.
probe probe_of(std::uint32_t h, std::uint32_t count)
{
    return {h % count, count == 2 ? 1 : 1 + h % (count - 2)};
}

// The sum is taken in 64 bits because idx + step can pass 32 bits when count is large, and a
// wrapped sum would land on a slot outside the probe sequence.
std::uint32_t next_slot(std::uint32_t idx, const probe& p, std::uint32_t count)
{
    return static_cast<std::uint32_t>((std::uint64_t(idx) + p.step) % count);
}

} // namespace

bool mo_file::has_magic(const char* head, std::size_t available)
{
    if (available < 4)
        return false;
    const std::uint32_t magic = host_word(head);
    return magic == magic_native || magic == magic_swapped;
}

// The order of the checks matters: the magic number settles the byte order that word needs, and
// each length check comes before the header fields it covers are read.
const char* mo_file::header_problem(const char* head, std::size_t available, std::uint64_t size)
{
    if (size > max_image_size)
        return "larger than 1 GiB";
    if (size < 4 || !has_magic(head, available))
        return "not an MO catalog (no magic number)";
    if (size < short_header_bytes || available < short_header_bytes)
        return "shorter than the header of an MO catalog";
    const bool native = host_word(head) == magic_native;
    auto word = [&](std::size_t at) -> std::uint64_t {
        const std::uint32_t w = host_word(head + at);
        return native ? w : __builtin_bswap32(w);
    };
    // An empty table may lie anywhere: nothing is read from it.
    auto beyond = [&](std::uint64_t offset, std::uint64_t count, std::uint64_t width) {
        // In 64 bits even the largest 32-bit offset and count cannot wrap here. Two key records at
        // offset 28 end at 28 + 2 * 8 = 44, so a size of 44 is just enough.
        return count != 0 && offset + count * width > size;
    };
    const std::uint64_t entries = word(8);
    if (beyond(word(12), entries, 8))
        return "key table beyond the end of the file";
    if (beyond(word(16), entries, 8))
        return "translation table beyond the end of the file";
    if (beyond(word(24), word(20), 4))
        return "hash table beyond the end of the file";
    if (!has_system_strings(static_cast<std::uint32_t>(word(4))))
        return nullptr;
    if (size < header_bytes || available < header_bytes)
        return "header of revision 1 cut short";
    const std::uint64_t strings = word(36);
    // With no system-dependent strings their tables go unchecked, which is sound because
    // load_system_entries returns on a zero count before it reads them.
    if (strings != 0 && (beyond(word(32), word(28), 8) || beyond(word(40), strings, 4) || beyond(word(44), strings, 4)))
        return "tables of system-dependent strings beyond the end of the file";
    return nullptr;
}

mo_file::mo_file(std::FILE* file)
{
    load_file(file);
    init();
}

mo_file::mo_file(std::vector<char>& data)
{
    load_image(file_image::adopt(data));
    init();
}

mo_file::mo_file(std::shared_ptr<const file_image> data)
{
    load_image(std::move(data));
    init();
}

// Tests the magic number before anything else, so a stream of another kind is refused before it is
// measured or a buffer is allocated for it.
void mo_file::load_file(std::FILE* file)
{
    std::uint32_t magic = 0;
    if (std::fread(&magic, 1, sizeof magic, file) != sizeof magic)
        magic = 0;
    if (magic != magic_native && magic != magic_swapped)
        throw std::runtime_error("Invalid file format");
    native_order = magic == magic_native;

    if (std::fseek(file, 0, SEEK_END) != 0)
        throw std::runtime_error("Wrong file object");
    const long end = std::ftell(file);
    if (end < 0)
        throw std::runtime_error("Wrong file object");
    if (std::fseek(file, 0, SEEK_SET) != 0)
        throw std::runtime_error("Failed to read file");

    // The whole length counts: a short read of a stream reported as 4 GiB or
    // more must not pass for success. The header comes first, so that one
    // whose tables end beyond the length stops before the rest is read.
    const std::uint64_t length = static_cast<std::uint64_t>(end);
    if (length > max_image_size)
        bad_format();
    const std::size_t head = static_cast<std::size_t>(std::min<std::uint64_t>(length, header_bytes));
    // The buffer has one zero byte more than the data. It is not part of the catalog, which is why
    // image_size is later set from total and not from the buffer's size.
    std::vector<char> owned_bytes(head + 1, '\0');
    std::size_t total = std::fread(owned_bytes.data(), 1, head, file);
    if (total == head && total < length) {
        if (header_problem(owned_bytes.data(), total, length) != nullptr)
            bad_format();
        // The buffer grows only after the stream has filled it: a 40 MiB file is read with
        // capacities of 16, 32 and finally 40 MiB.
        std::size_t capacity = static_cast<std::size_t>(std::min(length, first_read_limit));
        owned_bytes.resize(capacity + 1, '\0');
        for (;;) {
            const std::size_t wanted = capacity - total;
            const std::size_t got = std::fread(owned_bytes.data() + total, 1, wanted, file);
            total += got;
            // A short read ends the loop for end of file and read error alike; comparing total
            // with length afterwards turns both into an exception.
            if (got < wanted || total == length)
                break;
            capacity = static_cast<std::size_t>(std::min<std::uint64_t>(length, std::uint64_t(capacity) * 2));
            owned_bytes.resize(capacity + 1, '\0');
        }
    }
    if (total != length)
        throw std::runtime_error("Failed to read file");
    storage = file_image::adopt(owned_bytes);
    image = storage->data();
    image_size = total;
}

// The pointer must not be null, since it is dereferenced at once. The size test precedes
// host_word, which reads four bytes without a check of its own.
void mo_file::load_image(std::shared_ptr<const file_image> data)
{
    storage = std::move(data);
    image = storage->data();
    image_size = storage->size();
    if (image_size < 4)
        throw std::runtime_error("invalid 'mo' file format - the file is too short");
    const std::uint32_t magic = host_word(image);
    if (magic == magic_native)
        native_order = true;
    else if (magic == magic_swapped)
        native_order = false;
    else
        throw std::runtime_error("Invalid file format - invalid magic number");
}

// Must run after image, image_size and native_order are set. The system-dependent entries come
// last because their hash slots are numbered from stored_entries and copied from the table whose
// position is set here.
void mo_file::init()
{
    if (header_problem(image, image_size, image_size) != nullptr)
        bad_format();
    stored_entries = word_at(8);
    key_table_offset = word_at(12);
    translation_table_offset = word_at(16);
    hash_slot_count = word_at(20);
    hash_table_offset = word_at(24);
    load_system_entries(word_at(4));
}

// Appends each key and its translation to system_text and records them as offsets, since the
// vector may move its bytes while it grows.
void mo_file::load_system_entries(std::uint32_t revision)
{
    if (!has_system_strings(revision))
        return;
    const std::uint32_t segment_count = word_at(28);
    const std::uint32_t segment_table = word_at(32);
    const std::uint32_t count = word_at(36);
    const std::uint32_t keys = word_at(40);
    const std::uint32_t values = word_at(44);
    if (count == 0)
        return;

    // This platform's text for every segment the catalog names; null for a
    // name it lacks, which drops the strings that use it.
    std::vector<const char*> segments(segment_count);
    for (std::uint32_t i = 0; i < segment_count; ++i) {
        const std::uint32_t length = word_at(segment_table + std::uint64_t(i) * 8);
        const std::uint32_t offset = word_at(segment_table + std::uint64_t(i) * 8 + 4);
        // The counted length includes the name's closing NUL. It has to be there because
        // system_segment_value receives a bare pointer and no length.
        if (length == 0 || std::uint64_t(offset) + length > image_size || image[offset + length - 1] != '\0')
            bad_format();
        segments[i] = system_segment_value(image + offset);
    }

    // A well-formed catalog uses each segment record and each static byte
    // once; descriptors that share or loop cannot expand beyond this.
    std::uint64_t budget = 2 * std::uint64_t(image_size) + 4096;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t key = system_text.size();
        bool usable = expand_system_string(word_at(keys + std::uint64_t(i) * 4), segments, budget);
        const std::size_t value = system_text.size();
        usable = usable && expand_system_string(word_at(values + std::uint64_t(i) * 4), segments, budget);
        // A segment without a value can stop the expansion halfway, in the key or in the
        // translation. Cutting back to where the key began drops the partial text of both.
        if (!usable) {
            system_text.resize(key);
            continue;
        }
        // Each expansion ends with the NUL of its last static segment.
        if (value == key || system_text[value - 1] != '\0' || system_text.size() == value || system_text.back() != '\0')
            bad_format();
        const char* text = system_text.data() + key;
        // Counts up to the first NUL, so a key with a plural id is measured by its singular:
        // "file\0files" gives 4. The check above ensures that memchr finds a NUL.
        const std::size_t key_length = static_cast<std::size_t>(static_cast<const char*>(std::memchr(text, '\0', value - key)) - text);
        system_entries.push_back({key, key_length, value, system_text.size() - value - 1});
    }
    hash_system_entries();
}

// A descriptor is the offset of the static text, then pairs of a length and a segment index. The
// static pieces lie back to back: with text at 500, the pairs (6, 0) and (3, segments_end) append
// bytes 500 to 505, the value of segment 0, then bytes 506 to 508. False means a segment has no
// value here; the caller must then remove what was already appended.
bool mo_file::expand_system_string(std::uint32_t descriptor, const std::vector<const char*>& segments,
                                   std::uint64_t& budget)
{
    // Compares before subtracting, because the unsigned budget would wrap. The budget is shared by
    // all strings of the catalog and charged before each insertion, which bounds the growth of
    // system_text.
    auto spend = [&](std::uint64_t cost) {
        if (cost > budget)
            bad_format();
        budget -= cost;
    };
    std::uint64_t text = word_at(descriptor);
    for (std::uint64_t pair = std::uint64_t(descriptor) + 4;; pair += 8) {
        const std::uint32_t length = word_at(pair);
        const std::uint32_t segment = word_at(pair + 4);
        if (text + length > image_size)
            bad_format();
        // The 8 pays for the pair itself, so that pieces of length 0 use up the budget too.
        spend(8 + std::uint64_t(length));
        system_text.insert(system_text.end(), image + text, image + text + length);
        text += length;
        if (segment == segments_end)
            return true;
        if (segment >= segments.size())
            bad_format();
        const char* expansion = segments[segment];
        if (expansion == nullptr)
            return false;
        const std::size_t n = std::strlen(expansion);
        spend(n);
        system_text.insert(system_text.end(), expansion, expansion + n);
    }
}

// Adds the expanded entries with the same probe sequence that find_entry follows. A slot holds the
// entry index plus 1, as 0 marks an empty slot: with 10 stored entries the first expanded one is
// written as 11 and found again as index 10. It goes into a free slot, so a stored entry with the
// same key is met first.
void mo_file::hash_system_entries()
{
    const std::uint32_t count = hash_slot_count;
    if (system_entries.empty() || count == 0)
        return;
    system_hash.resize(count);
    for (std::uint32_t i = 0; i < count; ++i)
        system_hash[i] = word_at(hash_table_offset + std::uint64_t(i) * 4);
    for (std::size_t k = 0; k < system_entries.size(); ++k) {
        std::size_t length = 0;
        const probe p = probe_of(pjw_hash_c_string(0, system_text.data() + system_entries[k].key, length), count);
        std::uint32_t idx = p.start;
        while (system_hash[idx] != 0) {
            idx = next_slot(idx, p, count);
            if (idx == p.start)
                bad_format(); // no room left: the writer sized the table for fewer strings
        }
        system_hash[idx] = static_cast<std::uint32_t>(stored_entries + k + 1);
    }
}

// Subtracts from image_size instead of adding to offset, so no offset can wrap past the check; the
// test for a tiny image keeps the subtraction itself from wrapping.
std::uint32_t mo_file::word_at(std::uint64_t offset) const
{
    if (image_size < 4 || offset > image_size - 4)
        bad_format();
    const std::uint32_t w = host_word(image + offset);
    return native_order ? w : __builtin_bswap32(w);
}

// Words in system_hash were brought into host order when they were copied, so only the file's own
// table goes through word_at.
std::uint32_t mo_file::slot_at(std::uint32_t index) const
{
    return system_hash.empty() ? word_at(hash_table_offset + std::uint64_t(index) * 4) : system_hash[index];
}

// Indexes from stored_entries on select an expanded entry, after subtracting stored_entries; lower
// ones read a record of the key table, which holds a length and then an offset.
mo_file::bounded_key mo_file::key_of(std::uint64_t entry) const
{
    if (entry >= stored_entries) {
        if (entry - stored_entries >= system_entries.size())
            bad_format();
        const system_entry& e = system_entries[entry - stored_entries];
        return {system_text.data() + e.key, e.key_length};
    }
    const std::uint64_t record = key_table_offset + entry * 8;
    const std::uint32_t offset = word_at(record + 4);
    if (offset >= image_size)
        bad_format();
    const char* text = image + offset;
    // A well-formed record's length ends at the key's NUL: no scan needed.
    const std::uint32_t length = word_at(record);
    // The limit may lie beyond the first NUL, since the recorded length of "file\0files" is 10 and
    // covers both ids.
    if (std::uint64_t(offset) + length < image_size && text[length] == '\0')
        return {text, length};
    // A record with a wrong length is still accepted when a NUL follows somewhere in the image;
    // the key then ends at the first one.
    const void* nul = std::memchr(text, '\0', image_size - offset);
    if (nul == nullptr)
        bad_format();
    return {text, static_cast<std::size_t>(static_cast<const char*>(nul) - text)};
}

mo_file::pair_type mo_file::value_of(std::uint64_t entry) const
{
    if (entry >= stored_entries) {
        if (entry - stored_entries >= system_entries.size())
            bad_format();
        const system_entry& e = system_entries[entry - stored_entries];
        const char* text = system_text.data() + e.value;
        return {text, text + e.value_length};
    }
    const std::uint64_t record = translation_table_offset + entry * 8;
    const std::uint32_t length = word_at(record);
    const std::uint32_t offset = word_at(record + 4);
    // 64-bit sum: a huge length must not wrap round into the image. Callers
    // read the result as a C string, so it must end at its NUL.
    const std::uint64_t end = std::uint64_t(offset) + length;
    // Equality is refused because the NUL needs a byte of its own inside the image. A text at
    // offset 100 with length 5 must have its NUL at 105, and the returned end points there.
    if (end >= image_size || image[end] != '\0')
        bad_format();
    return {image + offset, image + end};
}

// A negative index becomes a number far above the last entry and so ends in bad_format.
mo_file::pair_type mo_file::value(int index) const
{
    return value_of(static_cast<std::uint32_t>(index));
}

const char* mo_file::key_at(int index) const
{
    return key_of(static_cast<std::uint32_t>(index)).text;
}

// For context "menu" and key "Open" the stored key must be "menu\4Open". The byte at
// context_length is read only after the context has matched, so it lies no further than the stored
// key's NUL.
bool mo_file::key_equals(const char* stored, const char* context, const char* key)
{
    if (context == nullptr)
        return std::strcmp(stored, key) == 0;
    const std::size_t context_length = std::strlen(context);
    if (std::strncmp(stored, context, context_length) != 0 || stored[context_length] != '\4')
        return false;
    return std::strcmp(stored + context_length + 1, key) == 0;
}

std::uint32_t mo_file::key_record_length(int index) const
{
    return word_at(key_table_offset + std::uint64_t(static_cast<std::uint32_t>(index)) * 8);
}

// The file is big-endian when it agrees with a big-endian host or disagrees with a little-endian
// one, which is what the equality of the two flags expresses.
bool mo_file::big_endian() const
{
    const std::uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    const bool host_big = first == 0;
    return native_order == host_big;
}

// Examines the table as it stands in the file, without the expanded entries. The extent is checked
// first so that word_at cannot throw inside the loop. Slots count from 1, so a value equal to
// stored_entries still names the last entry.
bool mo_file::hash_table_sound() const
{
    if (std::uint64_t(hash_table_offset) + std::uint64_t(hash_slot_count) * 4 > image_size)
        return false;
    for (std::uint32_t i = 0; i < hash_slot_count; ++i)
        if (word_at(hash_table_offset + std::uint64_t(i) * 4) > stored_entries)
            return false;
    return true;
}

mo_file::pair_type mo_file::find(const char* context, const char* key) const
{
    const std::int64_t entry = find_entry(context, key);
    return entry < 0 ? pair_type{nullptr, nullptr} : value_of(static_cast<std::uint64_t>(entry));
}

// Yields -1 for a catalog without a hash table, as there is no search through the key table to
// fall back on. Damaged slots or records on the probe path throw instead.
std::int64_t mo_file::find_entry(const char* context, const char* key) const
{
    if (hash_slot_count == 0)
        return -1;

    std::size_t wanted = 0;
    const std::uint32_t h = pjw_hash_stored_key(context, key, wanted);

    const std::uint32_t count = hash_slot_count;
    const probe p = probe_of(h, count);
    std::uint32_t idx = p.start;
    // An empty slot proves the key absent, since insertion would have used it. A full table has
    // none, so coming back to the start also ends the search.
    do {
        const std::uint32_t slot = slot_at(idx);
        if (slot == 0)
            return -1;
        const std::uint64_t entry = std::uint64_t(slot) - 1;
        const bounded_key stored = key_of(entry);
        // The length check skips most other keys without a string compare;
        // the stored key ends at a NUL inside the image, so key_equals stays in it.
        if (wanted <= stored.limit && stored.text[wanted] == '\0' && key_equals(stored.text, context, key))
            return static_cast<std::int64_t>(entry);
        idx = next_slot(idx, p, count);
    } while (idx != p.start);
    return -1;
}

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx
