#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_MB2_ICONV_CONVERTER_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_MB2_ICONV_CONVERTER_HPP

#include "encodings/iconv_handle.hpp"

#include <halyx/locale/config.hpp>
#include <halyx/locale/util.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace halyx {
namespace locale {
namespace impl_posix {

/// Characters of one or two bytes through iconv, one at a time. Single
/// bytes are decoded from a table built once and shared by all clones; each
/// clone opens its own descriptors on first need, so one object must serve
/// one thread at a time (is_thread_safe() is false and the facet clones it).
class HALYX_LOCALE_API mb2_iconv_converter : public util::base_converter {
public:
    /// Throws std::runtime_error "Unsupported encoding<name>" when iconv
    /// cannot open the encoding.
    explicit mb2_iconv_converter(const std::string& encoding);
    ~mb2_iconv_converter() override;

    int max_len() const override;
    bool is_thread_safe() const override;
    base_converter* clone() const override;
    std::uint32_t to_unicode(const char*& begin, const char* end) override;
    std::uint32_t from_unicode(std::uint32_t u, char* begin, const char* end) override;

private:
    mb2_iconv_converter(std::shared_ptr<const std::vector<std::uint32_t>> table, std::string encoding);

    /// Per byte: its code point, incomplete_sequence for a lead byte, or
    /// invalid_code_point.
    std::shared_ptr<const std::vector<std::uint32_t>> lead_byte_table_;
    std::string encoding_;
    impl::iconv_handle to_utf_;
    impl::iconv_handle from_utf_;
};

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
