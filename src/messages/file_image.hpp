#ifndef HALYX_LOCALE_SRC_MESSAGES_FILE_IMAGE_HPP
#define HALYX_LOCALE_SRC_MESSAGES_FILE_IMAGE_HPP

#include <cstddef>
#include <memory>
#include <vector>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// The bytes of one catalog file: a read-only mapping of it, or a copy read
/// once where it cannot be mapped. Sole owner of the mapping; unmaps it when
/// it goes. The bytes never change while it lives.
class file_image {
public:
    /// Maps `size` bytes of the open descriptor `fd`; null when the system
    /// refuses (the caller then reads the file).
    static std::shared_ptr<const file_image> map(int fd, std::size_t size);
    /// Takes the bytes over by swapping: `bytes` is left empty.
    static std::shared_ptr<const file_image> adopt(std::vector<char>& bytes);

    file_image(const file_image&) = delete;
    file_image& operator=(const file_image&) = delete;
    ~file_image();

    const char* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    bool mapped() const noexcept { return mapping_ != nullptr; }

private:
    file_image() = default;

    void* mapping_ = nullptr;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::vector<char> bytes_;
};

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
