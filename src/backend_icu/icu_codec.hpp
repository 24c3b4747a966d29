#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_ICU_CODEC_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_ICU_CODEC_HPP

#include "backend_icu/icu_handles.hpp"
#include "encodings/simple_converter.hpp"

#include <halyx/locale/config.hpp>
#include <halyx/locale/encoding_errors.hpp>

#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace halyx {
namespace locale {
namespace impl_icu {

/// Text of a locale's character types <-> icu::UnicodeString: narrow text in
/// the locale's encoding (UTF-8 directly, any other through an ICU
/// converter, or the C library's table of a single-byte code set ICU has no
/// converter for), wide text as UTF-32. Immutable and shareable between threads:
/// each conversion clones the converter, which ICU does not let two threads
/// use at once.
///
/// With stop_on_invalid, input that is not valid in its encoding (or output
/// that the encoding cannot hold) throws conv::conversion_error; with
/// skip_invalid it is dropped. Text beyond ICU's 2^31 code-unit limit
/// throws std::length_error.
class icu_codec {
public:
    /// Throws conv::invalid_charset_error when neither ICU nor, for a
    /// single-byte code set, iconv can convert `encoding`.
    explicit icu_codec(const std::string& encoding);
    icu_codec(const icu_codec&) = delete;
    icu_codec& operator=(const icu_codec&) = delete;

    /// The encoding name as given.
    const std::string& encoding() const noexcept { return encoding_; }
    bool is_utf8() const noexcept { return utf8_; }

    /// Whether the narrow encoding can hold every character of `text`
    /// (always for UTF-8).
    bool holds(const icu::UnicodeString& text) const;
    bool holds(UChar32 c) const;

    icu::UnicodeString to_unicode(const char* begin, const char* end,
                                  conv::method_type how = conv::stop_on_invalid) const;
    icu::UnicodeString to_unicode(const wchar_t* begin, const wchar_t* end,
                                  conv::method_type how = conv::stop_on_invalid) const;

    /// How [begin, end) starts: the length of its longest prefix of valid
    /// characters, and then 1 for a byte that starts no character, the
    /// length of a character cut off by `end`, or 0 when the prefix is the
    /// whole text.
    std::pair<std::size_t, std::size_t> valid_run(const char* begin, const char* end) const;

    /// The C library's table of a single-byte code set ICU has no converter
    /// for; null for every other encoding.
    const util::simple_converter_impl* byte_table() const noexcept { return table_.get(); }

    /// Narrow text in the encoding (char) or UTF-32 (wchar_t).
    template<typename CharType>
    std::basic_string<CharType> from_unicode(const icu::UnicodeString& text,
                                             conv::method_type how = conv::stop_on_invalid) const;

private:
    converter_handle clone_converter() const;
    icu::UnicodeString legacy_to_unicode(const char* begin, const char* end, conv::method_type how) const;
    std::string legacy_from_unicode(const icu::UnicodeString& text, conv::method_type how) const;

    std::string encoding_;
    bool utf8_;
    converter_handle prototype_; // empty for UTF-8 and a table
    std::shared_ptr<const util::simple_converter_impl> table_; // where ICU has no converter
    icu::UnicodeSet repertoire_; // what round-trips; empty for UTF-8
};

template<>
std::string icu_codec::from_unicode<char>(const icu::UnicodeString& text,
                                          conv::method_type how) const;
template<>
std::wstring icu_codec::from_unicode<wchar_t>(const icu::UnicodeString& text,
                                              conv::method_type how) const;

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
