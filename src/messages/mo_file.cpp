#include "messages/mo_file.hpp"

#include "messages/pjw_hash.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace halyx {
namespace locale {
namespace gnu_gettext {

namespace {

constexpr std::uint32_t magic_native = 0x950412de;
constexpr std::uint32_t magic_swapped = 0xde120495;

// The first read asks for at most this much: a stream whose reported length
// is far beyond its data costs no more than this before the short read shows.
constexpr std::uint64_t first_read_limit = std::uint64_t(16) << 20;

[[noreturn]] void bad_format() { throw std::runtime_error("Bad mo-file format"); }

} // namespace

mo_file::mo_file(std::FILE* file)
{
    load_file(file);
    init();
}

mo_file::mo_file(std::vector<char>& data)
{
    load_file(data);
    init();
}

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
    // more must not pass for success.
    const std::uint64_t length = static_cast<std::uint64_t>(end);
    std::size_t capacity = static_cast<std::size_t>(std::min(length, first_read_limit));
    std::size_t total = 0;
    owned_bytes.assign(capacity + 1, '\0');
    for (;;) {
        const std::size_t wanted = capacity - total;
        const std::size_t got = std::fread(owned_bytes.data() + total, 1, wanted, file);
        total += got;
        if (got < wanted || total == length)
            break;
        capacity = static_cast<std::size_t>(std::min<std::uint64_t>(length, std::uint64_t(capacity) * 2));
        owned_bytes.resize(capacity + 1, '\0');
    }
    if (total != length)
        throw std::runtime_error("Failed to read file");
    // The zero byte past the image stops a string scan at its end.
    image = owned_bytes.data();
    image_size = total;
}

void mo_file::load_file(std::vector<char>& data)
{
    owned_bytes.swap(data);
    image = owned_bytes.data();
    image_size = owned_bytes.size();
    if (image_size < 4)
        throw std::runtime_error("invalid 'mo' file format - the file is too short");
    std::uint32_t magic = 0;
    std::memcpy(&magic, image, sizeof magic);
    if (magic == magic_native)
        native_order = true;
    else if (magic == magic_swapped)
        native_order = false;
    else
        throw std::runtime_error("Invalid file format - invalid magic number");
}

void mo_file::init()
{
    stored_entries = word_at(8);
    key_table_offset = word_at(12);
    translation_table_offset = word_at(16);
    hash_slot_count = word_at(20);
    hash_table_offset = word_at(24);
}

std::uint32_t mo_file::word_at(std::uint64_t offset) const
{
    if (image_size < 4 || offset > image_size - 4)
        bad_format();
    std::uint32_t w;
    std::memcpy(&w, image + offset, sizeof w);
    return native_order ? w : __builtin_bswap32(w);
}

mo_file::bounded_key mo_file::key_of(std::uint64_t entry) const
{
    const std::uint64_t record = key_table_offset + entry * 8;
    const std::uint32_t offset = word_at(record + 4);
    if (offset >= image_size)
        bad_format();
    const char* text = image + offset;
    // A well-formed record's length ends at the key's NUL: no scan needed.
    const std::uint32_t length = word_at(record);
    if (std::uint64_t(offset) + length < image_size && text[length] == '\0')
        return {text, length};
    const void* nul = std::memchr(text, '\0', image_size - offset);
    if (nul == nullptr)
        bad_format();
    return {text, static_cast<std::size_t>(static_cast<const char*>(nul) - text)};
}

mo_file::pair_type mo_file::value_of(std::uint64_t entry) const
{
    const std::uint64_t record = translation_table_offset + entry * 8;
    const std::uint32_t length = word_at(record);
    const std::uint32_t offset = word_at(record + 4);
    // 64-bit sum: a huge length must not wrap round into the image. Callers
    // read the result as a C string, so it must end at its NUL.
    const std::uint64_t end = std::uint64_t(offset) + length;
    if (end >= image_size || image[end] != '\0')
        bad_format();
    return {image + offset, image + end};
}

mo_file::pair_type mo_file::value(int index) const
{
    return value_of(static_cast<std::uint32_t>(index));
}

const char* mo_file::key_at(int index) const
{
    return key_of(static_cast<std::uint32_t>(index)).text;
}

bool mo_file::key_equals(const char* stored, const char* context, const char* key)
{
    if (context == nullptr)
        return std::strcmp(stored, key) == 0;
    const std::size_t context_length = std::strlen(context);
    if (std::strncmp(stored, context, context_length) != 0 || stored[context_length] != '\4')
        return false;
    return std::strcmp(stored + context_length + 1, key) == 0;
}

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
    if (hash_slot_count == 0)
        return {nullptr, nullptr};

    std::size_t context_length = 0;
    std::size_t key_length = 0;
    std::uint32_t h = 0;
    if (context != nullptr) {
        static const char eot = '\4';
        h = pjw_hash_c_string(h, context, context_length);
        h = pjw_hash(h, &eot, &eot + 1);
    }
    h = pjw_hash_c_string(h, key, key_length);
    const std::size_t wanted = context != nullptr ? context_length + 1 + key_length : key_length;

    // With two slots the step's divisor would be 0; a step of 1 visits both
    // slots, which finds every entry whatever step the writer used.
    const std::uint32_t count = hash_slot_count;
    const std::uint32_t step = count == 2 ? 1 : 1 + h % (count - 2);
    const std::uint32_t start = h % count;
    std::uint32_t idx = start;
    do {
        const std::uint32_t slot = word_at(hash_table_offset + std::uint64_t(idx) * 4);
        if (slot == 0)
            return {nullptr, nullptr};
        const std::uint64_t entry = std::uint64_t(slot) - 1;
        const bounded_key stored = key_of(entry);
        // The length check skips most other keys without a string compare;
        // the stored key ends at a NUL inside the image, so key_equals stays in it.
        if (wanted <= stored.limit && stored.text[wanted] == '\0' && key_equals(stored.text, context, key))
            return value_of(entry);
        idx = static_cast<std::uint32_t>((std::uint64_t(idx) + step) % count);
    } while (idx != start);
    return {nullptr, nullptr};
}

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx
