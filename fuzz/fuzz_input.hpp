#ifndef HALYX_FUZZ_FUZZ_INPUT_HPP
#define HALYX_FUZZ_FUZZ_INPUT_HPP

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace halyx_fuzz {

/// Hands out the fuzzer's bytes piece by piece; an exhausted input yields zeros
/// and empty strings, so every target reads a fixed shape from any input.
class fuzz_input {
public:
    fuzz_input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }

    std::uint8_t byte()
    {
        return empty() ? 0 : data_[pos_++];
    }

    template <typename Int>
    Int integer()
    {
        unsigned char raw[sizeof(Int)] = {};
        for (auto& b : raw)
            b = byte();
        Int value;
        std::memcpy(&value, raw, sizeof value);
        return value;
    }

    /// One length byte (capped at `max`), then that many bytes.
    std::string short_string(std::size_t max = 255)
    {
        const std::size_t want = byte() % (max + 1);
        return take(want);
    }

    /// Everything that is left.
    std::string rest() { return take(size_ - pos_); }

private:
    std::string take(std::size_t want)
    {
        const std::size_t left = size_ - pos_;
        const std::size_t n = want < left ? want : left;
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

/// A broken invariant: print it and abort, so libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

#define HALYX_FUZZ_CHECK(cond) \
    do { \
        if (!(cond)) \
            ::halyx_fuzz::fail(#cond); \
    } while (false)

} // namespace halyx_fuzz

#endif
