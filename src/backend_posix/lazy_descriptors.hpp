#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_LAZY_DESCRIPTORS_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_LAZY_DESCRIPTORS_HPP

#include "encodings/iconv_handle.hpp"

#include <string>
#include <utility>

namespace halyx {
namespace locale {
namespace impl_posix {

/// The two descriptors a per-character converter of one encoding opens on
/// first need. Each converter object owns its own pair: clones never share
/// them, so one object serves one thread at a time.
class lazy_descriptors {
public:
    explicit lazy_descriptors(std::string encoding) : encoding_(std::move(encoding)) {}

    const std::string& encoding() const { return encoding_; }

    /// To UTF-32LE from the encoding; null while iconv cannot open it (the
    /// next call tries again).
    impl::iconv_handle* decoder() { return opened(to_utf_, "UTF-32LE", encoding_.c_str()); }
    /// To the encoding from UTF-32LE, likewise.
    impl::iconv_handle* encoder() { return opened(from_utf_, encoding_.c_str(), "UTF-32LE"); }

private:
    static impl::iconv_handle* opened(impl::iconv_handle& cd, const char* to, const char* from)
    {
        return cd.is_open() || cd.open(to, from) ? &cd : nullptr;
    }

    std::string encoding_;
    impl::iconv_handle to_utf_;
    impl::iconv_handle from_utf_;
};

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
