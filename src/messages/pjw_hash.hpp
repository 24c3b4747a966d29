#ifndef HALYX_LOCALE_SRC_MESSAGES_PJW_HASH_HPP
#define HALYX_LOCALE_SRC_MESSAGES_PJW_HASH_HPP

#include <cstddef>
#include <cstdint>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// One byte of the ELF/PJW hash that MO hash tables are built with.
inline std::uint32_t pjw_step(std::uint32_t h, char c)
{
    h = (h << 4) + static_cast<unsigned char>(c);
    const std::uint32_t g = h & 0xF0000000u;
    return g != 0 ? (h & 0x0FFFFFFFu) ^ (g >> 24) : h;
}

/// The hash over [begin, end). Feeding a string in pieces gives the same
/// value as feeding it whole.
inline std::uint32_t pjw_hash(std::uint32_t h, const char* begin, const char* end)
{
    for (; begin != end; ++begin)
        h = pjw_step(h, *begin);
    return h;
}

/// Same, over a NUL-terminated string; `length` receives the bytes hashed.
inline std::uint32_t pjw_hash_c_string(std::uint32_t h, const char* s, std::size_t& length)
{
    const char* p = s;
    for (; *p != '\0'; ++p)
        h = pjw_step(h, *p);
    length = static_cast<std::size_t>(p - s);
    return h;
}

inline std::uint32_t pjw_hash(const char* begin, const char* end) { return pjw_hash(0, begin, end); }

/// The hash of the stored key `context` "\4" `id` (`id` alone for a null
/// context) without building it; `length` receives the key's length.
inline std::uint32_t pjw_hash_stored_key(const char* context, const char* id, std::size_t& length)
{
    std::uint32_t h = 0;
    std::size_t context_length = 0;
    if (context != nullptr) {
        static const char eot = '\4';
        h = pjw_hash_c_string(h, context, context_length);
        h = pjw_hash(h, &eot, &eot + 1);
    }
    std::size_t id_length = 0;
    h = pjw_hash_c_string(h, id, id_length);
    length = context != nullptr ? context_length + 1 + id_length : id_length;
    return h;
}

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
