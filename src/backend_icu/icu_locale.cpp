#include "backend_icu/icu_locale.hpp"

#include "backend_posix/posix_locale.hpp"

#include <halyx/locale/encoding.hpp>

#include <utility>

namespace halyx {
namespace locale {
namespace impl_icu {

namespace {

struct variant_meaning {
    const char* variant;
    const char* script;
    const char* keywords;
};

// glibc's variants that name a script or a currency; ICU spells them so.
const variant_meaning known_variants[] = {
    {"latin", "Latn", ""},      {"cyrillic", "Cyrl", ""}, {"devanagari", "Deva", ""},
    {"iqtelif", "Latn", ""},    {"euro", "", "currency=EUR"},
};

bool names_encoding(const std::string& name)
{
    const auto dot = name.find('.');
    const auto at = name.find('@');
    return dot != std::string::npos && dot + 1 < name.size() && (at == std::string::npos || dot + 1 < at);
}

std::string upper_ascii(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string platform_codeset(const std::string& name)
{
    impl_posix::posix_locale lc = impl_posix::posix_locale::open(name);
    if (!lc)
        lc = impl_posix::posix_locale::open("C");
    return lc ? lc.codeset() : "US-ASCII";
}

std::shared_ptr<const icu_codec> make_codec(const std::string& encoding)
{
    try {
        return std::make_shared<const icu_codec>(encoding);
    } catch (const conv::invalid_charset_error&) {
        return std::make_shared<const icu_codec>("US-ASCII");
    }
}

} // namespace

std::string icu_locale_name(const util::locale_data& name)
{
    if (name.lang_code == "C" || name.lang_code == "c" || name.lang_code == "posix")
        return "en_US_POSIX";
    std::string script;
    std::string variant;
    std::string keywords;
    const std::string& tag = name.variant_tag;
    if (tag.find('=') != std::string::npos) {
        keywords = tag;
    } else if (!tag.empty()) {
        variant = upper_ascii(tag);
        for (const variant_meaning& v : known_variants) {
            if (tag == v.variant) {
                script = v.script;
                keywords = v.keywords;
                variant.clear();
            }
        }
    }
    std::string out = name.lang_code;
    if (!script.empty())
        out += "_" + script;
    if (!name.country_code.empty())
        out += "_" + name.country_code;
    if (!variant.empty())
        out += (name.country_code.empty() ? "__" : "_") + variant;
    if (!keywords.empty())
        out += "@" + keywords;
    return out;
}

icu_locale::icu_locale(icu::Locale locale, util::locale_data name, std::shared_ptr<const icu_codec> codec)
    : locale_(std::move(locale)), name_(std::move(name)), codec_(std::move(codec))
{
}

icu_locale icu_locale::from_name(const std::string& name)
{
    util::locale_data parsed(name);
    icu::Locale loc = icu::Locale::createFromName(icu_locale_name(parsed).c_str());
    if (loc.isBogus())
        loc = icu::Locale("en_US_POSIX");
    auto codec = make_codec(names_encoding(name) ? parsed.charset_name : platform_codeset(name));
    return icu_locale(std::move(loc), std::move(parsed), std::move(codec));
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
