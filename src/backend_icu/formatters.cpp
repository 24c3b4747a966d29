/*
 * Builds and keeps the ICU formatters of one locale, each when a caller first asks for it. Number
 * formatters and character sets are immutable once made and shared directly between threads; date
 * formats, rule-based formats and number parsers are lent out through pools instead. Variants for
 * stream flags start as copies of the style's base formatter and live in a map under a mutex. The
 * other members sit behind once-flags, so a maker that throws leaves its slot empty and the next
 * call tries again.
 */
#include "backend_icu/formatters.hpp"

#include "backend_icu/icu_error.hpp"

#include <unicode/datefmt.h>
#include <unicode/decimfmt.h>
#include <unicode/numsys.h>

#include <limits>
#include <new>
#include <tuple>

namespace halyx {
namespace locale {
namespace impl_icu {
namespace {

namespace num = icu::number;

/// Variants beyond this many are made for one value and dropped, so that a
/// program cycling through precisions cannot grow a facet without bound.
constexpr std::size_t max_kept_variants = 256;

UNumberFormatStyle icu_style(number_style s)
{
    // There is no default label, so a compiler can warn about a new enumerator left out here;
    // decimal leaves the switch for the return below.
    switch (s) {
    case number_style::currency: return UNUM_CURRENCY;
    case number_style::currency_iso: return UNUM_CURRENCY_ISO;
    case number_style::percent: return UNUM_PERCENT;
    case number_style::decimal: break;
    }
    return UNUM_DECIMAL;
}

icu::DateFormat::EStyle icu_style(time_style s)
{
    switch (s) {
    case time_style::short_style: return icu::DateFormat::kShort;
    case time_style::long_style: return icu::DateFormat::kLong;
    case time_style::full: return icu::DateFormat::kFull;
    case time_style::medium: break;
    }
    return icu::DateFormat::kMedium;
}

std::unique_ptr<icu::NumberFormat> create_number_format(const icu::Locale& locale, number_style style)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> f(icu::NumberFormat::createInstance(locale, icu_style(style), status));
    check_icu(status, "icu number format");
    if (!f)
        throw std::bad_alloc();
    return f;
}

std::unique_ptr<icu::SimpleDateFormat> as_simple(icu::DateFormat* f)
{
    // Ownership is taken before the cast, so a format of another class is freed when the throw
    // below unwinds. A null `f` also fails the cast and ends in the same error.
    std::unique_ptr<icu::DateFormat> owned(f);
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(f);
    if (simple == nullptr)
        throw_icu_error(U_UNSUPPORTED_ERROR, "icu date format");
    // Both pointers name the same object, so `owned` must let go before the new pointer takes
    // over, or it would be deleted twice.
    owned.release();
    return std::unique_ptr<icu::SimpleDateFormat>(simple);
}

std::unique_ptr<icu::SimpleDateFormat> create_date_format(const icu::Locale& locale, time_kind kind, time_style date,
                                                          time_style time)
{
    // A date ignores `time`, a time ignores `date`, and a pattern ignores both, so callers may
    // pass any style for the part that doesn't apply.
    switch (kind) {
    case time_kind::date: return as_simple(icu::DateFormat::createDateInstance(icu_style(date), locale));
    case time_kind::time: return as_simple(icu::DateFormat::createTimeInstance(icu_style(time), locale));
    case time_kind::date_time:
        return as_simple(icu::DateFormat::createDateTimeInstance(icu_style(date), icu_style(time), locale));
    case time_kind::pattern: break;
    }
    // Pattern formats get their pattern per use; they start from the
    // locale's own format so that they carry its calendar and symbols.
    return as_simple(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, locale));
}

/// ICU compiles a number formatter on its third use and publishes the result
/// through atomics of its own; done here, before the formatter is shared,
/// every thread finds it compiled (and thread sanitizers see why it is safe).
void compile(const num::LocalizedNumberFormatter& f)
{
    // Four rounds go one past the third use that triggers compilation. The status starts fresh
    // each round because ICU calls return early on a status that already holds a failure.
    for (int i = 0; i < 4; ++i) {
        UErrorCode status = U_ZERO_ERROR;
        f.formatDouble(1234.5, status);
        check_icu(status, "icu number format");
    }
}

} // namespace

bool number_variant::operator<(const number_variant& o) const
{
    // Precision counts even for the plain notation, which doesn't apply it, so plain variants that
    // differ only in precision are separate map keys.
    return std::tie(notation, precision, show_plus) < std::tie(o.notation, o.precision, o.show_plus);
}

date_slot* date_slot::clone() const
{
    // The unique_ptr frees the half-filled copy if a later step throws. `nearest_names` isn't
    // copied: the new slot starts with it null and its flag false, so it is made again on first
    // need. The word counts are shared, not recounted.
    std::unique_ptr<date_slot> copy(new date_slot);
    copy->format.reset(format->clone());
    if (!copy->format)
        throw std::bad_alloc();
    copy->zone_key = zone_key;
    copy->pattern = pattern;
    copy->words = words;
    return copy.release();
}

formatters::formatters(const icu::Locale& locale) : locale_(locale)
{
}

const formatters& formatters::ascii_digits() const
{
    std::call_once(ascii_once_, [this] {
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::NumberingSystem> ns(icu::NumberingSystem::createInstance(locale_, status));
        check_icu(status, "icu numbering system");
        // The digits are compared last because the description of an algorithmic system names
        // rules rather than listing ten digits. A locale with Arabic-Indic digits passes the first
        // two tests, differs in the third and gets a second `formatters`.
        if (ns->isAlgorithmic() || ns->getRadix() != 10 || icu::UnicodeString(ns->getDescription()) != u"0123456789") {
            icu::Locale latn(locale_);
            status = U_ZERO_ERROR;
            // Only the numbers keyword changes, so the copy keeps the locale's language, region
            // and other keywords.
            latn.setKeywordValue("numbers", "latn", status);
            check_icu(status, "icu numbering system");
            ascii_.reset(new formatters(latn));
        }
    });
    return ascii_ ? *ascii_ : *this;
}

const num::LocalizedNumberFormatter& formatters::number(number_style style) const
{
    return numbers_[static_cast<int>(style)].get([&] {
        const std::unique_ptr<icu::NumberFormat> f = create_number_format(locale_, style);
        const auto* decimal = dynamic_cast<const icu::DecimalFormat*>(f.get());
        if (decimal == nullptr)
            throw_icu_error(U_UNSUPPORTED_ERROR, "icu number format");
        UErrorCode status = U_ZERO_ERROR;
        const num::LocalizedNumberFormatter* lnf = decimal->toNumberFormatter(status);
        check_icu(status, "icu number formatter");
        // The pointer from `toNumberFormatter` belongs to the DecimalFormat, which is destroyed
        // when this lambda ends, so the formatter has to be copied out.
        std::unique_ptr<num::LocalizedNumberFormatter> copy(new num::LocalizedNumberFormatter(*lnf));
        compile(*copy);
        return copy;
    });
}

std::shared_ptr<const num::LocalizedNumberFormatter> formatters::number(number_style style,
                                                                       const number_variant& v) const
{
    const auto key = std::make_pair(static_cast<int>(style), v);
    {
        // The lock covers only the lookup, so building and compiling a variant doesn't hold up
        // other threads. Two threads may therefore build the same variant at once.
        const std::lock_guard<std::mutex> guard(variants_lock_);
        const auto it = variants_.find(key);
        if (it != variants_.end())
            return it->second;
    }
    // This is a copy; the settings below never touch the shared base formatter.
    num::LocalizedNumberFormatter f = number(style);
    // In an English locale, 1234.5 in the decimal style becomes 1,230 with 3 significant digits,
    // 1234.50 with 2 fixed digits apart from grouping, and 1.23E3 when scientific with 2. Plain
    // keeps the precision of the style.
    if (v.notation == number_variant::significant)
        f = std::move(f).precision(num::Precision::maxSignificantDigits(v.precision));
    else if (v.notation != number_variant::plain)
        f = std::move(f).precision(num::Precision::fixedFraction(v.precision));
    if (v.notation == number_variant::scientific)
        f = std::move(f).notation(num::Notation::scientific());
    if (v.show_plus)
        f = std::move(f).sign(UNUM_SIGN_ALWAYS);
    auto made = std::make_shared<const num::LocalizedNumberFormatter>(std::move(f));
    compile(*made);
    const std::lock_guard<std::mutex> guard(variants_lock_);
    // When another thread stored the same key first, `emplace` keeps that entry and this caller
    // uses its own equal formatter. A full map evicts nothing; the shared_ptr keeps an unstored
    // variant alive for as long as the caller holds it.
    if (variants_.size() < max_kept_variants)
        variants_.emplace(key, made);
    return made;
}

const icu::UnicodeSet& formatters::number_chars(number_style style) const
{
    return number_chars_[static_cast<int>(style)].get([&] {
        const num::LocalizedNumberFormatter& f = number(style);
        // ASCII digits and signs are accepted even where the locale writes others.
        std::unique_ptr<icu::UnicodeSet> chars(new icu::UnicodeSet(u'0', u'9'));
        chars->add(u'+').add(u'-');
        // The samples below use the plain formatter and show no exponent, so the letter of
        // scientific output is added by hand.
        if (style == number_style::decimal)
            chars->add(u'E');
        // Every digit shows in 9876543210, whatever the fraction digits.
        // Infinity and NaN as the locale writes them read back too.
        const double inf = std::numeric_limits<double>::infinity();
        // The negative sample brings in the locale's minus sign, and the seven-digit ones its
        // grouping and decimal separators where the style shows them.
        for (const double sample : {-1234567.891, 1234567.891, 0.0, 9876543210.0, inf, -inf}) {
            UErrorCode status = U_ZERO_ERROR;
            chars->addAll(f.formatDouble(sample, status).toString(status));
            check_icu(status, "icu number format");
        }
        // A NaN of several words ("ليس رقم") would make a reader run on
        // over the blanks between numbers; its blanks stay out.
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeSet nan;
        nan.addAll(f.formatDouble(std::numeric_limits<double>::quiet_NaN(), status).toString(status));
        check_icu(status, "icu number format");
        // A blank stays if the samples already use one, say as a separator. Only U+0020 is dropped
        // here; a no-break space in the name remains.
        if (!chars->contains(u' '))
            nan.remove(u' ');
        chars->addAll(nan.remove(u'\t').remove(u'\n'));
        // Freezing makes the set immutable, which lets threads read it through the returned
        // reference without a lock.
        chars->freeze();
        return chars;
    });
}

formatter_pool<icu::RuleBasedNumberFormat>& formatters::rules(rule_style style) const
{
    return rules_[style == rule_style::spellout ? 0 : 1].get([&] { return rule_pool(style, false); });
}

formatter_pool<icu::RuleBasedNumberFormat>& formatters::rule_parser(rule_style style) const
{
    return rule_parsers_[style == rule_style::spellout ? 0 : 1].get([&] { return rule_pool(style, true); });
}

std::unique_ptr<formatter_pool<icu::RuleBasedNumberFormat>> formatters::rule_pool(rule_style style,
                                                                                  bool lenient) const
{
    const icu::URBNFRuleSetTag tag = style == rule_style::spellout ? icu::URBNF_SPELLOUT : icu::URBNF_ORDINAL;
    using pool = formatter_pool<icu::RuleBasedNumberFormat>;
    // The maker runs later, on the pool's first borrow, and captures `this` for the locale. That
    // holds because the pool is a member and `formatters` can't be copied or moved.
    return std::unique_ptr<pool>(new pool([this, tag, lenient] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RuleBasedNumberFormat> f(new icu::RuleBasedNumberFormat(tag, locale_, status));
        check_icu(status, "icu rule-based number format");
        f->setLenient(lenient);
        return f;
    }));
}

