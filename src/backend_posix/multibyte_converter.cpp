#include "backend_posix/multibyte_converter.hpp"

#include "backend_posix/case_mapping.hpp"

#include <climits>
#include <cwchar>
#include <stdexcept>

namespace halyx {
namespace locale {
namespace impl_posix {

namespace {

constexpr std::size_t not_a_character = static_cast<std::size_t>(-1);
constexpr std::size_t cut_off = static_cast<std::size_t>(-2);

/// `c` in the thread's locale, appended to `out`; false when the code set
/// cannot write it.
bool append_encoded(std::string& out, wchar_t c)
{
    char buf[2 * MB_LEN_MAX];
    std::mbstate_t st{};
    const std::size_t n = std::wcrtomb(buf, c, &st);
    if (n == not_a_character)
        return false;
    // An encoder that holds a character back for a combining mark writes it
    // with the closing NUL.
    const std::size_t tail = std::wcrtomb(buf + n, L'\0', &st);
    if (tail == not_a_character || n + tail < 2)
        return false;
    out.append(buf, n + tail - 1);
    return true;
}

} // namespace

multibyte_converter::multibyte_converter(posix_locale lc, std::size_t refs) : converter<char>(refs), lc_(std::move(lc))
{
    if (!lc_)
        throw std::invalid_argument("case converter needs an open POSIX locale");
}

std::string multibyte_converter::convert(conversion_type how, const char* begin, const char* end, int /*flags*/) const
{
    const int direction = case_direction(how);
    if (direction < 0)
        return std::string(begin, end);
    const bool upper = direction == 1;
    const locale_t l = *lc_;
    const thread_locale_scope scope(l);
    std::string out;
    out.reserve(static_cast<std::size_t>(end - begin));
    const char* p = begin;
    while (p != end) {
        const unsigned char b = static_cast<unsigned char>(*p);
        if (ascii(b)) {
            out += static_cast<char>(upper ? ascii_upper(b) : ascii_lower(b));
            ++p;
            continue;
        }
        std::mbstate_t st{};
        wchar_t c = 0;
        const std::size_t n = std::mbrtowc(&c, p, static_cast<std::size_t>(end - p), &st);
        if (n == cut_off) {
            out.append(p, end); // a character cut off stays as it is
            break;
        }
        if (n == not_a_character || n == 0) {
            out += *p++;
            continue;
        }
        const wchar_t mapped = map_wide(c, upper, l);
        // Unchanged, one of two code points (the decoder still holds the
        // second), or a mapping the code set cannot write: as it was.
        if (mapped == c || !std::mbsinit(&st) || !append_encoded(out, mapped))
            out.append(p, n);
        p += n;
    }
    return out;
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
