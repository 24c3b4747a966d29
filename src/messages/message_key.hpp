#ifndef HALYX_LOCALE_SRC_MESSAGES_MESSAGE_KEY_HPP
#define HALYX_LOCALE_SRC_MESSAGES_MESSAGE_KEY_HPP

#include "messages/pjw_hash.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <string>
#include <type_traits>
#include <cwchar>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// The key of a converted catalog entry: context and message id. The owning
/// form is stored in the map; the borrowing form points at the caller's
/// strings so that a lookup copies nothing.
template<typename CharType>
class message_key {
public:
    // A catalog's keys and translations share one memory resource, so that
    // what one lookup touches lies close together.
    using string_type = std::pmr::basic_string<CharType>;

    /// Splits a stored key at its first character 4: "context\4id", or "id".
    message_key(const CharType* key, std::size_t length,
                std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : context_text(memory), id_text(memory)
    {
        const CharType* end = key + length;
        const CharType* eot = std::char_traits<CharType>::find(key, length, CharType(4));
        if (eot == nullptr) {
            id_text.assign(key, end);
        } else {
            context_text.assign(key, eot);
            id_text.assign(eot + 1, end);
        }
    }

    explicit message_key(const std::basic_string<CharType>& key) : message_key(key.data(), key.size()) {}

    /// Borrows the caller's strings; a null context is the empty context.
    message_key(const CharType* context, const CharType* id)
        : context_ptr(context != nullptr ? context : empty_text()), id_ptr(id)
    {
    }

    const CharType* context() const { return context_ptr != nullptr ? context_ptr : context_text.c_str(); }
    const CharType* id() const { return id_ptr != nullptr ? id_ptr : id_text.c_str(); }

    bool operator==(const message_key& other) const
    {
        return same_text(context(), other.context()) && same_text(id(), other.id());
    }

private:
    static const CharType* empty_text()
    {
        static const CharType empty[1] = {CharType(0)};
        return empty;
    }

    static bool same_text(const CharType* a, const CharType* b)
    {
        if constexpr (std::is_same<CharType, char>::value) {
            return std::strcmp(a, b) == 0;
        } else if constexpr (std::is_same<CharType, wchar_t>::value) {
            return std::wcscmp(a, b) == 0;
        } else {
            for (; *a == *b; ++a, ++b)
                if (*a == CharType(0))
                    return true;
            return false;
        }
    }

    string_type context_text;
    string_type id_text;
    const CharType* context_ptr = nullptr;
    const CharType* id_ptr = nullptr;
};

/// pjw_hash over the bytes of context, "\4" when the context is not empty,
/// and id: for char the value of the MO hash table.
template<typename CharType>
struct hash_function {
    std::size_t operator()(const message_key<CharType>& key) const
    {
        const CharType* context = key.context();
        std::uint32_t h = feed(0, context);
        if (*context != CharType(0)) {
            static const char eot = '\4';
            h = pjw_hash(h, &eot, &eot + 1);
        }
        return feed(h, key.id());
    }

private:
    static std::uint32_t feed(std::uint32_t h, const CharType* s)
    {
        for (; *s != CharType(0); ++s) {
            char bytes[sizeof(CharType)];
            std::memcpy(bytes, s, sizeof bytes);
            h = pjw_hash(h, bytes, bytes + sizeof bytes);
        }
        return h;
    }
};

template<>
inline std::uint32_t hash_function<char>::feed(std::uint32_t h, const char* s)
{
    std::size_t length;
    return pjw_hash_c_string(h, s, length);
}

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
