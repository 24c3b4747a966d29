#ifndef HALYX_LOCALE_SRC_MESSAGES_CATALOG_MAP_HPP
#define HALYX_LOCALE_SRC_MESSAGES_CATALOG_MAP_HPP

#include "messages/key_hash.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <string>
#include <utility>
#include <vector>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// The catalog facet's own index: stored key ("context\4id" or "id") to
/// translation, in one open-addressed slot array that holds each entry's
/// key and text pointers and lengths, so a hit reads one slot run, the key
/// it compares and nothing else. Texts are borrowed (from a catalog image
/// kept alive by the map) or copied into the map's own memory. Filled once,
/// then read only.
template<typename CharType>
class catalog_map {
public:
    using pair_type = std::pair<const CharType*, const CharType*>;

    /// How a lookup's context meets the stored keys.
    enum class contexts {
        as_stored, // the MO table's rule: a null context looks for "id", any other for context "\4" id
        merged     // a converted catalog's: split at the first 4, the empty context is no context
    };

    explicit catalog_map(contexts mode = contexts::merged)
        : mode_(mode), memory_(std::make_unique<std::pmr::monotonic_buffer_resource>())
    {
    }

    /// Room for `entries` without growing.
    void reserve(std::size_t entries)
    {
        if (entries * 4 > slots_.size() * 3)
            rehash(entries);
    }

    /// Keeps whatever the borrowed texts point into alive with the map.
    void keep_alive(std::shared_ptr<const void> owner) { owner_ = std::move(owner); }

    /// Stores a translation under the stored key; `copy` copies both texts,
    /// otherwise they are borrowed and text[text_length] must be a NUL. A key
    /// stored before is replaced when `replace` is set and kept otherwise;
    /// returns whether the key was new.
    bool insert(const CharType* key, std::size_t key_length, const CharType* text, std::size_t text_length,
                bool copy, bool replace)
    {
        std::size_t context_length = 0;
        if (mode_ == contexts::merged) {
            const CharType* eot = std::char_traits<CharType>::find(key, key_length, CharType(4));
            if (eot == key) { // the empty context
                ++key;
                --key_length;
            } else if (eot != nullptr) {
                context_length = static_cast<std::size_t>(eot - key);
            }
        }
        if (copy) {
            key = copy_text(key, key_length);
            text = copy_text(text, text_length);
        }
        reserve(count_ + 1);
        const std::uint64_t h = hash_of(key, key_length);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = home(h);; i = (i + 1) & mask) {
            slot& s = slots_[i];
            if (s.key == nullptr) {
                s = slot{tag(h), static_cast<std::uint32_t>(key_length), key, text,
                         static_cast<std::uint32_t>(text_length), static_cast<std::uint32_t>(context_length)};
                ++count_;
                return true;
            }
            if (s.tag == tag(h) && s.key_length == key_length && s.context_length == context_length &&
                std::char_traits<CharType>::compare(s.key, key, key_length) == 0) {
                if (replace) {
                    s.text = text;
                    s.text_length = static_cast<std::uint32_t>(text_length);
                }
                return false;
            }
        }
    }

    /// The translation stored for (context, id), or (null, null); `second`
    /// points at the translation's closing NUL.
    pair_type find(const CharType* context, const CharType* id) const
    {
        if (count_ == 0)
            return {nullptr, nullptr};
        using traits = std::char_traits<CharType>;
        const bool with_context = mode_ == contexts::as_stored ? context != nullptr
                                                               : context != nullptr && *context != CharType(0);
        const std::size_t id_length = traits::length(id);
        std::size_t context_length = 0;
        key_hash hasher;
        if (with_context) {
            static const CharType eot = CharType(4);
            context_length = traits::length(context);
            hasher.feed(context, context_length * sizeof(CharType));
            hasher.feed(&eot, sizeof eot);
        }
        hasher.feed(id, id_length * sizeof(CharType));
        const std::uint64_t h = hasher.value();
        const std::size_t wanted = with_context ? context_length + 1 + id_length : id_length;
        // In the merged form the stored context must end where the caller's does.
        const std::size_t stored_context = mode_ == contexts::merged && with_context ? context_length : 0;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = home(h);; i = (i + 1) & mask) {
            const slot& s = slots_[i];
            if (s.key == nullptr)
                return {nullptr, nullptr};
            if (s.tag != tag(h) || s.key_length != wanted)
                continue;
            if (mode_ == contexts::merged && s.context_length != stored_context)
                continue;
            const CharType* k = s.key;
            if (with_context) {
                if (traits::compare(k, context, context_length) != 0 || k[context_length] != CharType(4))
                    continue;
                k += context_length + 1;
            }
            if (traits::compare(k, id, id_length) == 0)
                return {s.text, s.text + s.text_length};
        }
    }

    std::size_t size() const { return count_; }

private:
    struct slot {
        std::uint32_t tag;
        std::uint32_t key_length;
        const CharType* key; // null: an empty slot
        const CharType* text;
        std::uint32_t text_length;
        std::uint32_t context_length; // merged form: where the stored context ends, 0 without one
    };

    static std::uint64_t hash_of(const CharType* key, std::size_t length)
    {
        key_hash hasher;
        hasher.feed(key, length * sizeof(CharType));
        return hasher.value();
    }

    static std::uint32_t tag(std::uint64_t h) { return static_cast<std::uint32_t>(h); }
    std::size_t home(std::uint64_t h) const { return static_cast<std::size_t>(h >> shift_); }

    const CharType* copy_text(const CharType* text, std::size_t length)
    {
        auto* p = static_cast<CharType*>(memory_->allocate((length + 1) * sizeof(CharType), alignof(CharType)));
        std::char_traits<CharType>::copy(p, text, length);
        p[length] = CharType(0);
        return p;
    }

    // At most three quarters of the slots are used, so every run ends at an
    // empty slot.
    void rehash(std::size_t entries)
    {
        std::size_t count = 16;
        unsigned bits = 4;
        while (count * 3 < entries * 4) {
            count *= 2;
            ++bits;
        }
        std::vector<slot> old(count, slot{0, 0, nullptr, nullptr, 0, 0});
        old.swap(slots_);
        shift_ = 64 - bits;
        const std::size_t mask = count - 1;
        for (const slot& s : old) {
            if (s.key == nullptr)
                continue;
            std::size_t i = home(hash_of(s.key, s.key_length));
            while (slots_[i].key != nullptr)
                i = (i + 1) & mask;
            slots_[i] = s;
        }
    }

    contexts mode_;
    std::unique_ptr<std::pmr::monotonic_buffer_resource> memory_;
    std::shared_ptr<const void> owner_;
    std::vector<slot> slots_;
    std::size_t count_ = 0;
    unsigned shift_ = 64;
};

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
