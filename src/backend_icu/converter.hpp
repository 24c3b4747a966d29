#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_CONVERTER_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_CONVERTER_HPP

#include "backend_icu/icu_handles.hpp"
#include "backend_icu/icu_locale.hpp"

#include <halyx/locale/conversion.hpp>

#include <unicode/brkiter.h>

#include <memory>
#include <mutex>
#include <string>

namespace halyx {
namespace locale {
namespace impl_icu {

/// Case conversion and normalization with ICU's full mappings for the
/// locale. UTF-8 text is mapped as it is; other narrow text and wide text
/// go through UTF-16. Units invalid in the locale's encoding are kept in
/// place by the case conversions (the valid runs between them are mapped)
/// and make normalization throw conv::conversion_error. In a legacy narrow
/// encoding, a character whose
/// mapping that encoding cannot hold is left as it was (µ stays µ in
/// ISO-8859-1, whose upper case Μ it lacks). Unknown normalization forms
/// throw std::invalid_argument.
template<typename CharType>
class converter : public halyx::locale::converter<CharType> {
public:
    using string_type = std::basic_string<CharType>;
    using conversion_type = converter_base::conversion_type;

    explicit converter(icu_locale data, std::size_t refs = 0);

    string_type convert(conversion_type how, const CharType* begin, const CharType* end,
                        int flags = 0) const override;

private:
    std::string convert_utf8(conversion_type how, const char* begin, const char* end, int flags) const;
    icu::UnicodeString convert_utf16(conversion_type how, const icu::UnicodeString& text, int flags,
                                     icu::Edits* edits) const;
    icu::UnicodeString keep_unencodable(conversion_type how, const icu::UnicodeString& text, int flags) const;
    std::unique_ptr<icu::BreakIterator> word_breaks() const;

    icu_locale data_;
    uint32_t fold_options_;
    casemap_handle casemap_;                      // const use only: shared by threads
    // Made on the first title casing (it costs more than the rest of the
    // facet), then cloned per call: break iterators keep state.
    mutable std::unique_ptr<icu::BreakIterator> words_;
    mutable std::once_flag words_made_;
};

/// Narrow text: UTF-8 is mapped in place of going through UTF-16.
template<>
std::string converter<char>::convert(conversion_type how, const char* begin, const char* end,
                                     int flags) const;

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
