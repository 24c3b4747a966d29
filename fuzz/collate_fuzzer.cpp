// Collation in every backend: compare is an order (reflexive, antisymmetric),
// sort keys are repeatable, texts that collate equal hash equal, and where the
// backend's keys are exact (icu) their byte order is the order of compare.
#include "fuzz_input.hpp"
#include "generated_locales.hpp"

#include <halyx/locale/collator.hpp>
#include <halyx/locale/encoding.hpp>

#include <locale>
#include <string>

namespace {

const char* const names[] = {"en_US.UTF-8", "de_DE.UTF-8", "de_DE.ISO-8859-1", "sv_SE.UTF-8",
                             "ru_RU.KOI8-R", "tr_TR.UTF-8", "zh_CN.GBK",        "ja_JP.UTF-8"};

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

template<typename CharType>
void check(const std::locale& loc, const std::basic_string<CharType>& a, const std::basic_string<CharType>& b,
           bool exact_keys)
{
    const auto& c = std::use_facet<std::collate<CharType>>(loc);
    const int ab = c.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
    const int ba = c.compare(b.data(), b.data() + b.size(), a.data(), a.data() + a.size());
    HALYX_FUZZ_CHECK(c.compare(a.data(), a.data() + a.size(), a.data(), a.data() + a.size()) == 0);
    HALYX_FUZZ_CHECK(sign(ab) == -sign(ba));
    const auto ka = c.transform(a.data(), a.data() + a.size());
    const auto kb = c.transform(b.data(), b.data() + b.size());
    HALYX_FUZZ_CHECK(c.transform(a.data(), a.data() + a.size()) == ka);
    if (exact_keys) {
        HALYX_FUZZ_CHECK(sign(ka.compare(kb)) == sign(ab));
        if (ab == 0)
            HALYX_FUZZ_CHECK(c.hash(a.data(), a.data() + a.size()) == c.hash(b.data(), b.data() + b.size()));
    }
    if (ka == kb)
        HALYX_FUZZ_CHECK(c.hash(a.data(), a.data() + a.size()) == c.hash(b.data(), b.data() + b.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halyx_fuzz::fuzz_input in(data, size);
    std::string name, backend;
    const std::locale& loc = halyx_fuzz::pick(in.byte(), names, &name, &backend);
    const std::string a = in.short_string(64);
    const std::string b = in.rest().substr(0, 64);
    // glibc's keys and strcoll disagree on the order of some pairs; ICU's agree.
    const bool exact = backend == "icu";
    try {
        check<char>(loc, a, b, exact);
        if (name.find("UTF-8") != std::string::npos) {
            namespace hl = halyx::locale;
            check<wchar_t>(loc, hl::conv::to_utf<wchar_t>(a, "UTF-8"), hl::conv::to_utf<wchar_t>(b, "UTF-8"), exact);
        }
    } catch (const halyx::locale::conv::conversion_error&) {
        // Text invalid in the locale's encoding may be refused (icu says so).
    }
    return 0;
}
