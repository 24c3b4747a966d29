/*
 * Turns one half of an ICU currency pattern into the four fields of std::money_base::pattern.
 * parts_of reduces the text to an ordered list of parts; currency_layout adds the missing ones,
 * settles the spacing and fills the fields.
 */
#include "backend_icu/currency_layout.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <vector>

namespace halyx {
namespace locale {
namespace impl_icu {
namespace {

using part = std::money_base::part;

// Tab is named separately because its Unicode category is control, not space separator; a no-break
// space is covered by the category.
bool is_space(UChar32 c)
{
    return u_charType(c) == U_SPACE_SEPARATOR || c == u'\t';
}

bool in_number(UChar c)
{
    return c == u'#' || c == u',' || c == u'.' || c == u'@' || (c >= u'0' && c <= u'9');
}

/// Symbol, sign, value and spaces in the order the pattern has them; any
/// other literal text (bidi marks) is not part of the layout.
std::vector<part> parts_of(const icu::UnicodeString& pattern)
{
    std::vector<part> parts;
    // A space is taken only after some other part; symbol, sign and value count once, at their
    // first place. So `#,##0.00` gives a single value.
    const auto add = [&parts](part p) {
        if (p == part::space ? !parts.empty() && parts.back() != part::space
                             : std::find(parts.begin(), parts.end(), p) == parts.end())
            parts.push_back(p);
    };
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length(); i = pattern.moveIndex32(i, 1)) {
        const UChar32 c = pattern.char32At(i);
        if (c == u'\'') {
            quoted = !quoted;
        } else if (is_space(c)) {
            // Tested before `quoted`, so a quoted space still counts, while a quoted minus or
            // digit is skipped.
            add(part::space);
        } else if (quoted) {
            continue;
        } else if (c == 0xA4) {
            add(part::symbol);
        } else if (c == u'-' || c == u'+') {
            add(part::sign);
        } else if (c == u'*') {
            i = pattern.moveIndex32(i, 1); // the pad character
        } else if (c <= 0xFFFF && in_number(static_cast<UChar>(c))) {
            add(part::value);
        }
    }
    if (!parts.empty() && parts.back() == part::space)
        parts.pop_back();
    if (!parts.empty() && parts.front() == part::space)
        parts.erase(parts.begin());
    return parts;
}

} // namespace

std::money_base::pattern currency_layout(const icu::UnicodeString& subpattern, bool space_after_symbol,
                                         bool space_before_symbol, bool symbol_ends_in_space)
{
    std::vector<part> parts = parts_of(subpattern);
    // From here on symbol, value and sign are each present exactly once, even for an empty
    // pattern, which becomes sign, symbol, value.
    for (const part p : {part::symbol, part::value})
        if (std::find(parts.begin(), parts.end(), p) == parts.end())
            parts.push_back(p);
    if (std::find(parts.begin(), parts.end(), part::sign) == parts.end())
        parts.insert(parts.begin(), part::sign);
    // ICU's currency spacing between a symbol and the digits next to it.
    const auto symbol_at = std::find(parts.begin(), parts.end(), part::symbol);
    if (std::find(parts.begin(), parts.end(), part::space) == parts.end()) {
        // With space_after_symbol, `¤#,##0.00` goes from sign, symbol, value to sign, symbol,
        // space, value.
        if (space_after_symbol && symbol_at + 1 != parts.end() && symbol_at[1] == part::value)
            parts.insert(symbol_at + 1, part::space);
        else if (space_before_symbol && symbol_at != parts.begin() && symbol_at[-1] == part::value)
            parts.insert(symbol_at, part::space);
    }
    if (symbol_ends_in_space) {
        // Searched again because the inserts above may have invalidated symbol_at.
        const auto at = std::find(parts.begin(), parts.end(), part::symbol);
        if (at + 1 != parts.end() && at[1] == part::space)
            parts.erase(at + 1);
    }
    // One space at most, never first or last; `none` fills the fourth field.
    const auto space = std::find(parts.begin(), parts.end(), part::space);
    if (space != parts.end())
        parts.erase(std::remove(space + 1, parts.end(), part::space), parts.end());
    // Three parts and at most one space make three or four entries, so a single `none` is enough
    // for the loop below to read four.
    if (parts.size() < 4)
        parts.push_back(part::none);
    std::money_base::pattern p;
    for (int i = 0; i < 4; ++i)
        p.field[i] = static_cast<char>(parts[static_cast<std::size_t>(i)]);
    return p;
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
