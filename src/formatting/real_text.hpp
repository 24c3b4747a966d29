#ifndef HALYX_LOCALE_SRC_FORMATTING_REAL_TEXT_HPP
#define HALYX_LOCALE_SRC_FORMATTING_REAL_TEXT_HPP

#include <cstddef>
#include <ios>
#include <string>

namespace halyx {
namespace locale {
namespace util {
namespace impl {

/// The stream precision that keeps up to three fraction digits: the one a
/// stream starts with.
constexpr std::streamsize default_real_precision = 6;

/// The classic text (sign, digits, '.', fraction; never an exponent) of a
/// locale number's real in the default notation, written at `out`. The
/// digits are the shortest that read back as `v`, rounded half-even (as ICU
/// rounds them): to three fraction digits at precision 6, else to
/// `precision` significant digits (at least one); trailing fraction zeros
/// dropped. Infinity and NaN are "inf" and "nan". Returns the text's end.
char* default_real_text(double v, std::streamsize precision, bool showpos, char* out);
/// The same for a long double, whose text may run to thousands of digits.
void default_real_text(long double v, std::streamsize precision, bool showpos, std::string& out);

/// Room default_real_text needs for a double: a sign, then 309 integer
/// digits, or "0." and the zeros and digits of a tiny value (327 at most).
constexpr std::size_t default_double_text_size = 352;

/// The most fraction digits fixed_double_text writes.
constexpr std::streamsize max_fixed_precision = 64;
/// Room fixed_double_text needs: a sign, 309 integer digits, the point and
/// the fraction.
constexpr std::size_t fixed_double_text_size = 312 + max_fixed_precision;

/// The classic text of `v` in std::fixed as std::num_put writes it (printf's
/// correctly rounded digits; a negative precision counts as 6, `showpoint`
/// keeps the point of precision 0). Null when `v` is not finite or the
/// precision beyond max_fixed_precision: std::num_put writes those.
char* fixed_double_text(double v, std::streamsize precision, std::ios_base::fmtflags flags, char* out);

} // namespace impl
} // namespace util
} // namespace locale
} // namespace halyx

#endif
