// The wide codecvt facets (UTF-8, single-byte, multibyte through iconv or ICU) on
// arbitrary bytes and arbitrary wide characters, with small output buffers.
#include "fuzz_input.hpp"
#include "utf8_check.hpp"

#include "backend_posix/codecvt.hpp"
#include "backend_posix/mb2_iconv_converter.hpp"
#ifdef HALYX_LOCALE_HAVE_ICU
#include "backend_icu/icu_codec.hpp"
#include "backend_icu/uconv_converter.hpp"
#endif

#include <halyx/locale/categories.hpp>
#include <halyx/locale/encoding.hpp>
#include <halyx/locale/util/codecvt_factories.hpp>

#include <cwchar>
#include <locale>
#include <memory>
#include <vector>

namespace hl = halyx::locale;
using cvt_type = std::codecvt<wchar_t, char, std::mbstate_t>;

namespace {

// by_name: whatever the posix backend chooses for a locale of that code set
// (longest: its characters' longest length, 0 when not given); icu: the icu
// backend's converter for the multibyte code sets.
enum class kind { utf8, simple, double_byte, multibyte, by_name, icu };

struct facet_case {
    const char* encoding;
    kind k;
    int longest = 0;
};

const facet_case cases[] = {
    {"UTF-8", kind::utf8},          {"ISO-8859-1", kind::simple}, {"KOI8-R", kind::simple},
    {"windows-1251", kind::simple}, {"ISO-8859-8", kind::simple}, {"Shift_JIS", kind::double_byte},
    {"EUC-KR", kind::double_byte},  {"GBK", kind::double_byte},   {"BIG5", kind::double_byte},
    {"GB18030", kind::by_name},     {"UTF-16", kind::by_name},    {"ISO-2022-JP", kind::by_name},
    {"CP932", kind::by_name},       {"EUC-TW", kind::by_name},    {"UTF-7", kind::by_name},
    {"utf8", kind::by_name},        {"iso88592", kind::by_name},  {"no-such-code-set", kind::by_name},
    {"GB18030", kind::multibyte, 4}, {"EUC-JP", kind::multibyte, 3}, {"EUC-TW", kind::multibyte, 4},
    {"BIG5-HKSCS", kind::multibyte, 2}, {"no-such-code-set", kind::by_name, 4},
#ifdef HALYX_LOCALE_HAVE_ICU
    {"GB18030", kind::icu},         {"EUC-JP", kind::icu},        {"BIG5-HKSCS", kind::icu},
    {"Shift_JIS", kind::icu},
#endif
};
constexpr std::size_t case_count = std::size(cases);

const std::locale& locale_for(std::size_t i)
{
    static const std::vector<std::locale> locales = [] {
        std::vector<std::locale> out;
        for (const auto& c : cases) {
            switch (c.k) {
            case kind::utf8: out.push_back(hl::util::create_utf8_codecvt(std::locale::classic(), hl::chars_wide)); break;
            case kind::simple:
                out.push_back(hl::util::create_simple_codecvt(std::locale::classic(), c.encoding, hl::chars_wide));
                break;
            case kind::multibyte:
            case kind::by_name:
                out.push_back(
                    hl::impl_posix::create_codecvt(std::locale::classic(), c.encoding, hl::chars_wide, c.longest));
                break;
            case kind::double_byte:
                out.push_back(hl::util::create_codecvt(
                    std::locale::classic(), hl::impl_posix::create_iconv_converter(c.encoding), hl::chars_wide));
                break;
            case kind::icu:
#ifdef HALYX_LOCALE_HAVE_ICU
                out.push_back(hl::util::create_codecvt(
                    std::locale::classic(), std::make_unique<hl::impl_icu::uconv_converter>(c.encoding), hl::chars_wide));
#endif
                break;
            }
        }
        return out;
    }();
    return locales[i];
}

// Decodes all of `bytes` through `in` with an output window of `room`
// characters; returns the characters and the bytes consumed before the
// first error or incomplete character.
std::wstring decode(const cvt_type& cvt, const std::string& bytes, std::size_t room, std::size_t& consumed)
{
    std::wstring out;
    std::vector<wchar_t> window(room);
    const char* from = bytes.data();
    const char* const end = from + bytes.size();
    for (;;) {
        std::mbstate_t state{};
        const char* from_next = nullptr;
        wchar_t* to_next = nullptr;
        const auto r = cvt.in(state, from, end, from_next, window.data(), window.data() + room, to_next);
        HALYX_FUZZ_CHECK(from_next >= from && from_next <= end);
        HALYX_FUZZ_CHECK(to_next >= window.data() && to_next <= window.data() + room);
        out.append(window.data(), to_next);
        from = from_next;
        if (r == std::codecvt_base::ok) {
            HALYX_FUZZ_CHECK(from == end);
            break;
        }
        if (r == std::codecvt_base::error)
            break;
        HALYX_FUZZ_CHECK(r == std::codecvt_base::partial);
        if (to_next == window.data()) // no room used: the input ends inside a character
            break;
    }
    consumed = static_cast<std::size_t>(from - bytes.data());
    return out;
}

// Encodes `wide` through `out` with an output window of `room` bytes.
std::string encode(const cvt_type& cvt, const std::wstring& wide, std::size_t room, std::size_t& consumed)
{
    std::string out;
    std::vector<char> window(room);
    const wchar_t* from = wide.data();
    const wchar_t* const end = from + wide.size();
    for (;;) {
        std::mbstate_t state{};
        const wchar_t* from_next = nullptr;
        char* to_next = nullptr;
        const auto r = cvt.out(state, from, end, from_next, window.data(), window.data() + room, to_next);
        HALYX_FUZZ_CHECK(from_next >= from && from_next <= end);
        HALYX_FUZZ_CHECK(to_next >= window.data() && to_next <= window.data() + room);
        out.append(window.data(), to_next);
        from = from_next;
        if (r == std::codecvt_base::ok) {
            HALYX_FUZZ_CHECK(from == end);
            break;
        }
        if (r == std::codecvt_base::error)
            break;
        HALYX_FUZZ_CHECK(r == std::codecvt_base::partial);
        if (to_next == window.data()) // the window is too small for the next character
            break;
    }
    consumed = static_cast<std::size_t>(from - wide.data());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halyx_fuzz::fuzz_input in(data, size);
    const std::size_t which = in.byte() % case_count;
    const std::size_t room = 1 + in.byte() % 8;
    const int max = in.byte() % 16;
    const bool wide_input = in.byte() & 1;
    const std::string bytes = in.rest();
    const cvt_type& cvt = std::use_facet<cvt_type>(locale_for(which));
    HALYX_FUZZ_CHECK(!cvt.always_noconv() && cvt.encoding() == 0);
    HALYX_FUZZ_CHECK(cvt.max_length() >= 1 && cvt.max_length() <= 4);

    if (!wide_input) {
        std::size_t consumed = 0;
        const std::wstring wide = decode(cvt, bytes, room, consumed);
        for (wchar_t c : wide)
            HALYX_FUZZ_CHECK(halyx_fuzz::is_valid_code_point(static_cast<unsigned long>(c)));

        // What in() accepted, iconv decodes to the same characters (not for
        // stateful or unknown code sets, which the facet reads per character).
        if (cases[which].k != kind::by_name && cases[which].k != kind::icu)
            HALYX_FUZZ_CHECK(hl::conv::to_utf<wchar_t>(bytes.data(), bytes.data() + consumed, cases[which].encoding,
                                                   hl::conv::stop_on_invalid) == wide);
#ifdef HALYX_LOCALE_HAVE_ICU
        // ICU's tables differ from iconv's; ICU's whole-string conversion is the reference.
        if (cases[which].k == kind::icu) {
            const hl::impl_icu::icu_codec codec(cases[which].encoding);
            HALYX_FUZZ_CHECK(codec.from_unicode<wchar_t>(codec.to_unicode(bytes.data(), bytes.data() + consumed)) ==
                             wide);
        }
#endif

        // length() counts the bytes of the characters that in() delivers.
        std::mbstate_t state{};
        const int len = cvt.length(state, bytes.data(), bytes.data() + bytes.size(), static_cast<std::size_t>(max));
        std::size_t first_consumed = 0;
        std::size_t n_chars = 0;
        {
            std::size_t pos = 0;
            std::vector<wchar_t> one(1);
            while (n_chars < static_cast<std::size_t>(max) && pos < bytes.size()) {
                std::mbstate_t s{};
                const char* from_next = nullptr;
                wchar_t* to_next = nullptr;
                cvt.in(s, bytes.data() + pos, bytes.data() + bytes.size(), from_next, one.data(), one.data() + 1,
                       to_next);
                if (to_next == one.data())
                    break;
                pos = static_cast<std::size_t>(from_next - bytes.data());
                ++n_chars;
            }
            first_consumed = pos;
        }
        HALYX_FUZZ_CHECK(len >= 0 && static_cast<std::size_t>(len) == first_consumed);

        // Valid UTF-8 comes back unchanged through in() then out().
        if (cases[which].k == kind::utf8 && halyx_fuzz::is_valid_utf8(bytes)) {
            HALYX_FUZZ_CHECK(consumed == bytes.size());
            std::size_t wide_consumed = 0;
            HALYX_FUZZ_CHECK(encode(cvt, wide, room + 3, wide_consumed) == bytes);
            HALYX_FUZZ_CHECK(wide_consumed == wide.size());
        }
    } else {
        std::wstring wide;
        for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
            std::uint32_t v;
            std::memcpy(&v, bytes.data() + i, 4);
            // Mostly plausible code points, some anything at all.
            if (!(v & 0x80000000u))
                v %= 0x110000;
            wide += static_cast<wchar_t>(v);
        }
        std::size_t consumed = 0;
        const std::string narrow = encode(cvt, wide, room, consumed);
        // What out() wrote decodes back to the characters it consumed (the
        // facet's view of other code sets is per character, so only there
        // the output must make sense).
        std::size_t back_consumed = 0;
        const std::wstring back = decode(cvt, narrow, 4, back_consumed);
        if (cases[which].k == kind::by_name)
            return 0;
        HALYX_FUZZ_CHECK(back_consumed == narrow.size());
        if (cases[which].k == kind::utf8)
            HALYX_FUZZ_CHECK(back == wide.substr(0, consumed));
        else
            HALYX_FUZZ_CHECK(back.size() == consumed);
    }
    return 0;
}
