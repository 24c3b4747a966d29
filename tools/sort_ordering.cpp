/*
 * Compares two keys under one ordering and answers -1, 0 or 1. The locale's byte classes,
 * upper-case forms, number punctuation and month names are copied into tables once, at
 * construction, so most comparisons only index arrays. General numbers still go through the C
 * library's locale, which is held by reference and must outlive the tables. Numeric comparisons
 * work on digit strings, so they lose no precision at any length. Version order stands apart and
 * uses no locale at all.
 */
#include "sort_ordering.hpp"

#include "tool.hpp"

#include <cmath>
#include <cstring>
#include <langinfo.h>

namespace tool {

bool key_options::set(char letter, bool at_end)
{
    // Flags are only ever switched on, so letters of both positions add up. The position matters
    // for 'b' alone; the others apply to the whole key wherever they stand.
    switch (letter) {
    case 'b':
        (at_end ? skip_end_blanks : skip_start_blanks) = true;
        return true;
    case 'd': dictionary = true; return true;
    case 'f': fold = true; return true;
    case 'g': general_numeric = true; return true;
    case 'h': human = true; return true;
    case 'i': printable = true; return true;
    case 'M': month = true; return true;
    case 'n': numeric = true; return true;
    case 'r': reverse = true; return true;
    case 'V': version = true; return true;
    default: return false;
    }
}

std::string key_options::incompatible() const
{
    // Letters are gathered in a fixed order, so the message does not depend on how they were
    // typed: "nM" and "Mn" both give '-Mn'. Repeating one letter is no clash.
    std::string letters;
    if (general_numeric)
        letters += 'g';
    if (human)
        letters += 'h';
    if (month)
        letters += 'M';
    if (numeric)
        letters += 'n';
    if (version)
        letters += 'V';
    if (letters.size() < 2)
        return {};
    return "sort: options '-" + letters + "' are incompatible";
}

ordering_tables::ordering_tables(const c_locale& c) : c_(c)
{
    for (int b = 0; b < 256; ++b) {
        const auto i = static_cast<std::size_t>(b);
        // A newline counts as a blank whatever the locale says of it.
        blanks_[i] = b == '\n' || c.is_blank(b);
        alnum_[i] = c.is_alnum(b);
        print_[i] = c.is_print(b);
        upper_[i] = static_cast<char>(c.to_upper(b));
    }
    const std::string point = c.langinfo(RADIXCHAR), sep = c.langinfo(THOUSEP);
    // The scanners compare single bytes, so punctuation of several bytes cannot be matched: a
    // decimal point then falls back to '.', a thousands separator to none.
    decimal_point_ = point.size() == 1 ? static_cast<unsigned char>(point[0]) : '.';
    thousands_sep_ = sep.size() == 1 ? static_cast<unsigned char>(sep[0]) : -1;
    for (int m = 0; m < 12; ++m) {
        std::string name;
        // Names are stored in upper case and without blanks, so that matching has to fold only the
        // input.
        for (char ch : c.langinfo(ABMON_1 + m))
            if (!blank(ch))
                name += upper_[byte(ch)];
        // Pushed even when empty, because a name's index is its month.
        months_.push_back(name);
    }
}

std::string_view ordering_tables::skip_blanks(std::string_view s) const
{
    std::size_t i = 0;
    while (i < s.size() && blank(s[i]))
        ++i;
    return s.substr(i);
}

namespace {

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal number as sort -n reads it: '-', digits and thousands
// separators, a decimal point and digits; anything else ends it.
struct decimal {
    bool negative = false;
    std::string integer;   // without leading zeros or separators
    std::string fraction;  // without trailing zeros
    bool zero() const { return integer.empty() && fraction.empty(); }
};

// With ',' as separator and '.' as point, "-0012,340.50" becomes negative, "12340" and "5". Text
// without digits reads as zero.
decimal read_decimal(std::string_view s, int point, int thousands)
{
    decimal d;
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < s.size(); ++i) {
        if (digit(s[i])) {
            // Dropping leading zeros lets the length of the integer part stand for its size.
            if (!(d.integer.empty() && s[i] == '0'))
                d.integer += s[i];
        } else if (thousands >= 0 && static_cast<unsigned char>(s[i]) == thousands) {
            continue;  // anywhere in the integer part, as sort(1) skips it
        } else {
            break;
        }
    }
    if (i < s.size() && static_cast<unsigned char>(s[i]) == point)
        for (++i; i < s.size() && digit(s[i]); ++i)
            d.fraction += s[i];
    // Without this, 1.50 and 1.5 would compare as different.
    while (!d.fraction.empty() && d.fraction.back() == '0')
        d.fraction.pop_back();
    return d;
}

int magnitude(const decimal& a, const decimal& b)
{
    // With no leading zeros, the longer integer is the larger; at equal length, character order is
    // numeric order.
    if (a.integer.size() != b.integer.size())
        return a.integer.size() < b.integer.size() ? -1 : 1;
    const int c = a.integer.compare(b.integer);
    if (c != 0)
        return c < 0 ? -1 : 1;
    // Fractions line up at the decimal point, so plain string order is right at any length: "25"
    // sorts before "3", as .25 is less than .3.
    const int f = a.fraction.compare(b.fraction);
    return f < 0 ? -1 : f > 0 ? 1 : 0;
}

int compare_decimals(const decimal& a, const decimal& b)
{
    // The sign of a zero is ignored, so "-0", "0" and text without a number are equal.
    const bool na = a.negative && !a.zero(), nb = b.negative && !b.zero();
    if (na != nb)
        return na ? -1 : 1;
    const int m = magnitude(a, b);
    // Both are negative here, so the larger magnitude comes first.
    return na ? -m : m;
}

} // namespace

