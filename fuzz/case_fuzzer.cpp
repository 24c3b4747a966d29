// Case conversion in every backend and every kind of code set: text that is
// valid in the locale's encoding stays valid, whatever the conversion.
#include "fuzz_input.hpp"
#include "generated_locales.hpp"

#include <halyx/locale/conversion.hpp>
#include <halyx/locale/encoding.hpp>
#include <halyx/locale/info.hpp>

#ifdef HALYX_LOCALE_HAVE_ICU
#include <unicode/ucnv.h>
#endif

#include <string>

namespace hl = halyx::locale;

namespace {

// The names mix UTF-8, single-byte and multibyte code sets. Turkish has its own case rules for
// dotted and dotless i, and de_DE@euro spells out no encoding, so the code below asks the info
// facet for it.
const char* const names[] = {"en_US.UTF-8", "tr_TR.UTF-8",  "de_DE.ISO-8859-1", "ru_RU.KOI8-R", "bg_BG.CP1251",
                             "zh_CN.GBK",   "zh_TW.BIG5",   "ja_JP.EUC-JP",     "ko_KR.EUC-KR", "de_DE@euro"};

bool valid(const std::string& text, const std::string& charset)
{
    // Decoding strictly turns the first bad sequence into an exception, which is the answer here;
    // the decoded text is dropped.
    try {
        hl::conv::to_utf<wchar_t>(text, charset, hl::conv::stop_on_invalid);
        return true;
    } catch (const hl::conv::conversion_error&) {
        return false;
    }
}

// The icu backend reads the encoding as ICU's converters do, which differ
// from glibc's at the edges (glibc's EUC-KR takes C1 controls, ICU's not).
bool valid_for_icu(const std::string& text, const std::string& charset)
{
#ifndef HALYX_LOCALE_HAVE_ICU
    (void)text;
    (void)charset;
    return true;
#else
    UErrorCode err = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open(charset.c_str(), &err);
    // By default ICU replaces bad bytes and reports success; the stop callback turns them into an
    // error.
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    // Two UTF-16 units per input byte, plus two, leave enough room that a full buffer is not
    // mistaken for invalid text.
    std::u16string out(text.size() * 2 + 2, u'\0');
    ucnv_toUChars(cnv, &out[0], static_cast<int32_t>(out.size()), text.data(), static_cast<int32_t>(text.size()), &err);
    ucnv_close(cnv);
    // ICU calls do nothing once err holds a failure, so this one test covers opening, setting the
    // callback and converting.
    return U_SUCCESS(err);
#endif
}

bool valid(const std::wstring& text)
{
    // Each wchar_t is taken as a whole code point, so surrogates are errors. The cast makes a
    // negative value large, and so out of range.
    for (wchar_t c : text)
        if (static_cast<unsigned long>(c) > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halyx_fuzz::fuzz_input in(data, size);
    std::string backend;
    const std::locale& loc = halyx_fuzz::pick(in.byte(), names, nullptr, &backend);
    const auto how = static_cast<hl::converter_base::conversion_type>(in.byte() % 5);
    // The cut at 256 bytes may split a multibyte character; such text simply counts as invalid
    // below.
    const std::string text = in.rest().substr(0, 256);
    const std::string charset = std::use_facet<hl::info>(loc).encoding();
    const bool icu = backend == "icu";
    // For icu both readings must accept the input, because the wide text further down is made by
    // to_utf, not by ICU's converter.
    const bool was_valid = icu ? valid_for_icu(text, charset) && valid(text, charset) : valid(text, charset);
    try {
        const std::string out = std::use_facet<hl::converter<char>>(loc).convert(how, text.data(),
                                                                                text.data() + text.size());
        if (was_valid)
            HALYX_FUZZ_CHECK(icu ? valid_for_icu(out, charset) : valid(out, charset));
        // Only valid text goes on to the wide converter, so a bad result there cannot be blamed on
        // the decoding step.
        if (was_valid) {
            const std::wstring wide = hl::conv::to_utf<wchar_t>(text, charset);
            const std::wstring w = std::use_facet<hl::converter<wchar_t>>(loc).convert(how, wide.data(),
                                                                                      wide.data() + wide.size());
            HALYX_FUZZ_CHECK(valid(w));
        }
    } catch (const hl::conv::conversion_error&) {
        // Invalid text may be refused (icu does).
        HALYX_FUZZ_CHECK(!was_valid || (icu && !valid_for_icu(text, charset)));
    }
    return 0;
}
