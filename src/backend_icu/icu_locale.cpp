#include "backend_icu/icu_locale.hpp"

#include "encodings/kept_per_name.hpp"
#include "skeleton/backend_base.hpp"

#include <halyx/locale/encoding.hpp>

#include <cstring>
#include <set>
#include <string>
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

std::string upper_ascii(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

/// A codec of the encoding. Codecs are immutable, and making one reads the
/// converter's whole repertoire (2 million instructions for GBK, ten times
/// the rest of generating a locale), so each encoding's is made once.
std::shared_ptr<const icu_codec> shared_codec(const std::string& encoding)
{
    static impl::kept_per_name<icu_codec, 32> made;
    return made.get(encoding, [&] { return std::make_shared<const icu_codec>(encoding); });
}

std::shared_ptr<const icu_codec> make_codec(const std::string& encoding, bool& known)
{
    known = true;
    try {
        return shared_codec(encoding);
    } catch (const conv::invalid_charset_error&) {
        known = false;
        return shared_codec("US-ASCII");
    }
}

// language_Script_COUNTRY of `loc`, as far as it has them, and the same with
// the likely subtags ICU adds ("sr_RS" is "sr_Cyrl_RS").
std::pair<std::string, std::string> full_names(const icu::Locale& loc)
{
    std::string raw = loc.getLanguage();
    if (*loc.getScript() != '\0')
        raw += std::string("_") + loc.getScript();
    if (*loc.getCountry() != '\0')
        raw += std::string("_") + loc.getCountry();
    icu::Locale likely = icu::Locale::createFromName(raw.c_str());
    UErrorCode err = U_ZERO_ERROR;
    likely.addLikelySubtags(err);
    std::string maximal = likely.getLanguage();
    maximal += std::string("_") + likely.getScript() + "_" + likely.getCountry();
    return {raw, U_SUCCESS(err) ? maximal : raw};
}

// Whether ICU has data of its own for the language, script and country of
// the name: otherwise its services fall back to a parent (de for de_US) or
// the root locale.
bool icu_knows_name(const icu::Locale& loc)
{
    static const std::pair<std::set<std::string>, std::set<std::string>> known = [] {
        std::pair<std::set<std::string>, std::set<std::string>> out;
        int32_t count = 0;
        const icu::Locale* all = icu::Locale::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i) {
            const auto names = full_names(all[i]);
            out.first.insert(names.first);
            out.second.insert(names.second);
        }
        return out;
    }();
    const auto names = full_names(loc);
    return known.first.count(names.first) != 0 || known.second.count(names.second) != 0;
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

icu_locale::icu_locale(icu::Locale locale, util::locale_data name, std::shared_ptr<const icu_codec> codec,
                       bool available)
    : locale_(std::move(locale)), name_(std::move(name)), codec_(std::move(codec)), available_(available)
{
}

icu_locale icu_locale::from_name(const std::string& name)
{
    return from_name(impl::open_locale(name).data);
}

icu_locale icu_locale::from_name(const util::locale_data& name)
{
    util::locale_data parsed = name;
    icu::Locale loc = icu::Locale::createFromName(icu_locale_name(parsed).c_str());
    bool known_name = !loc.isBogus();
    if (!known_name)
        loc = icu::Locale("en_US_POSIX");
    else if (std::strcmp(loc.getName(), "en_US_POSIX") != 0)
        known_name = icu_knows_name(loc);
    bool known_encoding = true;
    auto codec = make_codec(parsed.charset_name, known_encoding);
    return icu_locale(std::move(loc), std::move(parsed), std::move(codec), known_name && known_encoding);
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
