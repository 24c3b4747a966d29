#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_NUM_PARSE_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_NUM_PARSE_HPP

#include "backend_icu/date_words.hpp"
#include "backend_icu/formatters.hpp"
#include "backend_icu/icu_locale.hpp"

#include "formatting/formatting_facets.hpp"

#include <unicode/uniset.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <memory>
#include <mutex>
#include <string>

namespace halyx {
namespace locale {
namespace impl_icu {

/// The number reader over ICU for the library's number front end: numbers,
/// currency amounts, percentages and dates and times (in the stream's style
/// and zone) are read as this locale writes them. A number is taken off the
/// stream as far as its characters can belong to one; a date or time word
/// by word until the words make one whole value; spelled-out numbers and
/// ordinals through the locale's rules. Hexadecimal and octal are the base
/// reader's.
template<typename CharType>
class num_parse : public util::base_num_parse<CharType> {
public:
    using iter_type = typename util::base_num_parse<CharType>::iter_type;
    using base = util::base_num_parse<CharType>;

    num_parse(std::shared_ptr<const formatters> f, icu_locale data, std::size_t refs = 0);

protected:
    iter_type do_read_number(std::uint64_t display, iter_type in, iter_type end, std::ios_base& ios,
                             std::ios_base::iostate& err, bool real, util::parsed_number& result) const override;
    iter_type do_read_currency(bool intl, iter_type in, iter_type end, std::ios_base& ios,
                               std::ios_base::iostate& err, util::parsed_number& result) const override;

private:
    iter_type read_number(number_style style, iter_type in, iter_type end, std::ios_base::iostate& err,
                          util::parsed_number& result) const;
    iter_type read_rules(rule_style style, iter_type in, iter_type end, std::ios_base::iostate& err,
                         util::parsed_number& result) const;
    iter_type read_time(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                        util::parsed_number& result) const;
    /// The value of the text in classic spelling, false when it is not one whole value.
    bool parse_number(number_style style, const std::basic_string<CharType>& text, std::string& classic) const;
    bool parse_rules(rule_style style, const std::basic_string<CharType>& text, std::string& classic) const;
    /// `strict`: as ICU's non-lenient parse, every literal of the pattern there.
    bool parse_time(std::ios_base& ios, const std::basic_string<CharType>& text, std::string& classic,
                    bool strict) const;
    /// The words of a value in the stream's format, counted once per zone and pattern.
    std::shared_ptr<const date_words> words_of(std::ios_base& ios) const;
    /// The characters that may start the next word of a name whose first
    /// words end `text`; `rest_words`: how many words it may still have.
    icu::UnicodeSet continuations(const date_words& words, const std::basic_string<CharType>& text,
                                  std::size_t& rest_words) const;
    /// The characters a number of the style can hold as this facet's
    /// encoding shows it.
    const icu::UnicodeSet& number_chars(number_style style) const;
    /// The formatters whose text the encoding shows: the locale's, and for
    /// a narrow encoding that lacks its digits the ASCII-digit ones.
    std::array<const formatters*, 2> shown_by() const;

    /// The characters of the rules' texts as this facet's encoding shows
    /// them: of their words and digits, those that start a word, and the
    /// separators of the digits they write beyond their words.
    struct rule_chars {
        icu::UnicodeSet chars, starts, after_digits;
        bool non_ascii = false, starts_non_ascii = false, after_digits_non_ascii = false;
        bool several_words = false;
        bool blank_groups = false; ///< digits grouped by blanks (a code set without no-break spaces)
        std::size_t longest = 0; ///< UTF-16 units of the longest text written
    };
    const rule_chars& chars_of(rule_style style) const;
    /// Parsers of the rules without the invisible marks a narrow code set
    /// lacks (U+200B between Thai words), which the writer shows as
    /// nothing; null where it lacks none.
    formatter_pool<icu::RuleBasedNumberFormat>* rules_without_marks(const formatters& fs, rule_style style) const;

    std::shared_ptr<const formatters> formatters_;
    icu_locale data_;
    mutable std::array<std::once_flag, 4> chars_once_;
    mutable std::array<std::unique_ptr<icu::UnicodeSet>, 4> chars_;
    mutable std::array<std::once_flag, 2> rule_chars_once_;
    mutable std::array<rule_chars, 2> rule_chars_;
    mutable std::array<std::once_flag, 4> unmarked_once_;
    mutable std::array<std::unique_ptr<formatter_pool<icu::RuleBasedNumberFormat>>, 4> unmarked_;
};

extern template class num_parse<char>;
extern template class num_parse<wchar_t>;

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
