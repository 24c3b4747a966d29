/*
 * Converts single characters between an ICU charset and Unicode code points, through one converter
 * handle that both directions use. Each conversion resets its own direction before calling ICU, so
 * no result depends on an earlier call. Failures in a conversion come back as incomplete_sequence
 * or invalid_code_point, with the caller's position and buffer left as they were, while opening
 * and cloning report theirs by throwing.
 */
#include "backend_icu/uconv_converter.hpp"

#include "backend_icu/icu_error.hpp"

#include <halyx/locale/encoding_errors.hpp>

#include <unicode/utf16.h>

#include <cstring>
#include <new>

namespace halyx {
namespace locale {
namespace impl_icu {

namespace {

bool is_stateful(UConverterType type)
{
    switch (type) {
    case UCNV_ISO_2022:
    case UCNV_HZ:
    case UCNV_UTF7:
    case UCNV_IMAP_MAILBOX:
    case UCNV_SCSU:
    case UCNV_BOCU1:
    case UCNV_EBCDIC_STATEFUL:
    case UCNV_ISCII:
    case UCNV_LMBCS_1:
    case UCNV_UTF16:
    case UCNV_UTF32:
        return true;
    default:
        return false;
    }
}

} // namespace

uconv_converter::uconv_converter(const std::string& encoding)
{
    UErrorCode err = U_ZERO_ERROR;
    cnv_.reset(ucnv_open(encoding.c_str(), &err));
    // The order matters: the type is asked for last, once the handle is known to be open.
    if (U_FAILURE(err) || !cnv_ || is_stateful(ucnv_getType(cnv_.get())))
        throw conv::invalid_charset_error(encoding);
    // ICU's default callbacks substitute a replacement for what they cannot convert. With the STOP
    // callbacks the error lands in err, where the two conversion methods can see it.
    ucnv_setToUCallBack(cnv_.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    ucnv_setFromUCallBack(cnv_.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    // One check serves both calls, since an ICU function does nothing when err already holds a
    // failure.
    check_icu(err, "ucnv_setCallBack");
}

uconv_converter::uconv_converter(converter_handle cnv) : cnv_(std::move(cnv)) {}

int uconv_converter::max_len() const
{
    return ucnv_getMaxCharSize(cnv_.get());
}

bool uconv_converter::is_thread_safe() const
{
    return false;
}

util::base_converter* uconv_converter::clone() const
{
    UErrorCode err = U_ZERO_ERROR;
#if U_ICU_VERSION_MAJOR_NUM >= 71
    converter_handle c(ucnv_clone(cnv_.get(), &err));
#else
    converter_handle c(ucnv_safeClone(cnv_.get(), nullptr, nullptr, &err));
#endif
    check_icu(err, "ucnv_clone");
    if (!c)
        throw std::bad_alloc();
    return new uconv_converter(std::move(c));
}

std::uint32_t uconv_converter::to_unicode(const char*& begin, const char* end)
{
    if (begin == end)
        return incomplete_sequence;
    // Each character is decoded afresh: no bytes of an earlier failure remain.
    ucnv_resetToUnicode(cnv_.get());
    const char* p = begin;
    UErrorCode err = U_ZERO_ERROR;
    const UChar32 c = ucnv_getNextUChar(cnv_.get(), &p, end, &err);
    if (err == U_TRUNCATED_CHAR_FOUND)
        return incomplete_sequence;
    if (U_FAILURE(err) || c < 0)
        return invalid_code_point;
    // The caller's position moves only on success, past all the bytes of the character.
    begin = p;
    return static_cast<std::uint32_t>(c);
}

std::uint32_t uconv_converter::from_unicode(std::uint32_t u, char* begin, const char* end)
{
    if (!utf::is_valid_codepoint(u))
        return invalid_code_point;
    UChar units[2];
    int32_t n = 0;
    // Gives one unit, or two above U+FFFF: U+1F600 becomes D83D DE00 with n = 2. The macro checks
    // nothing, so the validity test has to come first.
    U16_APPEND_UNSAFE(units, n, static_cast<UChar32>(u));
    ucnv_resetFromUnicode(cnv_.get());
    // Encoded into a local buffer first: ICU would keep what does not fit.
    char local[UCNV_GET_MAX_BYTES_FOR_STRING(2, 8)];
    char* dst = local;
    const UChar* src = units;
    UErrorCode err = U_ZERO_ERROR;
    ucnv_fromUnicode(cnv_.get(), &dst, local + sizeof local, &src, units + n, nullptr, true, &err);
    if (U_FAILURE(err) || dst == local)
        return invalid_code_point;
    const auto len = static_cast<std::size_t>(dst - local);
    // A 3-byte character with room for 2 stops here, before any byte is written.
    if (len > static_cast<std::size_t>(end - begin))
        return incomplete_sequence;
    std::memcpy(begin, local, len);
    return static_cast<std::uint32_t>(len);
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
