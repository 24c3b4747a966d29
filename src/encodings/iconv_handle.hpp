#ifndef HALYX_LOCALE_SRC_ENCODINGS_ICONV_HANDLE_HPP
#define HALYX_LOCALE_SRC_ENCODINGS_ICONV_HANDLE_HPP

#include <iconv.h>

#include <cstddef>

namespace halyx {
namespace locale {
namespace impl {

/// Sole owner of one iconv descriptor; closed when it goes.
class iconv_handle {
public:
    iconv_handle() noexcept = default;
    iconv_handle(const char* to, const char* from) noexcept : cd_(::iconv_open(to, from)) {}
    ~iconv_handle() { close(); }

    iconv_handle(iconv_handle&& other) noexcept : cd_(other.cd_) { other.cd_ = closed(); }
    iconv_handle& operator=(iconv_handle&& other) noexcept
    {
        if (this != &other) {
            close();
            cd_ = other.cd_;
            other.cd_ = closed();
        }
        return *this;
    }
    iconv_handle(const iconv_handle&) = delete;
    iconv_handle& operator=(const iconv_handle&) = delete;

    /// Closes what is open, opens (to, from); true when now open.
    bool open(const char* to, const char* from) noexcept
    {
        close();
        cd_ = ::iconv_open(to, from);
        return is_open();
    }

    bool is_open() const noexcept { return cd_ != closed(); }

    void close() noexcept
    {
        if (is_open()) {
            ::iconv_close(cd_);
            cd_ = closed();
        }
    }

    /// Back to the initial shift state, output discarded.
    void reset() noexcept
    {
        if (is_open())
            ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }

    /// One iconv call; the pointers and counts move as iconv moves them.
    std::size_t convert(const char** in, std::size_t* in_left, char** out, std::size_t* out_left) noexcept
    {
        return ::iconv(cd_, const_cast<char**>(in), in_left, out, out_left);
    }

    /// Writes the sequence that returns to the initial state.
    std::size_t flush(char** out, std::size_t* out_left) noexcept
    {
        return ::iconv(cd_, nullptr, nullptr, out, out_left);
    }

private:
    static iconv_t closed() noexcept { return reinterpret_cast<iconv_t>(-1); }

    iconv_t cd_ = closed();
};

} // namespace impl
} // namespace locale
} // namespace halyx

#endif
