#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_CURRENCY_LAYOUT_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_CURRENCY_LAYOUT_HPP

#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <locale>

namespace halyx {
namespace locale {
namespace impl_icu {

/// How ICU lays out an amount written with `symbol`, for std::money_put:
/// the order of symbol, sign and digits in one half of ICU's currency
/// pattern (`¤#,##0.00`, `#,##0.00 ¤`, `¤-#,##0.00`), with a space where
/// the pattern has one or ICU's currency spacing puts one
/// (`spaced_after_symbol` holding the symbol's last character when the
/// digits follow it, `spaced_before_symbol` its first when they precede).
/// A half without a sign gets it in front, as ICU writes a minus that the
/// pattern leaves implicit. With `symbol_ends_in_space` (the ISO form
/// "EUR ", as std::moneypunct spells it) a space right after the symbol is
/// the symbol's own.
std::money_base::pattern currency_layout(const icu::UnicodeString& subpattern, const icu::UnicodeString& symbol,
                                         const icu::UnicodeSet& spaced_after_symbol,
                                         const icu::UnicodeSet& spaced_before_symbol, bool symbol_ends_in_space);

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
