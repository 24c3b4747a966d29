#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_CURRENCY_LAYOUT_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_CURRENCY_LAYOUT_HPP

#include <unicode/unistr.h>

#include <locale>

namespace halyx {
namespace locale {
namespace impl_icu {

/// How ICU lays out an amount, for std::money_put: the order of symbol,
/// sign and digits in one half of ICU's currency pattern (`¤#,##0.00`,
/// `#,##0.00 ¤`, `¤-#,##0.00`), with a space where the pattern has one or
/// where ICU's currency spacing puts one between the symbol and the digits
/// (`space_after_symbol` when they follow it, `space_before_symbol` when
/// they precede it). A half without a sign gets it in front, as ICU writes
/// a minus that the pattern leaves implicit. With `symbol_ends_in_space`
/// (the ISO form "EUR ", as std::moneypunct spells it) a space right after
/// the symbol is the symbol's own.
std::money_base::pattern currency_layout(const icu::UnicodeString& subpattern, bool space_after_symbol,
                                         bool space_before_symbol, bool symbol_ends_in_space);

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
