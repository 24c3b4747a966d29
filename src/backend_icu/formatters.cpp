#include "backend_icu/formatters.hpp"

#include "backend_icu/icu_error.hpp"

#include <unicode/datefmt.h>
#include <unicode/decimfmt.h>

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
    std::unique_ptr<icu::DateFormat> owned(f);
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(f);
    if (simple == nullptr)
        throw_icu_error(U_UNSUPPORTED_ERROR, "icu date format");
    owned.release();
    return std::unique_ptr<icu::SimpleDateFormat>(simple);
}

std::unique_ptr<icu::SimpleDateFormat> create_date_format(const icu::Locale& locale, time_kind kind, time_style date,
                                                          time_style time)
{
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

} // namespace

bool number_variant::operator<(const number_variant& o) const
{
    return std::tie(notation, precision, show_plus) < std::tie(o.notation, o.precision, o.show_plus);
}

date_slot* date_slot::clone() const
{
    std::unique_ptr<date_slot> copy(new date_slot);
    copy->format.reset(format->clone());
    if (!copy->format)
        throw std::bad_alloc();
    copy->zone_key = zone_key;
    copy->pattern = pattern;
    return copy.release();
}

formatters::formatters(const icu::Locale& locale) : locale_(locale)
{
    for (int s = 0; s < 2; ++s) {
        const icu::URBNFRuleSetTag tag = s == 0 ? icu::URBNF_SPELLOUT : icu::URBNF_ORDINAL;
        rules_[s].reset(new formatter_pool<icu::RuleBasedNumberFormat>([this, tag] {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::RuleBasedNumberFormat> f(new icu::RuleBasedNumberFormat(tag, locale_, status));
            check_icu(status, "icu rule-based number format");
            return f;
        }));
    }
    for (std::size_t i = 0; i < dates_.size(); ++i) {
        time_kind kind = time_kind::pattern;
        time_style date = time_style::medium;
        time_style time = time_style::medium;
        if (i < 4) {
            kind = time_kind::date;
            date = static_cast<time_style>(i);
        } else if (i < 8) {
            kind = time_kind::time;
            time = static_cast<time_style>(i - 4);
        } else if (i < 24) {
            kind = time_kind::date_time;
            date = static_cast<time_style>((i - 8) / 4);
            time = static_cast<time_style>((i - 8) % 4);
        }
        dates_[i].reset(new formatter_pool<date_slot>([this, kind, date, time] {
            std::unique_ptr<date_slot> slot(new date_slot);
            slot->format = create_date_format(locale_, kind, date, time);
            return slot;
        }));
    }
    for (int s = 0; s < 4; ++s) {
        const auto style = static_cast<number_style>(s);
        parsers_[s].reset(
            new formatter_pool<icu::NumberFormat>([this, style] { return create_number_format(locale_, style); }));
    }
}

const num::LocalizedNumberFormatter& formatters::number(number_style style) const
{
    lazy_number& slot = numbers_[static_cast<int>(style)];
    std::call_once(slot.once, [&] {
        const std::unique_ptr<icu::NumberFormat> f = create_number_format(locale_, style);
        const auto* decimal = dynamic_cast<const icu::DecimalFormat*>(f.get());
        if (decimal == nullptr)
            throw_icu_error(U_UNSUPPORTED_ERROR, "icu number format");
        UErrorCode status = U_ZERO_ERROR;
        const num::LocalizedNumberFormatter* lnf = decimal->toNumberFormatter(status);
        check_icu(status, "icu number formatter");
        slot.formatter.reset(new num::LocalizedNumberFormatter(*lnf));
    });
    return *slot.formatter;
}

std::shared_ptr<const num::LocalizedNumberFormatter> formatters::number(number_style style,
                                                                       const number_variant& v) const
{
    const auto key = std::make_pair(static_cast<int>(style), v);
    {
        const std::lock_guard<std::mutex> guard(variants_lock_);
        const auto it = variants_.find(key);
        if (it != variants_.end())
            return it->second;
    }
    num::LocalizedNumberFormatter f = number(style);
    if (v.notation != number_variant::plain)
        f = std::move(f).precision(num::Precision::fixedFraction(v.precision));
    if (v.notation == number_variant::scientific)
        f = std::move(f).notation(num::Notation::scientific());
    if (v.show_plus)
        f = std::move(f).sign(UNUM_SIGN_ALWAYS);
    auto made = std::make_shared<const num::LocalizedNumberFormatter>(std::move(f));
    const std::lock_guard<std::mutex> guard(variants_lock_);
    if (variants_.size() < max_kept_variants)
        variants_.emplace(key, made);
    return made;
}

const icu::UnicodeSet& formatters::number_chars(number_style style) const
{
    lazy_chars& slot = number_chars_[static_cast<int>(style)];
    std::call_once(slot.once, [&] {
        const num::LocalizedNumberFormatter& f = number(style);
        icu::UnicodeSet chars(u'0', u'9');
        chars.add(u'+').add(u'-');
        if (style == number_style::decimal)
            chars.add(u'E');
        for (const double sample : {-1234567.891, 1234567.891, 0.0}) {
            UErrorCode status = U_ZERO_ERROR;
            chars.addAll(f.formatDouble(sample, status).toString(status));
            check_icu(status, "icu number format");
        }
        slot.chars = chars;
        slot.chars.freeze();
    });
    return slot.chars;
}

formatter_pool<icu::RuleBasedNumberFormat>& formatters::rules(rule_style style) const
{
    return *rules_[style == rule_style::spellout ? 0 : 1];
}

formatter_pool<date_slot>& formatters::dates(time_kind kind, time_style date, time_style time) const
{
    const auto d = static_cast<std::size_t>(date);
    const auto t = static_cast<std::size_t>(time);
    switch (kind) {
    case time_kind::date: return *dates_[d];
    case time_kind::time: return *dates_[4 + t];
    case time_kind::date_time: return *dates_[8 + 4 * d + t];
    case time_kind::pattern: break;
    }
    return *dates_[24];
}

formatter_pool<icu::NumberFormat>& formatters::parser(number_style style) const
{
    return *parsers_[static_cast<int>(style)];
}

const formatters::medium_patterns& formatters::patterns() const
{
    std::call_once(patterns_once_, [this] {
        const std::unique_ptr<icu::SimpleDateFormat> d =
            create_date_format(locale_, time_kind::date, time_style::medium, time_style::medium);
        const std::unique_ptr<icu::SimpleDateFormat> t =
            create_date_format(locale_, time_kind::time, time_style::medium, time_style::medium);
        const std::unique_ptr<icu::SimpleDateFormat> dt =
            create_date_format(locale_, time_kind::date_time, time_style::medium, time_style::medium);
        d->toPattern(patterns_.date);
        t->toPattern(patterns_.time);
        dt->toPattern(patterns_.date_time);
    });
    return patterns_;
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
