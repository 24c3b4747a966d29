// strftime-style patterns from users and translators, in every backend: any
// pattern is written without a fault, and in a UTF-8 locale a pattern that is
// valid UTF-8 gives valid UTF-8.
#include "fuzz_input.hpp"
#include "generated_locales.hpp"
#include "utf8_check.hpp"

#include <halyx/locale/manipulators.hpp>

#include <ctime>
#include <sstream>
#include <string>

namespace as = halyx::locale::as;

namespace {

const char* const names[] = {"en_US.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8", "he_IL.UTF-8", "ru_RU.KOI8-R",
                             "de_DE.ISO-8859-1", "zh_CN.GBK"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halyx_fuzz::fuzz_input in(data, size);
    std::string name;
    const std::locale& loc = halyx_fuzz::pick(in.byte(), names, &name);
    const std::uint8_t zone = in.byte();
    const auto when = static_cast<std::time_t>(in.integer<std::int32_t>()) * (zone & 0x80 ? 64 : 1);
    const std::string pattern = in.rest().substr(0, 200);
    std::ostringstream out;
    out.imbue(loc);
    out << as::time_zone(zone & 1 ? "GMT+5:30" : (zone & 2 ? "Europe/Berlin" : "UTC")) << as::ftime(pattern.c_str());
    try {
        out << when;
    } catch (const std::exception&) {
        return 0; // a time beyond the calendar's range is refused, never written wrong
    }
    if (name.find("UTF-8") != std::string::npos && halyx_fuzz::is_valid_utf8(pattern))
        HALYX_FUZZ_CHECK(halyx_fuzz::is_valid_utf8(out.str()));
    return 0;
}
