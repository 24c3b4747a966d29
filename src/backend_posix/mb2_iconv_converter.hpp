#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_MB2_ICONV_CONVERTER_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_MB2_ICONV_CONVERTER_HPP

#include "backend_posix/lazy_descriptors.hpp"
#include "backend_posix/lead_byte_table.hpp"

#include <halyx/locale/config.hpp>
#include <halyx/locale/util/base_converter.hpp>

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
class mb2_iconv_converter : public util::base_converter {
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
    mb2_iconv_converter(std::shared_ptr<const lead_byte_table> table, std::string encoding);

    std::shared_ptr<const lead_byte_table> lead_byte_table_;
    lazy_descriptors iconv_;
};

/// A converter through iconv for an encoding of one- and two-byte
/// characters, or empty when iconv does not know `encoding`.
std::unique_ptr<util::base_converter> create_iconv_converter(const std::string& encoding);

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
