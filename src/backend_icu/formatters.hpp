#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_FORMATTERS_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_FORMATTERS_HPP

#include "backend_icu/formatter_pool.hpp"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>
#include <unicode/rbnf.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace halyx {
namespace locale {
namespace impl_icu {

enum class number_style { decimal, currency, currency_iso, percent };
enum class rule_style { spellout, ordinal };
enum class time_kind { date, time, date_time, pattern };

/// ICU's four styles; the library's "default" style is medium, as ICU's is.
enum class time_style { short_style, medium, long_style, full };

/// How a stream's flags change a number format: fixed or scientific
/// notation with `precision` fraction digits, the default notation with up
/// to `precision` significant digits, a sign on positive numbers.
struct number_variant {
    enum notation_type { plain, fixed, scientific, significant } notation = plain;
    int precision = 0;
    bool show_plus = false;
    bool operator<(const number_variant& o) const;
};

struct date_words;

/// A date format with what was last set on it, so that a stream writing
/// many values in one zone (or one pattern) sets it once.
struct date_slot {
    std::unique_ptr<icu::SimpleDateFormat> format;
    std::string zone_key;
    icu::UnicodeString pattern;
    /// The words a value takes on a stream, as ICU's text and as the
    /// nearest form of a narrow code set; empty until counted for this zone
    /// and pattern.
    std::array<std::shared_ptr<const date_words>, 2> words;
    /// For reading a narrow code set that lacks some of the month, weekday
    /// or era names: the format with their nearest forms (null when it
    /// holds them all); made on the first read that needs it, for this zone
    /// and pattern.
    std::unique_ptr<icu::SimpleDateFormat> nearest_names;
    bool nearest_names_made = false;
    /// Forgets what was derived from the zone and the pattern.
    void forget_derived()
    {
        words = {};
        nearest_names.reset();
        nearest_names_made = false;
    }
    date_slot* clone() const;
};

/// The ICU formatters of one generated locale, shared by its narrow and
/// wide, formatting and parsing facets. Each is made on first use (a locale
/// that never writes a date never loads date data) and then kept; all
/// operations are safe from any number of threads.
class formatters {
public:
    explicit formatters(const icu::Locale& locale);
    formatters(const formatters&) = delete;
    formatters& operator=(const formatters&) = delete;

    const icu::Locale& locale() const { return locale_; }

    /// The formatters of the same locale writing ASCII digits (this one
    /// when the locale's digits are ASCII): what a code set that lacks the
    /// locale's digits shows.
    const formatters& ascii_digits() const;

    /// ICU's number formatter for the style, as NumberFormat::createInstance
    /// configures it. Immutable and thread-safe.
    const icu::number::LocalizedNumberFormatter& number(number_style style) const;
    /// The same changed by a stream's flags; kept for reuse.
    std::shared_ptr<const icu::number::LocalizedNumberFormatter> number(number_style style,
                                                                        const number_variant& v) const;

    formatter_pool<icu::RuleBasedNumberFormat>& rules(rule_style style) const;
    /// The same rules parsing leniently (case, hyphens and blanks as typed),
    /// kept apart because ICU drops its lenient collator when leniency ends.
    formatter_pool<icu::RuleBasedNumberFormat>& rule_parser(rule_style style) const;
    formatter_pool<date_slot>& dates(time_kind kind, time_style date, time_style time) const;
    /// Parsers for the number styles (ICU's parse is not documented thread-safe).
    formatter_pool<icu::NumberFormat>& parser(number_style style) const;

    /// The characters a number of the style can hold in this locale (its
    /// digits, signs, separators and currency text): how far a reader takes
    /// a number off a stream.
    const icu::UnicodeSet& number_chars(number_style style) const;

    /// The locale's ICU patterns for a date, a time and both in the medium
    /// style: what %x, %X and %c of a strftime pattern stand for.
    struct medium_patterns {
        icu::UnicodeString date, time, date_time;
    };
    const medium_patterns& patterns() const;

private:
    /// Made by the first caller; safe to reach from any thread.
    template<typename T>
    struct lazy {
        std::once_flag once;
        std::unique_ptr<T> value;
        template<typename Make>
        T& get(Make make)
        {
            std::call_once(once, [&] { value = make(); });
            return *value;
        }
    };

    std::unique_ptr<formatter_pool<icu::RuleBasedNumberFormat>> rule_pool(rule_style style, bool lenient) const;

    icu::Locale locale_;
    mutable std::array<lazy<icu::number::LocalizedNumberFormatter>, 4> numbers_;
    mutable std::array<lazy<icu::UnicodeSet>, 4> number_chars_;
    mutable std::mutex variants_lock_;
    mutable std::map<std::pair<int, number_variant>, std::shared_ptr<const icu::number::LocalizedNumberFormatter>>
        variants_;
    mutable std::array<lazy<formatter_pool<icu::RuleBasedNumberFormat>>, 2> rules_;
    mutable std::array<lazy<formatter_pool<icu::RuleBasedNumberFormat>>, 2> rule_parsers_;
    // date: 4 styles, time: 4, date_time: 4 x 4, pattern: 1
    mutable std::array<lazy<formatter_pool<date_slot>>, 25> dates_;
    mutable std::array<lazy<formatter_pool<icu::NumberFormat>>, 4> parsers_;
    mutable lazy<medium_patterns> patterns_;
    mutable std::once_flag ascii_once_;
    mutable std::unique_ptr<formatters> ascii_; // empty when the digits are ASCII
};

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
