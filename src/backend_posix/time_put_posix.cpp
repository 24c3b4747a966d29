#include "backend_posix/time_put_posix.hpp"

#include "backend_posix/codeset_text.hpp"

#include <algorithm>
#include <cwchar>
#include <langinfo.h>
#include <time.h>

namespace halyx {
namespace locale {
namespace impl_posix {

namespace {

/// The text strftime_l makes of one conversion, in a buffer of its own.
/// Most conversions (a whole %c included) fit the first buffer, so the C
/// library formats once and nothing is allocated; longer text gets one more
/// attempt with 1024 bytes, and text that does not fit those is empty.
class strftime_text {
public:
    strftime_text(const char* format, const std::tm* t, locale_t lc)
    {
        size_ = strftime_l(small_, sizeof(small_), format, t, lc);
        text_ = small_;
        if (size_ == 0) {
            size_ = strftime_l(large_, sizeof(large_), format, t, lc);
            text_ = large_;
        }
    }
    strftime_text(const strftime_text&) = delete;
    strftime_text& operator=(const strftime_text&) = delete;

    const char* begin() const { return text_; }
    const char* end() const { return text_ + size_; }

private:
    char small_[256];
    char large_[1024];
    const char* text_;
    std::size_t size_;
};

} // namespace

std::string ftime_traits<char>::ftime(const char* format, const std::tm* t, locale_t lc)
{
    const strftime_text text(format, t, lc);
    return std::string(text.begin(), text.end());
}

std::wstring ftime_traits<wchar_t>::ftime(const wchar_t* format, const std::tm* t, locale_t lc)
{
    const std::string narrow_format = wide_to_codeset(format, format + std::wcslen(format), lc);
    const std::string text = ftime_traits<char>::ftime(narrow_format.c_str(), t, lc);
    return codeset_to_wide(text.data(), text.data() + text.size(), lc);
}

template<typename CharType>
time_put_posix<CharType>::time_put_posix(posix_locale lc, std::size_t refs)
    : util::flagged_time_put<CharType>(refs), lc_(std::move(lc))
{
    if (*lc_ != static_cast<locale_t>(0)) {
        date_pattern_ = nl_langinfo_l(D_FMT, *lc_);
        time_pattern_ = nl_langinfo_l(T_FMT, *lc_);
        date_time_pattern_ = nl_langinfo_l(D_T_FMT, *lc_);
    }
}

template<typename CharType>
const char* time_put_posix<CharType>::pattern_of(char format, char modifier) const
{
    if (modifier != 0 || *lc_ == static_cast<locale_t>(0))
        return nullptr;
    switch (format) {
    case 'x': return date_pattern_.c_str();
    case 'X': return time_pattern_.c_str();
    case 'c': return date_time_pattern_.c_str();
    default: return nullptr;
    }
}

namespace {

template<typename CharType>
void make_conversion(CharType (&conversion)[4], char format, char modifier)
{
    conversion[0] = CharType('%');
    conversion[1] = static_cast<CharType>(static_cast<unsigned char>(modifier != 0 ? modifier : format));
    conversion[2] = modifier != 0 ? static_cast<CharType>(static_cast<unsigned char>(format)) : CharType();
    conversion[3] = CharType();
}

} // namespace

template<>
time_put_posix<char>::iter_type time_put_posix<char>::do_put(iter_type out, std::ios_base& /*ios*/, char /*fill*/,
                                                             const std::tm* t, char format, char modifier) const
{
    char conversion[4];
    make_conversion(conversion, format, modifier);
    const char* pattern = pattern_of(format, modifier);
    // Straight from the C library's buffer: the same text ftime gives, in
    // one sputn rather than a virtual-free but per-byte iterator loop.
    const strftime_text text(pattern != nullptr ? pattern : conversion, t, *lc_);
    return std::copy(text.begin(), text.end(), out);
}

template<>
time_put_posix<wchar_t>::iter_type time_put_posix<wchar_t>::do_put(iter_type out, std::ios_base& /*ios*/,
                                                                   wchar_t /*fill*/, const std::tm* t, char format,
                                                                   char modifier) const
{
    wchar_t conversion[4];
    make_conversion(conversion, format, modifier);
    const char* pattern = pattern_of(format, modifier);
    std::wstring text;
    if (pattern != nullptr) {
        const std::string narrow = ftime_traits<char>::ftime(pattern, t, *lc_);
        text = codeset_to_wide(narrow.data(), narrow.data() + narrow.size(), *lc_);
    } else {
        text = ftime_traits<wchar_t>::ftime(conversion, t, *lc_);
    }
    return std::copy(text.begin(), text.end(), out);
}

namespace {

/// The conversion as written, flags and width included, for strftime_l.
template<typename CharType>
std::basic_string<CharType> flagged_conversion(const util::strftime_directive& directive)
{
    std::string s = "%";
    if (directive.upper)
        s += '^';
    if (directive.swap_case)
        s += '#';
    if (directive.pad != 0)
        s += directive.pad;
    if (directive.width >= 0)
        s += std::to_string(directive.width);
    if (directive.modifier != 0)
        s += directive.modifier;
    s += directive.conversion;
    return std::basic_string<CharType>(s.begin(), s.end());
}

} // namespace

template<>
time_put_posix<char>::iter_type time_put_posix<char>::do_put_flagged(iter_type out, std::ios_base& /*ios*/,
                                                                     char /*fill*/, const std::tm* t,
                                                                     const util::strftime_directive& directive) const
{
    const strftime_text text(flagged_conversion<char>(directive).c_str(), t, *lc_);
    return std::copy(text.begin(), text.end(), out);
}

template<>
time_put_posix<wchar_t>::iter_type time_put_posix<wchar_t>::do_put_flagged(iter_type out, std::ios_base& /*ios*/,
                                                                           wchar_t /*fill*/, const std::tm* t,
                                                                           const util::strftime_directive& directive) const
{
    // wcsftime_l counts widths in characters and changes the case of every
    // letter, as a wide stream expects; 1024 characters at most, as ftime.
    wchar_t buf[1024];
    const std::size_t n =
        wcsftime_l(buf, sizeof buf / sizeof buf[0], flagged_conversion<wchar_t>(directive).c_str(), t, *lc_);
    return std::copy(buf, buf + n, out);
}

template class time_put_posix<char>;
template class time_put_posix<wchar_t>;

} // namespace impl_posix
} // namespace locale
} // namespace halyx
