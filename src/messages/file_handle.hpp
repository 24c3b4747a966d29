#ifndef HALYX_LOCALE_SRC_MESSAGES_FILE_HANDLE_HPP
#define HALYX_LOCALE_SRC_MESSAGES_FILE_HANDLE_HPP

#include <cstdio>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// Sole owner of a C stream; closes it when it goes.
class file_handle {
public:
    file_handle() = default;
    explicit file_handle(std::FILE* f) noexcept : file_(f) {}
    file_handle(const file_handle&) = delete;
    file_handle& operator=(const file_handle&) = delete;
    file_handle(file_handle&& other) noexcept : file_(other.file_) { other.file_ = nullptr; }
    file_handle& operator=(file_handle&& other) noexcept
    {
        if (this != &other) {
            reset();
            file_ = other.file_;
            other.file_ = nullptr;
        }
        return *this;
    }
    ~file_handle() { reset(); }

    /// Opens `name` in binary read mode; an empty handle when that fails.
    static file_handle open_for_reading(const char* name) noexcept { return file_handle(std::fopen(name, "rb")); }

    std::FILE* get() const noexcept { return file_; }
    explicit operator bool() const noexcept { return file_ != nullptr; }

    void reset() noexcept
    {
        if (file_ != nullptr)
            std::fclose(file_);
        file_ = nullptr;
    }

private:
    std::FILE* file_ = nullptr;
};

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
