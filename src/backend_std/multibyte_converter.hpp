#ifndef HALYX_LOCALE_SRC_BACKEND_STD_MULTIBYTE_CONVERTER_HPP
#define HALYX_LOCALE_SRC_BACKEND_STD_MULTIBYTE_CONVERTER_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/conversion.hpp>

#include <cstddef>
#include <locale>
#include <string>

namespace halyx {
namespace locale {
namespace impl_std {

/// Case conversion of text in a multibyte code set other than UTF-8 (GBK,
/// BIG5, EUC-JP, GB18030): each character read and written by the named
/// locale's wide codecvt and mapped by its wide ctype, so that a trail byte
/// that happens to be an ASCII letter is never changed by itself.
class multibyte_converter : public converter<char> {
public:
    /// `named` must carry the by-name codecvt<wchar_t, char> and ctype<wchar_t>.
    explicit multibyte_converter(const std::locale& named, std::size_t refs = 0);

    std::string convert(converter_base::conversion_type how, const char* begin, const char* end,
                        int flags = 0) const override;

private:
    std::locale named_;
};

} // namespace impl_std
} // namespace locale
} // namespace halyx

#endif
