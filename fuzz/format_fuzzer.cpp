// Placeholder options come from format strings that translators write, and
// time zone names from users: both must take any text.
#include "fuzz_input.hpp"

#include <halyx/locale/format_parser.hpp>
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/generator.hpp>
#include "formatting/parse_tz.hpp"

#include <sstream>
#include <vector>

namespace hl = halyx::locale;

namespace {

// The parser imbues through the caller, as the format machinery does.
void imbue_stream(void* cookie, const std::locale& l)
{
    static_cast<std::ostream*>(cookie)->imbue(l);
}

const std::locale& start_locale()
{
    static const std::locale l = [] {
        hl::generator gen;
        gen.categories(hl::cat_formatting | hl::cat_information);
        return gen.generate("en_US.UTF-8");
    }();
    return l;
}

void check_parse_tz(const std::string& tz)
{
    const int offset = hl::util::parse_tz(tz);
    std::string norm;
    for (char c : tz) {
        if (c == ' ')
            continue;
        norm += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (norm.compare(0, 3, "GMT") != 0 && norm.compare(0, 3, "UTC") != 0)
        HALYX_FUZZ_CHECK(offset == 0);
    if (norm == "GMT" || norm == "UTC")
        HALYX_FUZZ_CHECK(offset == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halyx_fuzz::fuzz_input in(data, size);
    const std::uint8_t mode = in.byte();

    if (mode & 1) {
        check_parse_tz(in.rest());
        return 0;
    }

    // The rest is a list of key/value pairs, each a short string.
    std::vector<std::pair<std::string, std::string>> options;
    while (!in.empty() && options.size() < 32) {
        std::string key = in.short_string(16);
        std::string value = in.short_string(32);
        options.emplace_back(std::move(key), std::move(value));
    }

    std::ostringstream out;
    out.imbue(start_locale());
    out.width(3);
    out.precision(4);
    const auto flags = out.flags();
    const std::locale before = out.getloc();
    const hl::ios_info info_before = hl::ios_info::get(out);
    {
        hl::details::format_parser parser(out, &out, imbue_stream);
        for (const auto& kv : options) {
            try {
                parser.set_one_flag(kv.first, kv.second);
            } catch (const std::exception&) {
                // Only "locale" may fail: when the stream's locale has no info
                // facet (bad_cast), or the generator refuses the name.
                HALYX_FUZZ_CHECK(kv.first == "locale");
            }
        }
        (void)parser.get_position();
        out << 1234.5 << ' ' << 42 << ' ';
        check_parse_tz(hl::ios_info::get(out).time_zone());
        parser.restore();
    }
    HALYX_FUZZ_CHECK(out.flags() == flags && out.width() == 0 && out.precision() == 4);
    HALYX_FUZZ_CHECK(out.getloc() == before);
    const hl::ios_info& after = hl::ios_info::get(out);
    HALYX_FUZZ_CHECK(after.display_flags() == info_before.display_flags() &&
                     after.currency_flags() == info_before.currency_flags() &&
                     after.date_flags() == info_before.date_flags() &&
                     after.time_flags() == info_before.time_flags() &&
                     after.time_zone() == info_before.time_zone());
    return 0;
}
