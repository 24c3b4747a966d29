/*
 * Converts UTF-32 text to a charset through iconv without failing on characters the charset lacks.
 * An exact conversion handles the text until it stops at such a character; a second,
 * transliterating handle then converts that one unit alone, and the exact conversion resumes after
 * it. Output passes through a small stack buffer that is appended to the result on every round.
 */
#include "encodings/substituting_encoder.hpp"

#include "encodings/iconv_handle.hpp"

#include <halyx/locale/encoding_errors.hpp>

#include <cerrno>

namespace halyx {
namespace locale {
namespace conv {
namespace impl {

namespace {

using ::halyx::locale::impl::iconv_handle;

constexpr std::size_t failed = static_cast<std::size_t>(-1);

/// The transliteration of the one UTF-32 unit at `unit`, or "?".
std::string substitute(iconv_handle& translit, const char* unit)
{
    if (translit.is_open()) {
        // The handle serves many characters in turn, so state left by an earlier one is cleared
        // first.
        translit.reset();
        char buf[64];
        const char* in = unit;
        std::size_t in_left = 4;
        char* out = buf;
        std::size_t out_left = sizeof buf;
        // A partial, failed or empty conversion counts as no transliteration and gives "?".
        if (translit.convert(&in, &in_left, &out, &out_left) != failed && in_left == 0 &&
            translit.flush(&out, &out_left) != failed && out != buf)
            return std::string(buf, out);
    }
    return "?";
}

} // namespace

bool can_encode_to(const std::string& charset)
{
    return iconv_handle(charset.c_str(), "UTF-8").is_open();
}

std::string from_utf32_substituting(const std::wstring& text, const std::string& charset)
{
    static_assert(sizeof(wchar_t) == 4, "wchar_t holds UTF-32");
    iconv_handle exact(charset.c_str(), "UTF-32LE");
    if (!exact.is_open())
        throw invalid_charset_error(charset);
    iconv_handle translit; // opened at the first character the charset lacks
    bool translit_tried = false;

    std::string result;
    result.reserve(text.size());
    const char* in = reinterpret_cast<const char*>(text.data());
    std::size_t in_left = text.size() * sizeof(wchar_t);
    char buf[256];
    for (;;) {
        char* out = buf;
        std::size_t out_left = sizeof buf;
        const std::size_t r = in_left == 0 ? exact.flush(&out, &out_left) : exact.convert(&in, &in_left, &out, &out_left);
        // Saved at once, since the append below may allocate and change errno.
        const int err = errno;
        result.append(buf, out);
        if (r != failed) {
            // Once the input is used up, further rounds flush; the loop ends when a flush yields
            // no bytes.
            if (in_left == 0 && out == buf)
                break;
            continue;
        }
        // Only the buffer was full: its bytes are already in the result and the next round starts
        // with it empty.
        if (err == E2BIG)
            continue;
        if (in_left < sizeof(wchar_t))
            break; // a cut-off unit cannot come from a wstring; nothing to substitute
        // One attempt only, so a failed open is not repeated for every missing character.
        if (!translit_tried) {
            translit_tried = true;
            translit.open((charset + "//TRANSLIT").c_str(), "UTF-32LE");
        }
        result += substitute(translit, in);
        in += sizeof(wchar_t);
        in_left -= sizeof(wchar_t);
    }
    return result;
}

} // namespace impl
} // namespace conv
} // namespace locale
} // namespace halyx
