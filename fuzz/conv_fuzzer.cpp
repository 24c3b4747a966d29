// Whole-string conversion between charsets picked by the input, both methods.
#include "fuzz_input.hpp"
#include "utf8_check.hpp"

#include <halyx/locale/encoding.hpp>

#include <cstring>
#include <iterator>
#include <string>

namespace conv = halyx::locale::conv;

namespace {

const char* const charsets[] = {
    "UTF-8",      "ISO-8859-1", "ISO-8859-15", "KOI8-R",  "WINDOWS-1251", "CP1252",    "Shift_JIS",
    "EUC-JP",     "GBK",        "GB18030",     "BIG5",    "EUC-KR",       "UTF-16",    "UTF-16LE",
    "UTF-32BE",   "ISO-2022-JP", "UTF-7",      "US-ASCII", "latin1",      "no-such-charset",
    "ASCII//IGNORE", "ISO-8859-7//TRANSLIT", "KOI8-R//TRANSLIT//IGNORE", "EUC-JP//IGNORE", "UTF-16//TRANSLIT",
};
constexpr std::size_t charset_count = std::size(charsets);

// Runs one conversion with both methods. A successful strict run must agree
// with the lenient one: nothing was invalid, so nothing was skipped.
template<typename Convert>
void both_methods(Convert convert)
{
    bool charset_known = true;
    decltype(convert(conv::skip_invalid)) lenient;
    try {
        lenient = convert(conv::skip_invalid);
    } catch (const conv::invalid_charset_error&) {
        charset_known = false;
    }
    try {
        const auto strict = convert(conv::stop_on_invalid);
        HALYX_FUZZ_CHECK(charset_known);
        HALYX_FUZZ_CHECK(strict == lenient);
    } catch (const conv::conversion_error&) {
        HALYX_FUZZ_CHECK(charset_known);
    } catch (const conv::invalid_charset_error&) {
        HALYX_FUZZ_CHECK(!charset_known);
    }
}

// The name without its //IGNORE suffix, or empty when it has none.
std::string without_ignore(const std::string& name)
{
    const std::size_t at = name.find("//IGNORE");
    return at == std::string::npos ? std::string() : name.substr(0, at) + name.substr(at + 8);
}

// From UTF-8 or UTF-32, a target that drops by itself drops exactly what
// skip_invalid drops for the plain target.
template<typename Convert>
void ignore_matches_skip(const std::string& to, Convert convert)
{
    const std::string plain = without_ignore(to);
    if (!plain.empty())
        HALYX_FUZZ_CHECK(convert(to) == convert(plain));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halyx_fuzz::fuzz_input in(data, size);
    const std::string from = charsets[in.byte() % charset_count];
    const std::string to = charsets[in.byte() % charset_count];
    const int what = in.byte() % 4;
    const std::string text = in.rest();
    const char* b = text.data();
    const char* e = b + text.size();

    switch (what) {
    case 0:
        both_methods([&](conv::method_type how) { return conv::between(b, e, to, from, how); });
        if (from == "UTF-8")
            ignore_matches_skip(to, [&](const std::string& t) { return conv::between(b, e, t, from); });
        break;
    case 1:
        both_methods([&](conv::method_type how) {
            const std::string utf8 = conv::to_utf<char>(b, e, from, how);
            // iconv copies UTF-8 to UTF-8 without rejecting forms above U+10FFFF.
            if (from != "UTF-8")
                HALYX_FUZZ_CHECK(halyx_fuzz::is_valid_utf8(utf8));
            return utf8;
        });
        break;
    case 2:
        both_methods([&](conv::method_type how) {
            const std::wstring wide = conv::to_utf<wchar_t>(b, e, from, how);
            for (wchar_t c : wide)
                HALYX_FUZZ_CHECK(halyx_fuzz::is_valid_code_point(static_cast<unsigned long>(c)));
            return wide;
        });
        break;
    case 3: {
        // Arbitrary wide characters, out-of-range values included.
        std::wstring wide;
        for (std::size_t i = 0; i + 4 <= text.size(); i += 4) {
            std::uint32_t v;
            std::memcpy(&v, text.data() + i, 4);
            wide += static_cast<wchar_t>(v);
        }
        both_methods([&](conv::method_type how) {
            return conv::from_utf<wchar_t>(wide.data(), wide.data() + wide.size(), to, how);
        });
        both_methods([&](conv::method_type how) { return conv::from_utf<char>(b, e, to, how); });
        ignore_matches_skip(to, [&](const std::string& t) {
            return conv::from_utf<wchar_t>(wide.data(), wide.data() + wide.size(), t);
        });
        ignore_matches_skip(to, [&](const std::string& t) { return conv::from_utf<char>(b, e, t); });
        break;
    }
    }

    // Latin-1 defines every byte: the round trip through UTF-8 is exact.
    if (from == "ISO-8859-1") {
        const std::string utf8 = conv::to_utf<char>(b, e, from, conv::stop_on_invalid);
        HALYX_FUZZ_CHECK(conv::from_utf<char>(utf8.data(), utf8.data() + utf8.size(), from,
                                              conv::stop_on_invalid) == text);
    }
    return 0;
}