int ordering_tables::numeric(std::string_view a, std::string_view b) const
{
    return compare_decimals(read_decimal(skip_blanks(a), decimal_point_, thousands_sep_),
                            read_decimal(skip_blanks(b), decimal_point_, thousands_sep_));
}

// The SI prefix right after a nonzero number, signed as the number: k/K 1
// ... Y 8. Here a thousands separator belongs to the number only between
// two digits, as in sort(1).
int ordering_tables::unit_order(std::string_view s) const
{
    // Looks at the first byte for the sign, so the caller must have skipped leading blanks.
    const bool negative = !s.empty() && s[0] == '-';
    std::size_t i = negative ? 1 : 0;
    bool nonzero = false;
    for (; i < s.size(); ++i) {
        if (digit(s[i]))
            nonzero = nonzero || s[i] != '0';
        else if (!(thousands_sep_ >= 0 && static_cast<unsigned char>(s[i]) == thousands_sep_ && i > 0 &&
                   digit(s[i - 1]) && i + 1 < s.size() && digit(s[i + 1])))
            break;
    }
    if (i < s.size() && static_cast<unsigned char>(s[i]) == decimal_point_)
        for (++i; i < s.size() && digit(s[i]); ++i)
            nonzero = nonzero || s[i] != '0';
    // A zero has no unit, so "0K" and "0M" rank alike.
    if (!nonzero || i >= s.size())
        return 0;
    static const char units[] = "KMGTPEZY";
    const char u = s[i] == 'k' ? 'K' : s[i];
    // strchr also finds the terminating null, so a null byte in the text would otherwise count as
    // a ninth prefix.
    const char* at = u ? std::strchr(units, u) : nullptr;
    const int order = at ? static_cast<int>(at - units) + 1 : 0;
    // "-1M" gives -2 and "-1K" gives -1, which puts the larger negative amount first.
    return negative ? -order : order;
}

int ordering_tables::human(std::string_view a, std::string_view b) const
{
    a = skip_blanks(a);
    b = skip_blanks(b);
    // The unit decides before any digit is compared and nothing is scaled: "2000K" sorts before
    // "1M". Digits count only between equal units.
    const int diff = unit_order(a) - unit_order(b);
    if (diff != 0)
        return diff < 0 ? -1 : 1;
    return compare_decimals(read_decimal(a, decimal_point_, thousands_sep_),
                            read_decimal(b, decimal_point_, thousands_sep_));
}

