#ifndef HALYX_LOCALE_SRC_MESSAGES_KEY_HASH_HPP
#define HALYX_LOCALE_SRC_MESSAGES_KEY_HASH_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// The hash of the catalog facet's own index: 16 bytes per step in two
/// independent multiply chains, so that a long message id costs a few
/// cycles per word rather than the MO hash's dependent step per byte. Fed in
/// pieces (context, separator, id) it gives the value of the whole.
class key_hash {
public:
    void feed(const void* data, std::size_t size)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        total_ += size;
        if (pending_ != 0) {
            const std::size_t take = size < block - pending_ ? size : block - pending_;
            std::memcpy(buffer_ + pending_, p, take);
            pending_ += take;
            p += take;
            size -= take;
            if (pending_ < block)
                return;
            step(buffer_);
            pending_ = 0;
        }
        for (; size >= block; p += block, size -= block)
            step(p);
        std::memcpy(buffer_, p, size);
        pending_ = size;
    }

    std::uint64_t value() const
    {
        std::uint64_t a = a_, b = b_;
        if (pending_ != 0) {
            unsigned char last[block] = {};
            std::memcpy(last, buffer_, pending_);
            mix(a, b, last);
        }
        std::uint64_t h = a ^ rotate(b, 23) ^ (total_ * 0xC2B2AE3D27D4EB4Full);
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
        return h;
    }

private:
    static constexpr std::size_t block = 16;

    static std::uint64_t rotate(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

    static void mix(std::uint64_t& a, std::uint64_t& b, const unsigned char* p)
    {
        std::uint64_t w0, w1;
        std::memcpy(&w0, p, 8);
        std::memcpy(&w1, p + 8, 8);
        a = rotate((a ^ w0) * 0x9E3779B97F4A7C15ull, 29);
        b = rotate((b ^ w1) * 0xD6E8FEB86659FD93ull, 31);
    }

    void step(const unsigned char* p) { mix(a_, b_, p); }

    std::uint64_t a_ = 0x243F6A8885A308D3ull;
    std::uint64_t b_ = 0x13198A2E03707344ull;
    std::uint64_t total_ = 0;
    unsigned char buffer_[block];
    std::size_t pending_ = 0;
};

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
