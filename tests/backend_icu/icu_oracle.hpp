#ifndef HALYX_TESTS_BACKEND_ICU_ICU_ORACLE_HPP
#define HALYX_TESTS_BACKEND_ICU_ICU_ORACLE_HPP

// What ICU itself answers, for comparison with the icu backend's facets.

#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <unicode/unistr.h>

#include <locale>
#include <string>
#include <vector>

namespace icu_oracle {

/// The locales every oracle test runs through (all UTF-8: ICU needs no
/// generated C library locale for them).
inline const std::vector<std::string>& locales()
{
    static const std::vector<std::string> names{
        "en_US.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "de_CH.UTF-8", "ru_RU.UTF-8", "pl_PL.UTF-8", "ar_EG.UTF-8",
        "hi_IN.UTF-8", "ja_JP.UTF-8", "zh_CN.UTF-8", "th_TH.UTF-8", "he_IL.UTF-8", "tr_TR.UTF-8", "sv_SE.UTF-8",
        "es_ES.UTF-8", "pt_BR.UTF-8", "ko_KR.UTF-8", "fa_IR.UTF-8", "sr_RS.UTF-8@latin", "bg_BG.UTF-8"};
    return names;
}

/// A generator whose every category is served by "icu".
inline std::locale icu_locale(const std::string& name)
{
    halyx::locale::localization_backend_manager m = halyx::locale::localization_backend_manager::global();
    m.select("icu", halyx::locale::cat_all);
    return halyx::locale::generator(m)(name);
}

inline std::string utf8(const icu::UnicodeString& s)
{
    std::string out;
    return s.toUTF8String(out);
}

inline std::wstring wide(const icu::UnicodeString& s)
{
    std::wstring out;
    for (int32_t i = 0; i < s.length();) {
        const UChar32 c = s.char32At(i);
        out.push_back(static_cast<wchar_t>(c));
        i = s.moveIndex32(i, 1);
    }
    return out;
}

inline icu::UnicodeString unicode(const std::string& utf8_text)
{
    return icu::UnicodeString::fromUTF8(utf8_text);
}

} // namespace icu_oracle

#endif
