/*
 * Converts text between icu::UnicodeString and narrow or wide strings. The constructor settles the
 * narrow path: UTF-8 handled directly, a prototype ICU converter, or a byte table when ICU cannot
 * open the name. The narrow conversions test utf8_ first and pass other encodings to the legacy
 * methods, which use table_ if it is set and otherwise a fresh clone of the prototype. The
 * repertoire gathered at construction answers holds() without converting anything. The wide
 * conversions do not depend on the encoding.
 */
#include "backend_icu/icu_codec.hpp"

#include "backend_icu/icu_error.hpp"
#include "encodings/normalize_encoding.hpp"
#include "encodings/simple_encodings.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/utf.hpp>

#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace halyx {
namespace locale {
namespace impl_icu {

namespace {

constexpr std::size_t max_units = static_cast<std::size_t>(std::numeric_limits<int32_t>::max());

// ICU counts in int32_t; refuse what it cannot hold rather than wrap.
int32_t checked_length(std::size_t n, std::size_t units_per_input = 1)
{
    // Dividing the limit, rather than multiplying n, keeps the test itself from overflowing. With
    // two units per input n may reach 1073741823, so a caller's 2 * n is at most 2147483646 and
    // still fits int32_t.
    if (n > max_units / units_per_input)
        throw std::length_error("text too long for ICU");
    return static_cast<int32_t>(n);
}

bool is_scalar_value(std::uint32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Writes into a UnicodeString's own buffer; `fill` returns the length used.
template<typename Fill>
icu::UnicodeString filled(int32_t capacity, Fill fill)
{
    icu::UnicodeString out;
    // Empty text still asks for one unit, so fill gets a real buffer to write to.
    UChar* buf = out.getBuffer(capacity == 0 ? 1 : capacity);
    if (buf == nullptr)
        throw std::bad_alloc();
    int32_t used = 0;
    try {
        used = fill(buf);
    } catch (...) {
        // The string stays locked while its buffer is open, so it has to be released on a throw as
        // well; length 0 discards what was written.
        out.releaseBuffer(0);
        throw;
    }
    out.releaseBuffer(used);
    return out;
}

void set_callbacks(UConverter* cnv, conv::method_type how)
{
    UErrorCode err = U_ZERO_ERROR;
    const bool stop = how == conv::stop_on_invalid;
    ucnv_setToUCallBack(cnv, stop ? UCNV_TO_U_CALLBACK_STOP : UCNV_TO_U_CALLBACK_SKIP, nullptr, nullptr, nullptr,
                        &err);
    ucnv_setFromUCallBack(cnv, stop ? UCNV_FROM_U_CALLBACK_STOP : UCNV_FROM_U_CALLBACK_SKIP, nullptr, nullptr,
                          nullptr, &err);
    // ICU calls do nothing when err already holds a failure, so one check covers both settings.
    check_icu(err, "ucnv_setCallBack");
}

} // namespace

icu_codec::icu_codec(const std::string& encoding)
    : encoding_(encoding), utf8_(conv::impl::normalize_encoding(encoding.c_str()) == "utf8")
{
    if (utf8_)
        return;
    UErrorCode err = U_ZERO_ERROR;
    prototype_.reset(ucnv_open(encoding.c_str(), &err));
    // ICU answers an unknown name with a fallback converter and a warning
    // only for some names; an error or no converter means it does not know it.
    if (U_FAILURE(err) || !prototype_) {
        prototype_.reset();
        // Some code sets of the C library's locales (KOI8-T, ARMSCII-8, ...)
        // have no ICU converter; without them such a locale would hold ASCII only.
        if (!util::check_is_simple_encoding(encoding))
            throw conv::invalid_charset_error(encoding);
        table_ = std::make_shared<const util::simple_converter_impl>(encoding);
        // Decoding all 256 byte values yields the repertoire; a byte that decodes to illegal adds
        // nothing.
        for (unsigned b = 0; b < 256; ++b) {
            const std::uint32_t c = table_->decode(static_cast<unsigned char>(b));
            if (c != utf::illegal)
                repertoire_.add(static_cast<UChar32>(c));
        }
        repertoire_.freeze();
        return;
    }
    // Only characters that convert out and back unchanged are collected, so one-way mappings do
    // not count as held. A mere warning left in err by ucnv_open does not stop this call.
    ucnv_getUnicodeSet(prototype_.get(), repertoire_.toUSet(), UCNV_ROUNDTRIP_SET, &err);
    check_icu(err, "ucnv_getUnicodeSet");
    // A frozen set can no longer change and may be read by several threads at once.
    repertoire_.freeze();
}

bool icu_codec::holds(const icu::UnicodeString& text) const
{
    // The test of utf8_ must come first: the set is empty for UTF-8 and would refuse any
    // character.
    return utf8_ || repertoire_.containsAll(text);
}

bool icu_codec::holds(UChar32 c) const
{
    return utf8_ || repertoire_.contains(c);
}

// Callers must deal with UTF-8 and table_ first, because prototype_ is null in both cases. Each
// clone belongs to one call, which may set callbacks and leave conversion state in it freely.
converter_handle icu_codec::clone_converter() const
{
    UErrorCode err = U_ZERO_ERROR;
#if U_ICU_VERSION_MAJOR_NUM >= 71
    converter_handle c(ucnv_clone(prototype_.get(), &err));
#else
    converter_handle c(ucnv_safeClone(prototype_.get(), nullptr, nullptr, &err));
#endif
    check_icu(err, "ucnv_clone");
    if (!c)
        throw std::bad_alloc();
    return c;
}

icu::UnicodeString icu_codec::to_unicode(const char* begin, const char* end, conv::method_type how) const
{
    if (!utf8_)
        return legacy_to_unicode(begin, end, how);
    const int32_t n = checked_length(static_cast<std::size_t>(end - begin));
    // UTF-16 never takes more code units than UTF-8 takes bytes.
    return filled(n, [&](UChar* buf) {
        if (how == conv::stop_on_invalid) {
            UErrorCode err = U_ZERO_ERROR;
            int32_t len = 0;
            // U_SENTINEL means no substitute character, so malformed input is reported instead of
            // replaced. Text that fills the buffer exactly, such as 3 units for "abc", leaves no
            // room for a terminator; ICU then only warns, and check_icu lets that pass.
            u_strFromUTF8WithSub(buf, n, &len, begin, n, U_SENTINEL, nullptr, &err);
            if (err == U_INVALID_CHAR_FOUND)
                throw conv::conversion_error();
            check_icu(err, "u_strFromUTF8");
            return len;
        }
        int32_t used = 0;
        const auto* s = reinterpret_cast<const uint8_t*>(begin);
        for (int32_t i = 0; i < n;) {
            UChar32 c = 0;
            // U8_NEXT moves i past at least one byte and gives a negative c for a malformed
            // sequence, so the loop always ends. The bytes 41 C3 42 give "AB": C3 is dropped and
            // 42 is read afresh.
            U8_NEXT(s, i, n, c);
            if (c >= 0)
                U16_APPEND_UNSAFE(buf, used, c);
        }
        return used;
    });
}

icu::UnicodeString icu_codec::to_unicode(const wchar_t* begin, const wchar_t* end, conv::method_type how) const
{
    const std::size_t n = static_cast<std::size_t>(end - begin);
    // A code point beyond U+FFFF takes two UTF-16 units.
    return filled(2 * checked_length(n, 2), [&](UChar* buf) {
        int32_t used = 0;
        for (const wchar_t* p = begin; p != end; ++p) {
            // A negative wchar_t turns into a value far above 0x10FFFF here and is refused.
            // Surrogates are refused one by one, even when two of them would form a pair in
            // UTF-16.
            const auto c = static_cast<std::uint32_t>(*p);
            if (is_scalar_value(c))
                U16_APPEND_UNSAFE(buf, used, static_cast<UChar32>(c));
            else if (how == conv::stop_on_invalid)
                throw conv::conversion_error();
        }
        return used;
    });
}

template<>
std::string icu_codec::from_unicode<char>(const icu::UnicodeString& text, conv::method_type how) const
{
    if (!utf8_)
        return legacy_from_unicode(text, how);
    const UChar* s = text.getBuffer();
    const int32_t n = text.length();
    std::string out;
    if (how == conv::stop_on_invalid) {
        UErrorCode err = U_ZERO_ERROR;
        int32_t len = 0;
        // The first pass has no buffer and only measures, so an overflow error is the expected
        // answer. Unpaired surrogates already show up here, before anything is allocated.
        u_strToUTF8WithSub(nullptr, 0, &len, s, n, U_SENTINEL, nullptr, &err);
        if (err == U_INVALID_CHAR_FOUND)
            throw conv::conversion_error();
        if (err != U_BUFFER_OVERFLOW_ERROR)
            check_icu(err, "u_strToUTF8");
        out.resize(static_cast<std::size_t>(len));
        err = U_ZERO_ERROR;
        // The capacity is exactly the measured length, for instance 5 bytes for a two-byte and a
        // three-byte character. The missing terminator is again only a warning, and std::string
        // supplies its own.
        u_strToUTF8WithSub(&out[0], len, &len, s, n, U_SENTINEL, nullptr, &err);
        check_icu(err, "u_strToUTF8");
        return out;
    }
    out.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n;) {
        UChar32 c = 0;
        U16_NEXT(s, i, n, c);
        // U16_NEXT joins proper pairs, so a surrogate that is still seen here has no partner and
        // is dropped.
        if (U_IS_SURROGATE(c))
            continue;
        char buf[U8_MAX_LENGTH];
        int32_t len = 0;
        U8_APPEND_UNSAFE(buf, len, c);
        out.append(buf, static_cast<std::size_t>(len));
    }
    return out;
}

template<>
std::wstring icu_codec::from_unicode<wchar_t>(const icu::UnicodeString& text, conv::method_type how) const
{
    const UChar* s = text.getBuffer();
    const int32_t n = text.length();
    std::wstring out;
    // The number of units is an upper bound, since a surrogate pair becomes a single wchar_t.
    out.reserve(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n;) {
        UChar32 c = 0;
        U16_NEXT(s, i, n, c);
        if (!U_IS_SURROGATE(c))
            out.push_back(static_cast<wchar_t>(c));
        else if (how == conv::stop_on_invalid)
            throw conv::conversion_error();
    }
    return out;
}

std::pair<std::size_t, std::size_t> icu_codec::valid_run(const char* begin, const char* end) const
{
    if (utf8_) {
        for (const char* p = begin; p != end;) {
            const char* next = p;
            // Decoding advances the copy, so p stays at the start of a refused character. With one
            // valid byte followed by two bytes of a cut-off character the result is {1, 2}.
            const utf::code_point c = utf::utf_traits<char>::decode(next, end);
            if (c == utf::incomplete)
                return {static_cast<std::size_t>(p - begin), static_cast<std::size_t>(end - p)};
            if (c == utf::illegal)
                return {static_cast<std::size_t>(p - begin), 1};
            p = next;
        }
        return {static_cast<std::size_t>(end - begin), 0};
    }
    if (table_) {
        // Each byte stands for itself in a table, so nothing can be cut off and a refusal covers
        // one byte.
        for (const char* p = begin; p != end; ++p)
            if (table_->decode(static_cast<unsigned char>(*p)) == utf::illegal)
                return {static_cast<std::size_t>(p - begin), 1};
        return {static_cast<std::size_t>(end - begin), 0};
    }
    converter_handle cnv = clone_converter();
    set_callbacks(cnv.get(), conv::stop_on_invalid);
    UChar chunk[1024];
    for (const char* p = begin;;) {
        UChar* dst = chunk;
        UErrorCode err = U_ZERO_ERROR;
        // The converted text is thrown away; only how far p gets matters. The true flag marks the
        // end of input, so a character cut off by end is reported instead of being held back for
        // more bytes.
        ucnv_toUnicode(cnv.get(), &dst, chunk + 1024, &p, end, nullptr, true, &err);
        if (err == U_BUFFER_OVERFLOW_ERROR)
            continue;
        if (err == U_ILLEGAL_CHAR_FOUND || err == U_INVALID_CHAR_FOUND || err == U_TRUNCATED_CHAR_FOUND) {
            // The converter has read past the bytes it refused and keeps them.
            char bad[32];
            // n passes the capacity in and brings back the number of refused bytes.
            int8_t n = static_cast<int8_t>(sizeof bad);
            UErrorCode e = U_ZERO_ERROR;
            ucnv_getInvalidChars(cnv.get(), bad, &n, &e);
            check_icu(e, "ucnv_getInvalidChars");
            const std::size_t stop = static_cast<std::size_t>(p - begin);
            // p lies behind the refused bytes, so their count is subtracted to find the start:
            // with p at 7 and n = 2, start is 5. A count of zero, or one larger than what was
            // read, is replaced by 1.
            const std::size_t length = n > 0 && static_cast<std::size_t>(n) <= stop ? static_cast<std::size_t>(n) : 1;
            const std::size_t start = stop >= length ? stop - length : 0;
            // Only the first byte of a sequence ICU refuses starts no
            // character: the next may (a letter after a lone lead byte).
            if (err != U_TRUNCATED_CHAR_FOUND)
                return {start, 1};
            return {start, length};
        }
        check_icu(err, "ucnv_toUnicode");
        return {static_cast<std::size_t>(end - begin), 0};
    }
}

icu::UnicodeString icu_codec::legacy_to_unicode(const char* begin, const char* end, conv::method_type how) const
{
    // Called only for its throw, which bounds the input of the converter path too.
    checked_length(static_cast<std::size_t>(end - begin));
    if (table_) {
        return filled(2 * checked_length(static_cast<std::size_t>(end - begin), 2), [&](UChar* buf) {
            int32_t used = 0;
            for (const char* p = begin; p != end; ++p) {
                const std::uint32_t c = table_->decode(static_cast<unsigned char>(*p));
                if (c != utf::illegal)
                    U16_APPEND_UNSAFE(buf, used, static_cast<UChar32>(c));
                else if (how == conv::stop_on_invalid)
                    throw conv::conversion_error();
            }
            return used;
        });
    }
    converter_handle cnv = clone_converter();
    set_callbacks(cnv.get(), how);
    icu::UnicodeString out;
    UChar chunk[1024];
    for (;;) {
        UChar* dst = chunk;
        // The status must start clean in every round: with the last overflow still in it, ICU
        // would refuse to run and the loop would never end.
        UErrorCode err = U_ZERO_ERROR;
        ucnv_toUnicode(cnv.get(), &dst, chunk + 1024, &begin, end, nullptr, true, &err);
        // Output is appended before err is examined, because a full chunk arrives together with
        // the overflow error. 3000 ASCII bytes come out as 1024, 1024 and 952 units, with begin
        // advanced by ICU each time.
        out.append(chunk, static_cast<int32_t>(dst - chunk));
        // A failed append does not throw but turns the string bogus.
        if (out.isBogus())
            throw std::bad_alloc();
        if (err == U_BUFFER_OVERFLOW_ERROR)
            continue;
        if (err == U_ILLEGAL_CHAR_FOUND || err == U_INVALID_CHAR_FOUND || err == U_TRUNCATED_CHAR_FOUND)
            throw conv::conversion_error();
        check_icu(err, "ucnv_toUnicode");
        return out;
    }
}

std::string icu_codec::legacy_from_unicode(const icu::UnicodeString& text, conv::method_type how) const
{
    if (table_) {
        std::string out;
        out.reserve(static_cast<std::size_t>(text.length()));
        // Steps by code point, so a surrogate pair is looked up once: for "a", U+1F600, "b" the
        // index runs 0, 1, 3. As each character gives at most one byte, the reserved length
        // suffices.
        for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
            const std::uint32_t b = table_->encode(static_cast<std::uint32_t>(text.char32At(i)));
            if (b != utf::illegal)
                out.push_back(static_cast<char>(b));
            else if (how == conv::stop_on_invalid)
                throw conv::conversion_error();
        }
        return out;
    }
    converter_handle cnv = clone_converter();
    set_callbacks(cnv.get(), how);
    const UChar* src = text.getBuffer();
    const UChar* const src_end = src + text.length();
    std::string out;
    char chunk[4096];
    for (;;) {
        char* dst = chunk;
        UErrorCode err = U_ZERO_ERROR;
        // The end-of-input flag also lets a stateful encoding write its closing shift sequence.
        // Output that did not fit stays inside the converter, so every round must use the same
        // clone.
        ucnv_fromUnicode(cnv.get(), &dst, chunk + sizeof chunk, &src, src_end, nullptr, true, &err);
        out.append(chunk, static_cast<std::size_t>(dst - chunk));
        if (err == U_BUFFER_OVERFLOW_ERROR)
            continue;
        if (err == U_ILLEGAL_CHAR_FOUND || err == U_INVALID_CHAR_FOUND || err == U_TRUNCATED_CHAR_FOUND)
            throw conv::conversion_error();
        check_icu(err, "ucnv_fromUnicode");
        return out;
    }
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
