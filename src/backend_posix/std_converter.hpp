#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_STD_CONVERTER_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_STD_CONVERTER_HPP

#include "backend_posix/posix_locale.hpp"

#include <halyx/locale/conversion.hpp>

namespace halyx {
namespace locale {
namespace impl_posix {

/// Case conversion one unit at a time: bytes of a single-byte locale
/// encoding (char) or code points (wchar_t).
template<typename CharType>
class std_converter : public converter<CharType> {
public:
    using conversion_type = converter_base::conversion_type;

    explicit std_converter(posix_locale lc, std::size_t refs = 0);

    std::basic_string<CharType> convert(conversion_type how, const CharType* begin, const CharType* end,
                                        int flags = 0) const override;

private:
    posix_locale lc_;
};

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
