#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_ICU_LOCALE_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_ICU_LOCALE_HPP

#include "backend_icu/icu_codec.hpp"

#include <halyx/locale/config.hpp>
#include <halyx/locale/util/locale_data.hpp>

#include <unicode/locid.h>

#include <memory>
#include <string>

namespace halyx {
namespace locale {
namespace impl_icu {

/// What every facet of one generated "icu" locale needs: the ICU locale the
/// POSIX name maps to, the parsed name and the codec of the narrow
/// encoding. A value: facets keep copies, which share the one codec.
class icu_locale {
public:
    /// `name` as the application wrote it (language_COUNTRY.encoding@variant),
    /// parsed and its code set completed as every backend does:
    /// the variant "latin", "cyrillic" or "devanagari" selects that script
    /// (sr_RS@latin is sr_Latn_RS), "euro" the euro as currency, a variant
    /// holding '=' is passed through as ICU keywords
    /// (de_DE@calendar=buddhist), any other becomes the ICU variant. "C" and
    /// "POSIX" are en_US_POSIX. The narrow encoding is the one in the name,
    /// else the C library's code set for the name (that of "C" when the C
    /// library does not know it), as the other backends find it; an encoding
    /// ICU cannot convert falls back to US-ASCII, as an unknown name falls
    /// back to "C" elsewhere.
    static icu_locale from_name(const util::locale_data& name);
    /// The same for a name not yet opened.
    static icu_locale from_name(const std::string& name);

    const icu::Locale& locale() const noexcept { return locale_; }
    const util::locale_data& name() const noexcept { return name_; }
    const icu_codec& codec() const noexcept { return *codec_; }
    const std::string& encoding() const noexcept { return codec_->encoding(); }
    bool is_utf8() const noexcept { return codec_->is_utf8(); }
    /// False when ICU has no data for the language (its facets then follow
    /// ICU's root locale) or cannot convert the encoding (they use US-ASCII).
    bool available() const noexcept { return available_; }

private:
    icu_locale(icu::Locale locale, util::locale_data name, std::shared_ptr<const icu_codec> codec, bool available);

    icu::Locale locale_;
    util::locale_data name_;
    std::shared_ptr<const icu_codec> codec_;
    bool available_;
};

/// The ICU locale name for a parsed POSIX name, as from_name maps it.
std::string icu_locale_name(const util::locale_data& name);

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
