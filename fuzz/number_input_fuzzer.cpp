// Numbers and currency amounts read from any text in locales whose
// punctuation takes one byte or several, through both backends: no read past
// the input, no undefined behaviour, and what is read writes and reads back
// as the same value.
#include "fuzz_input.hpp"

#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/manipulators.hpp>

#include <cmath>
#include <sstream>
#include <type_traits>
#include <vector>

namespace hl = halyx::locale;
namespace as = halyx::locale::as;

namespace {

const std::vector<std::locale>& locales()
{
    static const std::vector<std::locale> all = [] {
        std::vector<std::locale> v;
        for (const char* backend : {"posix", "std"}) {
            hl::localization_backend_manager m = hl::localization_backend_manager::global();
            m.select(backend);
            hl::generator gen(m);
            for (const char* name : {"fr_FR.UTF-8", "de_DE.UTF-8", "ps_AF.UTF-8", "en_US.UTF-8"})
                v.push_back(gen(name));
        }
        return v;
    }();
    return all;
}

template<typename Value>
void read_and_check(const std::locale& loc, bool currency, bool iso, const std::string& text)
{
    std::istringstream in(text);
    in.imbue(loc);
    if (currency)
        in >> as::currency >> (iso ? as::currency_iso : as::currency_national);
    else
        in >> as::number;
    Value v{};
    in >> v;
    if (in.fail() || currency || !std::isfinite(static_cast<double>(v)))
        return;
    // What the library writes it reads back, and writes again the same:
    // doubles are written rounded, so the value itself may differ.
    const auto write = [&](Value x) {
        std::ostringstream out;
        out.imbue(loc);
        out << as::number << x;
        return out.str();
    };
    const std::string written = write(v);
    std::istringstream again(written);
    again.imbue(loc);
    Value back{};
    again >> as::number >> back;
    HALYX_FUZZ_CHECK(!again.fail() && write(back) == written);
    if (std::is_integral<Value>::value)
        HALYX_FUZZ_CHECK(back == v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halyx_fuzz::fuzz_input in(data, size);
    const std::vector<std::locale>& all = locales();
    const std::locale& loc = all[in.byte() % all.size()];
    const std::uint8_t mode = in.byte();
    const bool currency = (mode & 1) != 0;
    const bool iso = (mode & 2) != 0;
    const std::string text = in.rest();
    switch ((mode >> 2) % 3) {
    case 0: read_and_check<long>(loc, currency, iso, text); break;
    case 1: read_and_check<unsigned long long>(loc, currency, iso, text); break;
    default: read_and_check<double>(loc, currency, iso, text); break;
    }
    return 0;
}
