#include "backend_posix/time_put_posix.hpp"

#include "backend_posix/codeset_text.hpp"

#include <cstring>
#include <time.h>

namespace halyx {
namespace locale {
namespace impl_posix {

std::string ftime_traits<char>::ftime(const char* format, const std::tm* t, locale_t lc)
{
    // Most conversions (a whole %c included) fit the stack buffer, so the
    // C library formats once and nothing is allocated.
    char local[256];
    std::size_t n = strftime_l(local, sizeof(local), format, t, lc);
    if (n != 0)
        return std::string(local, n);
    char big[1024] = {};
    n = strftime_l(big, sizeof(big), format, t, lc);
    return std::string(big, n);
}

std::wstring ftime_traits<wchar_t>::ftime(const wchar_t* format, const std::tm* t, locale_t lc)
{
    const std::string narrow_format = wide_to_codeset(format, format + std::wcslen(format), lc);
    const std::string text = ftime_traits<char>::ftime(narrow_format.c_str(), t, lc);
    return codeset_to_wide(text.data(), text.data() + text.size(), lc);
}

template<typename CharType>
time_put_posix<CharType>::time_put_posix(posix_locale lc, std::size_t refs)
    : std::time_put<CharType>(refs), lc_(std::move(lc))
{
}

template<typename CharType>
typename time_put_posix<CharType>::iter_type time_put_posix<CharType>::do_put(iter_type out, std::ios_base& /*ios*/,
                                                                           CharType /*fill*/, const std::tm* t,
                                                                           char format, char modifier) const
{
    CharType conversion[4] = {CharType('%'), CharType(), CharType(), CharType()};
    if (modifier != 0) {
        conversion[1] = static_cast<CharType>(static_cast<unsigned char>(modifier));
        conversion[2] = static_cast<CharType>(static_cast<unsigned char>(format));
    } else {
        conversion[1] = static_cast<CharType>(static_cast<unsigned char>(format));
    }
    const std::basic_string<CharType> s = ftime_traits<CharType>::ftime(conversion, t, *lc_);
    for (const CharType c : s)
        *out++ = c;
    return out;
}

template class time_put_posix<char>;
template class time_put_posix<wchar_t>;

} // namespace impl_posix
} // namespace locale
} // namespace halyx
