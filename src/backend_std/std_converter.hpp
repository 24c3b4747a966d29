#ifndef HALYX_LOCALE_SRC_BACKEND_STD_STD_CONVERTER_HPP
#define HALYX_LOCALE_SRC_BACKEND_STD_STD_CONVERTER_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/conversion.hpp>

#include <cstddef>
#include <locale>
#include <string>

namespace halyx {
namespace locale {
namespace impl_std {

/// Case conversion character by character through the standard by-name
/// ctype facet of the same character type. For char this is byte-wise: it
/// suits single-byte encodings only.
template<typename CharType>
class std_converter : public converter<CharType> {
public:
    /// `ctype_locale` must carry the ctype facet to use.
    explicit std_converter(const std::locale& ctype_locale, std::size_t refs = 0);

    std::basic_string<CharType> convert(converter_base::conversion_type how, const CharType* begin,
                                        const CharType* end, int flags = 0) const override;

private:
    std::locale ctype_locale_;
};

} // namespace impl_std
} // namespace locale
} // namespace halyx

#endif
