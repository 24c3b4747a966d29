/*
 * Holds a descriptor with -1 standing for "none", so that moves and resets leave exactly one owner
 * to close it.
 */
#ifndef HALYX_LOCALE_SRC_MESSAGES_FILE_DESCRIPTOR_HPP
#define HALYX_LOCALE_SRC_MESSAGES_FILE_DESCRIPTOR_HPP

#include <unistd.h>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// Sole owner of a POSIX file descriptor; closes it when it goes.
class file_descriptor {
public:
    file_descriptor() = default;
    explicit file_descriptor(int fd) noexcept : fd_(fd) {}
    file_descriptor(const file_descriptor&) = delete;
    file_descriptor& operator=(const file_descriptor&) = delete;
    file_descriptor(file_descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    file_descriptor& operator=(file_descriptor&& other) noexcept
    {
        // Without this test a self-move would close the descriptor and then lose it.
        if (this != &other) {
            reset();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    ~file_descriptor() { reset(); }

    int get() const noexcept { return fd_; }
    explicit operator bool() const noexcept { return fd_ >= 0; }

    void reset() noexcept
    {
        // Descriptor 0 is valid, so only negative values count as empty.
        if (fd_ >= 0)
            ::close(fd_);
        // Clearing the value keeps the destructor from closing the same number again after an
        // explicit reset().
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
