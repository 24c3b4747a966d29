/*
 * Writes numbers and amounts with a generated locale, reads them back, and returns a line of text
 * for each mismatch, so an empty result means success. Plain numbers are also compared with what
 * the C library's printf writes for the same locale; amounts are checked by reading back alone.
 * The helpers above the two public functions each do one direction, and both directions use the
 * same locale object.
 */
#include "locale_round_trips.hpp"

#include <halyx/locale/formatting.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/manipulators.hpp>

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <locale.h>
#include <sstream>

namespace hl = halyx::locale;
namespace as = halyx::locale::as;

namespace halyx_test {
namespace {

// The backend is selected on a local copy of the global manager, so the choice ends with the call.
std::locale generated(const std::string& backend, const std::string& name)
{
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select(backend);
    hl::generator gen(m);
    return gen(name);
}

// Formats one value with snprintf under the named locale. The format has to match Value, as the
// compiler cannot check it here: "%'ld" for long and "%'.2f" for double, where the apostrophe asks
// for grouping.
template<typename Value>
std::string c_library(const std::string& name, const char* format, Value v)
{
    const locale_t l = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
    // The text returned here equals no number, so a locale missing from the system is reported as
    // a mismatch.
    if (l == static_cast<locale_t>(0))
        return "(no locale)";
    // Switches the locale of the calling thread alone; other threads keep theirs.
    const locale_t old = uselocale(l);
    char buf[256];
    std::snprintf(buf, sizeof buf, format, v);
    // The old locale must be back before freelocale, since a locale still in use may not be freed.
    uselocale(old);
    freelocale(l);
    return buf;
}

// A negative precision leaves the stream's floating-point settings alone, as for integers.
template<typename Value>
std::string written(const std::locale& loc, Value v, int precision)
{
    std::ostringstream out;
    out.imbue(loc);
    out << as::number;
    if (precision >= 0)
        out << std::fixed << std::setprecision(precision);
    out << v;
    return out.str();
}

template<typename Value>
bool reads_back(const std::locale& loc, const std::string& text, Value expected)
{
    std::istringstream in(text);
    in.imbue(loc);
    Value v{};
    in >> as::number >> v;
    // Reaching the end of the text proves that the whole of it was taken as one number, and not
    // just the part before a separator. The comparison is exact, so the values must survive the
    // digits written.
    return !in.fail() && in.eof() && v == expected;
}

// Shows bytes outside printable ASCII as escapes, so that look-alike separators can be told apart
// in a message: a no-break space in UTF-8 becomes "\xC2\xA0".
std::string hex(const std::string& s)
{
    std::string out;
    char b[8];
    for (const char c : s) {
        // Where char is signed, 0xC2 would be negative and print as "\xFFFFFFC2", cut short by the
        // buffer.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            std::snprintf(b, sizeof b, "\\x%02X", u);
            out += b;
        }
    }
    return out;
}

template<typename CharType>
std::basic_string<CharType> money_text(const std::locale& loc, bool iso, long double amount)
{
    std::basic_ostringstream<CharType> out;
    out.imbue(loc);
    out << as::currency << (iso ? as::currency_iso : as::currency_national) << amount;
    return out.str();
}

template<typename CharType>
bool money_reads_back(const std::locale& loc, bool iso, const std::basic_string<CharType>& text, long double amount)
{
    // Text after the amount stays in the stream.
    std::basic_istringstream<CharType> in(text + std::basic_string<CharType>(1, CharType('|')));
    in.imbue(loc);
    long double v = 0;
    in >> as::currency >> (iso ? as::currency_iso : as::currency_national) >> v;
    // The bar must be the very next character: reading has to take the whole amount, with its
    // symbol and sign, and nothing beyond it.
    if (in.fail() || in.get() != CharType('|'))
        return false;
    // Amounts such as 0.07 have no exact binary form, so a small difference is allowed: relative
    // to the amount, but with 1e-9 as the least. For 1234.50 it is about 0.0000012.
    return std::fabs(v - amount) <= 1e-9L * std::fmax(1.0L, std::fabs(amount));
}

// For messages only: characters outside ASCII become question marks.
std::string narrow_of(const std::wstring& w)
{
    std::string s;
    for (const wchar_t c : w)
        s += c < 0x80 ? static_cast<char>(c) : '?';
    return s;
}

} // namespace

std::vector<std::string> number_problems(const std::string& backend, const std::string& locale)
{
    std::vector<std::string> problems;
    const std::locale loc = generated(backend, locale);
    // Values on both sides of the first group separator, a negative one, and the largest 64-bit
    // long.
    for (const long v : {0L, 999L, 1000L, 1234567L, -1234567L, 9223372036854775807L}) {
        const std::string ours = written(loc, v, -1);
        const std::string theirs = c_library(locale, "%'ld", v);
        // Reading back is tried only when the text matches printf, so one value gives at most one
        // problem.
        if (ours != theirs)
            problems.push_back("number " + std::to_string(v) + ": " + hex(ours) + " where printf writes " + hex(theirs));
        else if (!reads_back(loc, ours, v))
            problems.push_back("number " + hex(ours) + " does not read back as " + std::to_string(v));
    }
    // These have exact binary forms and need no more than the two digits written, so reads_back
    // may compare them exactly.
    for (const double v : {0.5, 1234.5, -1234567.25, 1e15}) {
        const std::string ours = written(loc, v, 2);
        const std::string theirs = c_library(locale, "%'.2f", v);
        if (ours != theirs)
            problems.push_back("number " + std::to_string(v) + ": " + hex(ours) + " where printf writes " + hex(theirs));
        else if (!reads_back(loc, ours, v))
            problems.push_back("number " + hex(ours) + " does not read back as " + std::to_string(v));
    }
    return problems;
}

std::vector<std::string> currency_problems(const std::string& backend, const std::string& locale)
{
    std::vector<std::string> problems;
    const std::locale loc = generated(backend, locale);
    for (const bool iso : {false, true}) {
        // The national and ISO forms can have different numbers of fraction digits, so each asks
        // its own moneypunct.
        const int digits = iso ? std::use_facet<std::moneypunct<char, true>>(loc).frac_digits()
                               : std::use_facet<std::moneypunct<char, false>>(loc).frac_digits();
        // Amounts in the smallest unit, so that each is exact at the locale's digits.
        for (const long long units : {0LL, 7LL, 123450LL, -123450LL, 123456789LL, -5LL, 100000000000LL}) {
            // Divided by ten once per fraction digit: 123450 units are 1234.50 with two digits and
            // stay 123450 with none.
            long double amount = static_cast<long double>(units);
            for (int i = 0; i < digits; ++i)
                amount /= 10;
            const std::string text = money_text<char>(loc, iso, amount);
            if (!money_reads_back<char>(loc, iso, text, amount))
                problems.push_back(std::string(iso ? "ISO " : "national ") + hex(text) +
                                   " does not read back as " + std::to_string(static_cast<double>(amount)));
            // Wide text is checked for the posix backend alone.
            if (backend != "posix")
                continue;
            const std::wstring wide = money_text<wchar_t>(loc, iso, amount);
            if (!money_reads_back<wchar_t>(loc, iso, wide, amount))
                problems.push_back(std::string(iso ? "wide ISO " : "wide national ") + narrow_of(wide) +
                                   " does not read back as " + std::to_string(static_cast<double>(amount)));
        }
    }
    return problems;
}

} // namespace halyx_test