int ordering_tables::general_numeric(std::string_view a, std::string_view b) const
{
    std::size_t used_a = 0, used_b = 0;
    const long double x = c_.to_long_double(std::string(a), used_a);
    const long double y = c_.to_long_double(std::string(b), used_b);
    // Text that is no number first, then NaNs, then numbers.
    if (used_a == 0)
        return used_b == 0 ? 0 : -1;
    if (used_b == 0)
        return 1;
    // A NaN makes all three of these comparisons false and so falls through to the tests below.
    if (x < y)
        return -1;
    if (x > y)
        return 1;
    if (x == y)
        return 0;
    if (std::isnan(x) != std::isnan(y))
        return std::isnan(x) ? -1 : 1;
    // Both values are NaN by now, since two ordinary numbers have returned above. Comparing their
    // bytes gives NaNs an order among themselves, though not a numeric one.
    unsigned char bx[10], by[10];
    std::memcpy(bx, &x, sizeof bx);
    std::memcpy(by, &y, sizeof by);
    const int c = std::memcmp(bx, by, sizeof bx);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Matches the name as a prefix, ignoring case, so "January" matches "JAN". No match gives 0, which
// sorts before the first month.
int ordering_tables::month_of(std::string_view s) const
{
    s = skip_blanks(s);
    for (std::size_t m = 0; m < months_.size(); ++m) {
        const std::string& name = months_[m];
        // An empty name would match any text, and the length test keeps the loop below inside the
        // text.
        if (name.empty() || name.size() > s.size())
            continue;
        std::size_t i = 0;
        while (i < name.size() && upper_[byte(s[i])] == name[i])
            ++i;
        if (i == name.size())
            return static_cast<int>(m) + 1;
    }
    return 0;
}

int ordering_tables::month(std::string_view a, std::string_view b) const
{
    const int x = month_of(a), y = month_of(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

std::string ordering_tables::translated(std::string_view text, const key_options& o) const
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const std::size_t b = byte(ch);
        // Each byte is classified as it stands and folded only when kept. With both -d and -i it
        // must pass both tests.
        if (o.dictionary && !alnum_[b] && !blanks_[b])
            continue;
        if (o.printable && !print_[b])
            continue;
        out += o.fold ? upper_[b] : ch;
    }
    return out;
}

namespace {

bool letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Letters first, then other bytes; '~' before everything, even the end.
int order(std::string_view s, std::size_t i)
{
    // The end of the text and a digit rank alike, so a non-digit run ends the same way whichever
    // follows it.
    if (i >= s.size())
        return 0;
    const char c = s[i];
    if (digit(c))
        return 0;
    if (letter(c))
        return static_cast<unsigned char>(c);
    if (c == '~')
        return -1;
    // The offset lifts these bytes above the letters: '.' becomes 46 + 256 = 302, while 'z' is
    // 122.
    return static_cast<unsigned char>(c) + 256;
}

// Non-digit parts compared by order(), digit parts by their value, in turn.
int version_parts(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        // Runs on while either side has a non-digit. Equal ranks in here mean the same byte on
        // both sides, so stepping both indexes cannot jump over a digit.
        while ((i < a.size() && !digit(a[i])) || (j < b.size() && !digit(b[j]))) {
            const int x = order(a, i), y = order(b, j);
            if (x != y)
                return x < y ? -1 : 1;
            ++i;
            ++j;
        }
        // Leading zeros carry no value, so "007" equals "7".
        while (i < a.size() && a[i] == '0')
            ++i;
        while (j < b.size() && b[j] == '0')
            ++j;
        int first_difference = 0;
        while (i < a.size() && j < b.size() && digit(a[i]) && digit(b[j])) {
            // The first differing digit decides only if both runs have the same length; otherwise
            // the longer run wins below. For "1.10" and "1.9" the difference is 1 - 9, but the
            // first still has a digit left and sorts after.
            if (first_difference == 0)
                first_difference = a[i] - b[j];
            ++i;
            ++j;
        }
        if (i < a.size() && digit(a[i]))
            return 1;
        if (j < b.size() && digit(b[j]))
            return -1;
        if (first_difference != 0)
            return first_difference < 0 ? -1 : 1;
    }
    return 0;
}

// The length of a file name without its suffixes: the longest tail of
// (\.[A-Za-z~][A-Za-z0-9~]*)* that leaves something before it.
std::size_t without_suffix(std::string_view s)
{
    // "a.tar.gz" is cut at 5, then at 1, leaving "a". "foo-1.2.tar" is cut once to "foo-1.2",
    // because ".2" does not start with a letter or '~'.
    std::size_t cut = s.size();
    std::size_t i = s.size();
    // Scan backwards over [A-Za-z0-9~]* runs preceded by '.' and a letter or '~'.
    while (i > 0) {
        std::size_t k = i;
        while (k > 0 && (letter(s[k - 1]) || digit(s[k - 1]) || s[k - 1] == '~'))
            --k;
        if (k == 0 || s[k - 1] != '.' || k == i || !(letter(s[k]) || s[k] == '~'))
            break;
        // This suffix would take up the whole name, so it is kept as the name itself.
        if (k - 1 == 0)
            break;
        cut = k - 1;
        i = k - 1;
    }
    return cut;
}

} // namespace

int version_compare(std::string_view a, std::string_view b)
{
    if (a == b)
        return 0;
    // The empty string, ".", ".." and then names starting with '.' first.
    auto rank = [](std::string_view s) { return s.empty() ? 0 : s == "." ? 1 : s == ".." ? 2 : 3; };
    const int ra = rank(a), rb = rank(b);
    if (ra != rb || ra < 3)
        return ra < rb ? -1 : ra > rb ? 1 : 0;
    const bool hidden_a = a[0] == '.', hidden_b = b[0] == '.';
    if (hidden_a != hidden_b)
        return hidden_a ? -1 : 1;
    if (hidden_a) {
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    // Names are compared without suffixes first, and whole only on a tie: "a.txt" and "a.c" tie on
    // "a", then ".c" comes first. The result can be 0 for different names, such as "a01" and "a1".
    const int c = version_parts(a.substr(0, without_suffix(a)), b.substr(0, without_suffix(b)));
    return c != 0 ? c : version_parts(a, b);
}

} // namespace tool
