#include "backend_posix/num_format.hpp"

#include "backend_posix/codeset_text.hpp"
#include "formatting/classic_integer.hpp"
#include "formatting/padded_output.hpp"

#include <monetary.h>

#include <string>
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

namespace {

/// strfmon_l's text for `amount`, false when every buffer was too small.
bool strfmon_text(locale_t lc, const char* conversion, double amount, char* local, std::size_t local_size,
                  std::vector<char>& heap, const char*& text, std::size_t& n)
{
    // Nearly every amount fits the stack buffer, so strfmon_l runs once.
    ssize_t r = strfmon_l(local, local_size, lc, conversion, amount);
    if (r >= 0) {
        text = local;
        n = static_cast<std::size_t>(r);
        return true;
    }
    for (std::size_t size = 2 * local_size; size <= 4096; size *= 2) {
        heap.assign(size, '\0');
        r = strfmon_l(heap.data(), heap.size(), lc, conversion, amount);
        if (r >= 0) {
            text = heap.data();
            n = static_cast<std::size_t>(r);
            return true;
        }
    }
    return false;
}

/// Integers a double holds exactly.
constexpr unsigned long long exact_in_double = 1ULL << 53;

} // namespace

template<typename CharType>
bool num_format<CharType>::do_format_currency(bool intl, iter_type& out, std::ios_base& ios, CharType fill,
                                              const util::number_value& value) const
{
    // The stream's width, fill and adjustment apply to the whole amount as
    // they do to dates; strfmon_l itself is asked for no width.
    const char* const conversion = intl ? "%i" : "%n";
    // strfmon_l takes a double, which rounds integers beyond 2^53. Such an
    // integer is written as a power of ten of as many digits, whose digits
    // are then replaced by the integer's own: the locale's text, exact.
    bool negative = false;
    unsigned long long magnitude = 0;
    if (value.kind == util::number_value::signed_integer) {
        negative = value.i < 0;
        magnitude = negative ? 0ULL - static_cast<unsigned long long>(value.i) : static_cast<unsigned long long>(value.i);
    } else if (value.kind == util::number_value::unsigned_integer) {
        magnitude = value.u;
    }
    const bool substitute = value.is_integer() && magnitude > exact_in_double;
    char digits[24];
    char* const digits_end = digits + sizeof digits;
    const char* digits_begin = digits_end;
    double amount = static_cast<double>(value.as_long_double());
    if (substitute) {
        digits_begin = util::impl::decimal_digits(magnitude, false, digits_end);
        amount = 1;
        for (auto k = digits_end - digits_begin; k > 1; --k)
            amount *= 10; // exact: 10^19 needs 45 bits besides its power of two
        if (negative)
            amount = -amount;
    }
    char local[128];
    std::vector<char> heap;
    const char* text = nullptr;
    std::size_t n = 0;
    if (!strfmon_text(*lc_, conversion, amount, local, sizeof local, heap, text, n))
        return false;
    if (substitute) {
        std::string exact(text, n);
        const char* d = digits_begin;
        for (char& c : exact)
            if (d != digits_end && c >= '0' && c <= '9')
                c = *d++;
        out = write_it(out, ios, fill, exact.data(), exact.size());
        return true;
    }
    out = write_it(out, ios, fill, text, n);
    return true;
}

template class num_format<char>;
template class num_format<wchar_t>;

} // namespace impl_posix
} // namespace locale
} // namespace halyx
