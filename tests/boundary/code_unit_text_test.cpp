// The UTexts over UTF-32 and single-byte text read as ICU's own UText over
// the same characters in UTF-16, from any position, either way, and across
// the pieces they decode at a time.
#include "backend_icu/code_unit_text.hpp"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace hi = halyx::locale::impl_icu;

namespace {

// Long enough for many pieces, with pairs of UTF-16 units at every offset
// modulo small powers of two, and values ICU reads as U+FFFD.
std::wstring wide_sample()
{
    std::wstring w;
    for (int i = 0; w.size() < 1500; ++i) {
        w.append(static_cast<std::size_t>(i % 7), L'a' + static_cast<wchar_t>(i % 26));
        w.push_back(i % 3 == 0 ? L'\U0001F600' : L'\u00e9');
        if (i % 50 == 0)
            w.push_back(static_cast<wchar_t>(i % 100 == 0 ? 0xD800 : 0x110000));
    }
    return w;
}

icu::UnicodeString utf16_of(const std::wstring& w)
{
    icu::UnicodeString u;
    for (wchar_t c : w)
        u.append(hi::utf32_char(c));
    return u;
}

// Walks both texts: `ours` in its native units, `theirs` (UTF-16) in
// units mapped through `native_of`, where native_of[i] is the UTF-16
// offset of native index i.
void expect_same_reading(UText* ours, const icu::UnicodeString& theirs, const std::vector<int32_t>& native_of)
{
    UErrorCode err = U_ZERO_ERROR;
    UText* ref = utext_openConstUnicodeString(nullptr, &theirs, &err);
    const auto n = static_cast<int64_t>(native_of.size() - 1);
    ASSERT_EQ(utext_nativeLength(ours), n);

    // Forwards and backwards by code point.
    utext_setNativeIndex(ours, 0);
    std::vector<UChar32> forwards;
    for (UChar32 c = utext_next32(ours); c != U_SENTINEL; c = utext_next32(ours)) {
        forwards.push_back(c);
        ASSERT_EQ(native_of[static_cast<std::size_t>(utext_getNativeIndex(ours))],
                  theirs.moveIndex32(0, static_cast<int32_t>(forwards.size())));
    }
    std::vector<UChar32> backwards;
    for (UChar32 c = utext_previous32(ours); c != U_SENTINEL; c = utext_previous32(ours))
        backwards.insert(backwards.begin(), c);
    std::vector<UChar32> want;
    for (int32_t i = 0; i < theirs.length(); i = theirs.moveIndex32(i, 1))
        want.push_back(theirs.char32At(i));
    EXPECT_EQ(forwards, want);
    EXPECT_EQ(backwards, want);

    // From random places, and ranges extracted as UTF-16; a clone reads
    // on from where it was made.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int64_t> at(0, n);
    for (int i = 0; i < 400; ++i) {
        const int64_t a = at(rng), b = at(rng);
        SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
        const int32_t ua = native_of[static_cast<std::size_t>(a)];
        EXPECT_EQ(utext_char32At(ours, a), utext_char32At(ref, ua));
        EXPECT_EQ(utext_next32From(ours, a), utext_next32From(ref, ua));
        EXPECT_EQ(utext_previous32From(ours, a), utext_previous32From(ref, ua));
        UText* copy = utext_clone(nullptr, ours, false, true, &err);
        EXPECT_EQ(utext_getNativeIndex(copy), utext_getNativeIndex(ours));
        EXPECT_EQ(utext_previous32(copy), utext_previous32(ref));
        utext_close(copy);
        const int64_t lo = std::min(a, b), hi_ = std::max(a, b);
        UChar got[4096], expected[4096];
        UErrorCode e1 = U_ZERO_ERROR, e2 = U_ZERO_ERROR;
        const int32_t gn = utext_extract(ours, lo, hi_, got, 4096, &e1);
        const int32_t en = utext_extract(ref, native_of[static_cast<std::size_t>(lo)],
                                         native_of[static_cast<std::size_t>(hi_)], expected, 4096, &e2);
        ASSERT_TRUE(U_SUCCESS(e1)) << u_errorName(e1);
        EXPECT_EQ(std::u16string(got, static_cast<std::size_t>(gn)), std::u16string(expected, static_cast<std::size_t>(en)));
        EXPECT_EQ(utext_getNativeIndex(ours), hi_);
        // Too small a buffer says how much it needs.
        e1 = U_ZERO_ERROR;
        if (gn > 1) {
            EXPECT_EQ(utext_extract(ours, lo, hi_, got, 1, &e1), gn);
            EXPECT_EQ(e1, U_BUFFER_OVERFLOW_ERROR);
        }
    }
    utext_close(ref);
}

TEST(code_unit_text, utf32_reads_as_its_utf16)
{
    const std::wstring w = wide_sample();
    const icu::UnicodeString u = utf16_of(w);
    std::vector<int32_t> native_of;
    int32_t at = 0;
    for (wchar_t c : w) {
        native_of.push_back(at);
        at += U16_LENGTH(hi::utf32_char(c));
    }
    native_of.push_back(at);
    const hi::text_handle t = hi::open_utf32_text(w.data(), w.size());
    expect_same_reading(t.get(), u, native_of);
}

TEST(code_unit_text, single_byte_text_reads_through_its_table)
{
    UErrorCode err = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open("KOI8-R", &err);
    ASSERT_TRUE(U_SUCCESS(err));
    hi::single_byte_table table{};
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        ucnv_toUChars(cnv, &table[static_cast<std::size_t>(b)], 1, &byte, 1, &err);
        err = U_ZERO_ERROR;
    }
    ucnv_close(cnv);
    std::string bytes;
    for (int i = 0; bytes.size() < 1000; ++i)
        bytes.push_back(static_cast<char>((i * 37) % 256));
    icu::UnicodeString u;
    std::vector<int32_t> native_of;
    for (std::size_t i = 0; i <= bytes.size(); ++i)
        native_of.push_back(static_cast<int32_t>(i));
    for (char b : bytes)
        u.append(table[static_cast<unsigned char>(b)]);
    const hi::text_handle t = hi::open_single_byte_text(bytes.data(), bytes.size(), table);
    expect_same_reading(t.get(), u, native_of);
}

TEST(code_unit_text, empty_text_has_no_characters)
{
    const wchar_t none[1] = {};
    const hi::text_handle t = hi::open_utf32_text(none, 0);
    EXPECT_EQ(utext_nativeLength(t.get()), 0);
    EXPECT_EQ(utext_next32From(t.get(), 0), U_SENTINEL);
    EXPECT_EQ(utext_previous32From(t.get(), 0), U_SENTINEL);
    UChar buf[2];
    UErrorCode err = U_ZERO_ERROR;
    EXPECT_EQ(utext_extract(t.get(), 0, 5, buf, 2, &err), 0);
    EXPECT_TRUE(U_SUCCESS(err));
}

} // namespace
