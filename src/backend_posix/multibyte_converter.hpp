#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_MULTIBYTE_CONVERTER_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_MULTIBYTE_CONVERTER_HPP

#include "backend_posix/posix_locale.hpp"

#include <halyx/locale/conversion.hpp>

namespace halyx {
namespace locale {
namespace impl_posix {

/// Case conversion of text in a multibyte code set other than UTF-8 (GBK,
/// BIG5, EUC-JP, GB18030): character by character as the locale's C
/// functions read, map and write them, so that a trail byte that happens to
/// be an ASCII letter is never changed by itself.
class multibyte_converter : public converter<char> {
public:
    explicit multibyte_converter(posix_locale lc, std::size_t refs = 0);

    std::string convert(conversion_type how, const char* begin, const char* end, int flags = 0) const override;

private:
    posix_locale lc_;
};

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
