#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_MB_ICONV_CONVERTER_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_MB_ICONV_CONVERTER_HPP

#include "backend_posix/lazy_descriptors.hpp"
#include "backend_posix/lead_byte_table.hpp"

#include <halyx/locale/config.hpp>
#include <halyx/locale/util/base_converter.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace halyx {
namespace locale {
namespace impl_posix {

/// Characters of up to max_len bytes (GB18030, EUC-JP, EUC-TW, BIG5-HKSCS)
/// through iconv, one at a time. Single bytes come from the shared lead-byte
/// table; like mb2_iconv_converter, one object serves one thread at a time.
class mb_iconv_converter : public util::base_converter {
public:
    /// The longest character the converter handles.
    static constexpr int longest = 8;

    /// `max_len`: the encoding's longest character (the C library's
    /// MB_CUR_MAX for a locale of it), 1 to `longest`. Throws
    /// std::runtime_error "Unsupported encoding<name>" when iconv cannot open
    /// the encoding, std::invalid_argument for a length out of range.
    mb_iconv_converter(const std::string& encoding, int max_len);
    ~mb_iconv_converter() override;

    int max_len() const override;
    bool is_thread_safe() const override;
    base_converter* clone() const override;
    std::uint32_t to_unicode(const char*& begin, const char* end) override;
    std::uint32_t from_unicode(std::uint32_t u, char* begin, const char* end) override;

private:
    mb_iconv_converter(std::shared_ptr<const lead_byte_table> table, std::string encoding, int max_len);

    std::shared_ptr<const lead_byte_table> lead_byte_table_;
    lazy_descriptors iconv_;
    int max_len_;
};

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
