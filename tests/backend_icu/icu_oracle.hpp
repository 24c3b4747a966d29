// ICU itself as the oracle for the icu backend's facets.
#ifndef HALYX_TESTS_BACKEND_ICU_ICU_ORACLE_HPP
#define HALYX_TESTS_BACKEND_ICU_ICU_ORACLE_HPP

#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <unicode/unistr.h>

#include <locale>
#include <string>

namespace icu_test {

/// A locale whose every category comes from the icu backend.
inline std::locale icu_locale(const std::string& name)
{
    halyx::locale::localization_backend_manager m = halyx::locale::localization_backend_manager::global();
    m.select("icu", halyx::locale::cat_all);
    halyx::locale::generator gen(m);
    return gen(name);
}

inline std::string utf8(const icu::UnicodeString& s)
{
    std::string out;
    s.toUTF8String(out);
    return out;
}

inline std::wstring wide(const icu::UnicodeString& s)
{
    std::wstring out;
    for (int32_t i = 0; i < s.length();) {
        const UChar32 c = s.char32At(i);
        out += static_cast<wchar_t>(c);
        i += U16_LENGTH(c);
    }
    return out;
}

inline icu::UnicodeString unicode(const std::string& utf8_text)
{
    return icu::UnicodeString::fromUTF8(utf8_text);
}

/// ICU's text as a stream of CharType shows it (UTF-8 or UTF-32).
template<typename CharType>
std::basic_string<CharType> as_text(const icu::UnicodeString& s);

template<>
inline std::string as_text<char>(const icu::UnicodeString& s)
{
    return utf8(s);
}

template<>
inline std::wstring as_text<wchar_t>(const icu::UnicodeString& s)
{
    return wide(s);
}

/// The locales the backend is checked in: its POSIX name and the ICU locale
/// it stands for.
struct locale_case {
    const char* posix;
    const char* icu;
};

inline const locale_case oracle_locales[] = {
    {"en_US.UTF-8", "en_US"}, {"de_DE.UTF-8", "de_DE"}, {"fr_FR.UTF-8", "fr_FR"},
    {"de_CH.UTF-8", "de_CH"}, {"ru_RU.UTF-8", "ru_RU"}, {"pl_PL.UTF-8", "pl_PL"},
    {"ar_EG.UTF-8", "ar_EG"}, {"hi_IN.UTF-8", "hi_IN"}, {"ja_JP.UTF-8", "ja_JP"},
    {"zh_CN.UTF-8", "zh_CN"}, {"th_TH.UTF-8", "th_TH"}, {"he_IL.UTF-8", "he_IL"},
    {"tr_TR.UTF-8", "tr_TR"}, {"sv_SE.UTF-8", "sv_SE"}, {"es_ES.UTF-8", "es_ES"},
    {"pt_BR.UTF-8", "pt_BR"}, {"ko_KR.UTF-8", "ko_KR"}, {"fa_IR.UTF-8", "fa_IR"},
    {"sr_RS.UTF-8@latin", "sr_Latn_RS"}, {"bg_BG.UTF-8", "bg_BG"},
};

} // namespace icu_test

#endif