formatter_pool<date_slot>& formatters::dates(time_kind kind, time_style date, time_style time) const
{
    const auto d = static_cast<std::size_t>(date);
    const auto t = static_cast<std::size_t>(time);
    // Dates take slots 0 to 3, times 4 to 7, pairs 8 to 23 and patterns 24. A full date (3) with a
    // medium time (1) gets 8 + 4 * 3 + 1 = 21. Reordering `time_style` or adding to it breaks this
    // layout and the array size.
    std::size_t i = 24;
    switch (kind) {
    case time_kind::date: i = d; break;
    case time_kind::time: i = 4 + t; break;
    case time_kind::date_time: i = 8 + 4 * d + t; break;
    case time_kind::pattern: break;
    }
    return dates_[i].get([&] {
        using pool = formatter_pool<date_slot>;
        // The styles are captured by value since the maker outlives this call. The zone key and
        // pattern start empty, so a borrower can tell that nothing has been set yet.
        return std::unique_ptr<pool>(new pool([this, kind, date, time] {
            std::unique_ptr<date_slot> slot(new date_slot);
            slot->format = create_date_format(locale_, kind, date, time);
            return slot;
        }));
    });
}

formatter_pool<icu::NumberFormat>& formatters::parser(number_style style) const
{
    return parsers_[static_cast<int>(style)].get([&] {
        using pool = formatter_pool<icu::NumberFormat>;
        return std::unique_ptr<pool>(new pool([this, style] { return create_number_format(locale_, style); }));
    });
}

const formatters::medium_patterns& formatters::patterns() const
{
    return patterns_.get([this] {
        std::unique_ptr<medium_patterns> p(new medium_patterns);
        // The formats are temporaries, needed only until their pattern text has been copied into
        // `p`.
        create_date_format(locale_, time_kind::date, time_style::medium, time_style::medium)->toPattern(p->date);
        create_date_format(locale_, time_kind::time, time_style::medium, time_style::medium)->toPattern(p->time);
        create_date_format(locale_, time_kind::date_time, time_style::medium, time_style::medium)
            ->toPattern(p->date_time);
        return p;
    });
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
