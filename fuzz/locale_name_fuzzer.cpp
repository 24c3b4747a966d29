// Locale names come from the environment and from users: parsing, the info
// facet and generation must take any bytes.
#include "fuzz_input.hpp"

#include <halyx/locale/generator.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/util/locale_data.hpp>

#include <locale>

namespace {

bool all_of(const std::string& s, bool (*pred)(char))
{
    for (char c : s)
        if (!pred(c))
            return false;
    return true;
}

bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool has_no_upper(char c) { return !is_upper(c); }

// Encoding names are C strings to the platform: they end at the first NUL.
std::string normalised(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\0')
            break;
        if (is_upper(c))
            out += static_cast<char>(c - 'A' + 'a');
        else if (is_lower(c) || (c >= '0' && c <= '9'))
            out += c;
    }
    return out;
}

const halyx::locale::generator& cheap_generator()
{
    static halyx::locale::generator gen;
    static const bool configured = [] {
        gen.categories(halyx::locale::cat_information | halyx::locale::cat_calendar | halyx::locale::cat_codepage);
        gen.characters(halyx::locale::chars_narrow | halyx::locale::chars_wide);
        return true;
    }();
    (void)configured;
    return gen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string name(reinterpret_cast<const char*>(data), size);

    halyx::locale::util::locale_data d(name);
    HALYX_FUZZ_CHECK(d.lang_code == "C" || (!d.lang_code.empty() && all_of(d.lang_code, is_lower)));
    HALYX_FUZZ_CHECK(all_of(d.country_code, is_upper));
    HALYX_FUZZ_CHECK(all_of(d.variant_tag, has_no_upper));
    HALYX_FUZZ_CHECK(all_of(d.charset_name, has_no_upper));
    HALYX_FUZZ_CHECK(d.is_utf8 == (normalised(d.charset_name) == "utf8"));

    // Parsing again on the same object starts from the defaults.
    halyx::locale::util::locale_data again;
    again.parse("xx_YY.zz@ww");
    again.parse(name);
    HALYX_FUZZ_CHECK(again.lang_code == d.lang_code && again.country_code == d.country_code &&
                     again.variant_tag == d.variant_tag && again.charset_name == d.charset_name &&
                     again.is_utf8 == d.is_utf8);

    const std::locale with_info = halyx::locale::util::create_info(std::locale::classic(), name);
    const auto& inf = std::use_facet<halyx::locale::info>(with_info);
    HALYX_FUZZ_CHECK(inf.name() == name);
    HALYX_FUZZ_CHECK(inf.language() == d.lang_code && inf.country() == d.country_code &&
                     inf.variant() == d.variant_tag && inf.encoding() == d.charset_name &&
                     inf.utf8() == d.is_utf8);

    // Generation degrades a name it cannot open to "C"; it never throws.
    const std::locale generated = cheap_generator().generate(name);
    (void)generated;
    return 0;
}
