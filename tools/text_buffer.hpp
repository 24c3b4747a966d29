// Bytes grown with realloc: the C library moves large blocks by remapping
// their pages, so one huge line costs its size once, not twice while it
// is copied.
#ifndef HALYX_TOOLS_TEXT_BUFFER_HPP
#define HALYX_TOOLS_TEXT_BUFFER_HPP

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tool {

class text_buffer {
public:
    text_buffer() = default;
    ~text_buffer() { std::free(data_); }
    text_buffer(const text_buffer&) = delete;
    text_buffer& operator=(const text_buffer&) = delete;

    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    char back() const { return data_[size_ - 1]; }

    /// Room for at least `n` bytes in all.
    void reserve(std::size_t n)
    {
        if (n <= capacity_)
            return;
        void* grown = std::realloc(data_, n);
        if (!grown)
            throw std::bad_alloc();
        data_ = static_cast<char*>(grown);
        capacity_ = n;
    }
    /// Room for `n` more bytes, growing by a quarter at least.
    void reserve_more(std::size_t n)
    {
        if (capacity_ - size_ < n)
            reserve(size_ + max(n, size_ / 4));
    }
    /// Marks `n` bytes written after size() (within the room reserved).
    void grow(std::size_t n) { size_ += n; }
    void push_back(char c)
    {
        reserve_more(1);
        data_[size_++] = c;
    }
    /// Drops the first `n` bytes.
    void erase_front(std::size_t n)
    {
        std::memmove(data_, data_ + n, size_ - n);
        size_ -= n;
    }
    /// Gives the memory back, keeping at most `keep` bytes of room.
    void shrink(std::size_t keep)
    {
        if (capacity_ <= keep || size_ > keep)
            return;
        void* smaller = std::realloc(data_, keep > 0 ? keep : 1);
        if (smaller) {
            data_ = static_cast<char*>(smaller);
            capacity_ = keep;
        }
    }

private:
    static std::size_t max(std::size_t a, std::size_t b) { return a > b ? a : b; }

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace tool

#endif
