#ifndef HALYX_LOCALE_SRC_FORMATTING_STRFTIME_FLAGS_HPP
#define HALYX_LOCALE_SRC_FORMATTING_STRFTIME_FLAGS_HPP

#include <ctime>
#include <functional>
#include <ios>
#include <iterator>
#include <locale>
#include <string>

namespace halyx {
namespace locale {
namespace util {

/// One strftime conversion with the GNU flags and width written before it:
/// %[-_0^#][width][E|O]c.
struct strftime_directive {
    char pad = 0;           ///< '-', '_' or '0' (the last one given), 0 for none
    bool upper = false;     ///< '^'
    bool swap_case = false; ///< '#'
    int width = -1;         ///< -1 when none is given
    char modifier = 0;      ///< 'E', 'O' or 0
    char conversion = 0;

    bool flagged() const { return pad != 0 || upper || swap_case || width >= 0; }
};

/// Reads flags and width from `p` (just after the '%') as far as they go,
/// and returns where they end. Non-ASCII characters end them. A width
/// beyond 4096 is held at 4096, so no conversion grows without bound.
template<typename CharT>
const CharT* read_strftime_flags(const CharT* p, const CharT* end, strftime_directive& directive)
{
    for (; p != end; ++p) {
        const auto c = static_cast<unsigned long>(*p);
        if (c == '-' || c == '_' || c == '0')
            directive.pad = static_cast<char>(c);
        else if (c == '^')
            directive.upper = true;
        else if (c == '#')
            directive.swap_case = true;
        else
            break;
    }
    for (; p != end; ++p) {
        const auto c = static_cast<unsigned long>(*p);
        if (c < '0' || c > '9')
            break;
        const int digit = static_cast<int>(c - '0');
        const int before = directive.width < 0 ? 0 : directive.width;
        directive.width = before > 409 ? 4096 : before * 10 + digit;
        if (directive.width > 4096)
            directive.width = 4096;
    }
    return p;
}

/// The glibc rule for the default width and padding of a numeric conversion.
/// Returns false for conversions that are not numbers.
bool strftime_number_format(char conversion, int& default_width, char& default_pad);

/// Changes the case of a whole text: to upper case when `upper`, else lower.
using strftime_case = std::function<void(std::u32string& text, bool upper)>;

/// The text one conversion wrote without flags, with the directive's flags and
/// width applied as strftime_l applies them: numbers lose their default
/// padding and get the asked one; names and composite conversions are
/// padded to the width; '^' upper-cases, '#' upper-cases names and
/// lower-cases %p and %Z. %P is always lower case.
std::u32string apply_strftime_flags(const strftime_directive& directive, std::u32string text,
                                    const strftime_case& change_case);

/// A time_put that can write a whole flagged conversion itself (the posix
/// backend hands it to strftime_l); others get the flags applied on the
/// text they write without them.
template<typename CharType>
class flagged_time_put : public std::time_put<CharType> {
public:
    using iter_type = typename std::time_put<CharType>::iter_type;
    using std::time_put<CharType>::time_put;

    iter_type put_flagged(iter_type out, std::ios_base& ios, CharType fill, const std::tm* t,
                          const strftime_directive& directive) const
    {
        return do_put_flagged(out, ios, fill, t, directive);
    }

protected:
    virtual iter_type do_put_flagged(iter_type out, std::ios_base& ios, CharType fill, const std::tm* t,
                                     const strftime_directive& directive) const = 0;
};

/// One flagged conversion through `facet`: its own way when it has one,
/// else its text without flags, then the flags, mapping case with `loc`.
template<typename CharType>
std::ostreambuf_iterator<CharType> put_flagged_conversion(const std::time_put<CharType>& facet,
                                                          std::ostreambuf_iterator<CharType> out,
                                                          std::ios_base& ios, CharType fill, const std::tm& tm,
                                                          const strftime_directive& directive);

/// The flags applied to a conversion's text in a character type, case
/// changed by the ctype of `loc`: for char as strftime_l applies them
/// (widths in bytes, case by byte), for wchar_t as wcsftime_l does.
template<typename CharType>
std::basic_string<CharType> flagged_text(const strftime_directive& directive, const std::basic_string<CharType>& text,
                                         const std::locale& loc);

} // namespace util
} // namespace locale
} // namespace halyx

#endif
