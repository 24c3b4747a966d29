#include "backend_posix/num_format.hpp"

#include "backend_posix/codeset_text.hpp"
#include "formatting/padded_output.hpp"

#include <monetary.h>

#include <vector>

namespace halyx {
namespace locale {
namespace impl_posix {

template<typename CharType>
num_format<CharType>::num_format(posix_locale lc, bool multibyte_punctuation, std::size_t refs)
    : util::base_num_format<CharType>(multibyte_punctuation, refs), lc_(std::move(lc))
{
}

template<>
num_format<char>::iter_type num_format<char>::write_it(iter_type out, std::ios_base& ios, char fill, const char* text,
                                                       std::size_t n) const
{
    return util::impl::write_padded(out, ios, fill, text, text + n);
}

template<>
num_format<wchar_t>::iter_type num_format<wchar_t>::write_it(iter_type out, std::ios_base& ios, wchar_t fill,
                                                             const char* text, std::size_t n) const
{
    const std::wstring wide = codeset_to_wide(text, text + n, *lc_);
    return util::impl::write_padded(out, ios, fill, wide.data(), wide.data() + wide.size());
}

template<typename CharType>
typename num_format<CharType>::iter_type num_format<CharType>::do_format_currency(bool intl, iter_type out,
                                                                                std::ios_base& ios, CharType fill,
                                                                                long double value) const
{
    // The stream's width, fill and adjustment apply to the whole amount as
    // they do to dates; strfmon_l itself is asked for no width.
    const char* const conversion = intl ? "%i" : "%n";
    const double amount = static_cast<double>(value);
    // Nearly every amount fits the stack buffer, so strfmon_l runs once.
    char local[128];
    ssize_t n = strfmon_l(local, sizeof(local), *lc_, conversion, amount);
    if (n >= 0)
        return write_it(out, ios, fill, local, static_cast<std::size_t>(n));
    for (std::size_t size = 2 * sizeof(local); size <= 4096; size *= 2) {
        std::vector<char> buf(size);
        n = strfmon_l(buf.data(), buf.size(), *lc_, conversion, amount);
        if (n >= 0)
            return write_it(out, ios, fill, buf.data(), static_cast<std::size_t>(n));
    }
    ios.width(0);
    return out;
}

template class num_format<char>;
template class num_format<wchar_t>;

} // namespace impl_posix
} // namespace locale
} // namespace halyx
