#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_UCONV_CONVERTER_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_UCONV_CONVERTER_HPP

#include "backend_icu/icu_handles.hpp"

#include <halyx/locale/util/base_converter.hpp>

#include <string>

namespace halyx {
namespace locale {
namespace impl_icu {

/// One character at a time through an ICU converter, for the multibyte
/// encodings the library has no converter of its own for (GBK, GB18030,
/// BIG5, EUC-JP, EUC-TW, ...). A UConverter serves one thread at a time,
/// so is_thread_safe() is false and the codecvt facet clones it per call.
/// Stateful encodings (ISO-2022-*, HZ, UTF-7, SCSU, stateful EBCDIC, ISCII)
/// cannot be decoded one character at a time without shift state and are
/// refused.
class uconv_converter : public util::base_converter {
public:
    /// Throws conv::invalid_charset_error when ICU does not know `encoding`
    /// or the encoding is stateful.
    explicit uconv_converter(const std::string& encoding);

    int max_len() const override;
    bool is_thread_safe() const override;
    base_converter* clone() const override;
    std::uint32_t to_unicode(const char*& begin, const char* end) override;
    std::uint32_t from_unicode(std::uint32_t u, char* begin, const char* end) override;

private:
    explicit uconv_converter(converter_handle cnv);

    converter_handle cnv_;
};

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
