#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_UTF8_CONVERTER_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_UTF8_CONVERTER_HPP

#include "backend_posix/posix_locale.hpp"

#include <halyx/locale/conversion.hpp>

namespace halyx {
namespace locale {
namespace impl_posix {

/// Case conversion of UTF-8 text, one code point at a time by the locale's
/// wide mapping. Invalid input is dropped by the case mappings.
class utf8_converter : public converter<char> {
public:
    explicit utf8_converter(posix_locale lc, std::size_t refs = 0);

    std::string convert(conversion_type how, const char* begin, const char* end, int flags = 0) const override;

private:
    posix_locale lc_;
};

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
