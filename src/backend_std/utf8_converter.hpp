#ifndef HALYX_LOCALE_SRC_BACKEND_STD_UTF8_CONVERTER_HPP
#define HALYX_LOCALE_SRC_BACKEND_STD_UTF8_CONVERTER_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/conversion.hpp>

#include <cstddef>
#include <locale>
#include <string>

namespace halyx {
namespace locale {
namespace impl_std {

/// Case conversion of UTF-8 text through wide characters: decoded, mapped
/// one wide character to one by the wide ctype facet, encoded again.
/// Invalid UTF-8 is dropped.
class utf8_converter : public converter<char> {
public:
    /// `ctype_locale` must carry the wide ctype facet to use.
    explicit utf8_converter(const std::locale& ctype_locale, std::size_t refs = 0);

    std::string convert(converter_base::conversion_type how, const char* begin, const char* end,
                        int flags = 0) const override;

private:
    std::locale ctype_locale_;
};

} // namespace impl_std
} // namespace locale
} // namespace halyx

#endif
