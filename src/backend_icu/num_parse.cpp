#include "backend_icu/num_parse.hpp"

#include "backend_icu/code_set_form.hpp"
#include "backend_icu/date_words.hpp"
#include "backend_icu/icu_error.hpp"
#include "backend_icu/stream_date_format.hpp"
#include "formatting/stream_info.hpp"

#include <halyx/locale/encoding_errors.hpp>
#include <halyx/locale/formatting.hpp>

#include <unicode/fmtable.h>
#include <unicode/parsepos.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <type_traits>

namespace halyx {
namespace locale {
namespace impl_icu {
namespace {

template<typename CharType>
char32_t code_of(CharType c)
{
    return static_cast<char32_t>(static_cast<std::make_unsigned_t<CharType>>(c));
}

/// Whether a number of the set can go on with `c`. Narrow text is decided
/// per byte: an ASCII byte by the set, any other byte by whether the set has
/// characters beyond ASCII at all (the bytes of one character stay together).
template<typename CharType>
bool continues_number(const icu::UnicodeSet& chars, bool has_non_ascii, CharType c)
{
    const char32_t code = code_of(c);
    if (sizeof(CharType) == 1 && code >= 0x80)
        return has_non_ascii;
    return code <= 0x10FFFF && chars.contains(static_cast<UChar32>(code));
}

bool has_non_ascii(const icu::UnicodeSet& chars)
{
    return !chars.containsNone(0x80, 0x10FFFF);
}

/// `text` in Unicode; false when it is not valid in the locale's encoding.
template<typename CharType>
bool to_unicode(const icu_codec& codec, const std::basic_string<CharType>& text, icu::UnicodeString& out)
{
    try {
        out = codec.to_unicode(text.data(), text.data() + text.size(), conv::stop_on_invalid);
        return true;
    } catch (const conv::conversion_error&) {
        return false;
    }
}

/// An integer in classic spelling, all 64 bits kept.
std::string integer_text(std::int64_t v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    return buf;
}

/// A double in classic spelling that reads back as the same double.
std::string real_text(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

/// Parses the whole of `u` with `parse` (which answers whether it read all
/// and where it stopped). A narrow code set may have shown ICU's narrow
/// no-break space or no-break space as the nearest space it holds (and
/// apostrophes as '), which ICU then does not match: the space where the
/// parse stops is tried as each of those in turn (unless `at_each_stop` is
/// false, for parses too slow to repeat).
template<typename Parse>
bool parse_unfolding(const icu_codec& codec, icu::UnicodeString u, Parse parse, bool at_each_stop = true)
{
    const UChar nbsp = 0xA0;
    const UChar narrow_nbsp = 0x202F;
    if (!codec.is_utf8() && codec.holds(nbsp) && !codec.holds(narrow_nbsp) && u.indexOf(nbsp) >= 0) {
        // Most often every one of them stood for ICU's narrow one.
        icu::UnicodeString narrow(u);
        narrow.findAndReplace(icu::UnicodeString(nbsp), icu::UnicodeString(narrow_nbsp));
        int32_t stop = 0;
        if (parse(narrow, stop))
            return true;
    }
    // Zone names ("d’Europe") and words ("дев\u02BCяносто") hold ICU's
    // apostrophes, shown as '.
    for (const UChar apostrophe : {u'\u2019', u'\u02BC'}) {
        if (codec.is_utf8() || codec.holds(apostrophe) || u.indexOf(u'\'') < 0)
            continue;
        icu::UnicodeString curly(u);
        curly.findAndReplace(icu::UnicodeString(u'\''), icu::UnicodeString(apostrophe));
        int32_t stop = 0;
        if (parse(curly, stop))
            return true;
    }
    for (int32_t tries = 0; tries <= 2 * u.length(); ++tries) {
        int32_t stop = 0;
        if (parse(u, stop))
            return true;
        if (codec.is_utf8() || !at_each_stop || stop < 0 || stop >= u.length())
            return false;
        const UChar c = u.charAt(stop);
        if (c == u' ' && !codec.holds(nbsp))
            u.setCharAt(stop, nbsp);
        else if ((c == u' ' || c == nbsp) && !codec.holds(narrow_nbsp))
            u.setCharAt(stop, narrow_nbsp);
        else
            return false;
    }
    return false;
}

/// ICU's parsed value in classic spelling.
bool classic_of(icu::Formattable& result, std::string& classic)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Formattable::Type type = result.getType();
    if (type == icu::Formattable::kDouble && !std::isfinite(result.getDouble())) {
        const double d = result.getDouble();
        classic = std::isnan(d) ? "nan" : d > 0 ? "inf" : "-inf";
        return true;
    }
    // Whole numbers keep all 64 bits, and other amounts ICU's decimal digits:
    // a double would round both.
    if (type == icu::Formattable::kLong || type == icu::Formattable::kInt64) {
        classic = integer_text(result.getInt64(status));
        return U_SUCCESS(status);
    }
    const icu::StringPiece digits = result.getDecimalNumber(status);
    if (U_SUCCESS(status) && digits.size() > 0 && (digits.data()[0] == '-' || (digits.data()[0] >= '0' && digits.data()[0] <= '9'))) {
        classic.assign(digits.data(), static_cast<std::size_t>(digits.size()));
        return true;
    }
    status = U_ZERO_ERROR;
    classic = real_text(result.getDouble(status));
    return U_SUCCESS(status);
}

/// The value of the whole of `u` in classic spelling as `fs` reads the style.
bool parse_with(const icu_codec& codec, const formatters& fs, number_style style, const icu::UnicodeString& text,
                std::string& classic)
{
    auto parser = fs.parser(style).borrow();
    icu::Formattable result;
    const auto parse = [&](const icu::UnicodeString& u, int32_t& stop) {
        icu::ParsePosition pos(0);
        parser->parse(u, result, pos);
        stop = pos.getErrorIndex() >= 0 ? pos.getErrorIndex() : pos.getIndex();
        return pos.getErrorIndex() < 0 && pos.getIndex() == u.length();
    };
    if (parse_unfolding(codec, text, parse))
        return classic_of(result, classic);
    if (codec.is_utf8())
        return false;
    // A code set without the bidi marks of ICU's affixes shows them as
    // nothing, and ICU's parse needs them back where its symbol has one
    // ("ج.م.\u200F"): the affixes of ICU's own text around the digits are
    // put back when the text has them as shown.
    for (const double sample : {-1234.0, 1234.0}) {
        icu::UnicodeString written;
        parser->format(sample, written);
        int32_t first = 0;
        int32_t last = written.length();
        while (first < last && !u_isdigit(written.char32At(first)))
            first = written.moveIndex32(first, 1);
        while (last > first && !u_isdigit(written.char32At(written.moveIndex32(last, -1))))
            last = written.moveIndex32(last, -1);
        const icu::UnicodeString prefix(written, 0, first);
        const icu::UnicodeString suffix(written, last);
        const icu::UnicodeString shown_prefix = nearest_form(codec, prefix);
        const icu::UnicodeString shown_suffix = nearest_form(codec, suffix);
        if ((shown_prefix == prefix && shown_suffix == suffix) || text.length() < shown_prefix.length() + shown_suffix.length()
            || !text.startsWith(shown_prefix) || !text.endsWith(shown_suffix))
            continue;
        icu::UnicodeString marked(prefix);
        marked.append(text, shown_prefix.length(), text.length() - shown_prefix.length() - shown_suffix.length());
        marked.append(suffix);
        if (parse_unfolding(codec, marked, parse))
            return classic_of(result, classic);
    }
    return false;
}

/// A value and its text as the writer shows it in the encoding.
icu::UnicodeString shown_text(const icu_codec& codec, bool narrow, icu::NumberFormat& f, const icu::Formattable& v)
{
    icu::UnicodeString text;
    icu::FieldPosition pos;
    UErrorCode status = U_ZERO_ERROR;
    f.format(v, text, pos, status);
    if (U_FAILURE(status))
        return icu::UnicodeString();
    return narrow && !codec.is_utf8() ? nearest_form(codec, text) : text;
}

bool has_digit(const icu::UnicodeString& u)
{
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1))
        if (u_isdigit(u.char32At(i)))
            return true;
    return false;
}

/// A date pattern without the invisible marks outside its quotes that the
/// code set cannot hold.
icu::UnicodeString without_unheld_marks(const icu_codec& codec, const icu::UnicodeString& pattern)
{
    icu::UnicodeString out;
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length(); i = pattern.moveIndex32(i, 1)) {
        const UChar32 c = pattern.char32At(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || u_charType(c) != U_FORMAT_CHAR || codec.holds(c))
            out.append(c);
    }
    return out;
}

/// Blanks a spelled-out number may have between its words; a line ends it.
bool is_word_gap(char32_t c)
{
    return c == ' ' || c == '\t';
}

} // namespace

template<typename CharType>
num_parse<CharType>::num_parse(std::shared_ptr<const formatters> f, icu_locale data,
                               std::size_t refs)
    : base(refs), formatters_(std::move(f)), data_(std::move(data))
{
}

template<typename CharType>
auto num_parse<CharType>::do_read_number(std::uint64_t display, iter_type in, iter_type end, std::ios_base& ios,
                                         std::ios_base::iostate& err, bool real,
                                         util::parsed_number& result) const -> iter_type
{
    switch (display) {
    case display_number: return read_number(number_style::decimal, in, end, err, result);
    case display_percent: return read_number(number_style::percent, in, end, err, result);
    case display_spellout: return read_rules(rule_style::spellout, in, end, err, result);
    case display_ordinal: return read_rules(rule_style::ordinal, in, end, err, result);
    case display_date:
    case display_time:
    case display_date_time:
    case display_pattern: return read_time(in, end, ios, err, result);
    default: return base::do_read_number(display, in, end, ios, err, real, result);
    }
}

template<typename CharType>
auto num_parse<CharType>::do_read_currency(bool intl, iter_type in, iter_type end, std::ios_base&,
                                           std::ios_base::iostate& err, util::parsed_number& result) const
    -> iter_type
{
    return read_number(intl ? number_style::currency_iso : number_style::currency, in, end, err, result);
}

template<typename CharType>
auto num_parse<CharType>::read_number(number_style style, iter_type in, iter_type end, std::ios_base::iostate& err,
                                      util::parsed_number& result) const -> iter_type
{
    const icu::UnicodeSet& chars = number_chars(style);
    const bool wide_chars = has_non_ascii(chars);
    std::basic_string<CharType> text;
    for (; in != end && continues_number(chars, wide_chars, *in); ++in)
        text += *in;
    if (in == end)
        err |= std::ios_base::eofbit;
    result.status = parse_number(style, text, result.classic) ? util::parsed_number::ok : util::parsed_number::invalid;
    return in;
}

template<typename CharType>
auto num_parse<CharType>::read_rules(rule_style style, iter_type in, iter_type end, std::ios_base::iostate& err,
                                     util::parsed_number& result) const -> iter_type
{
    // The characters of the rules' words (hyphens and soft hyphens
    // included), and the blanks within one line between words when the
    // rules write several. Whether a word after a blank still belongs to the
    // number is decided on its first character, without unreading: the
    // blanks before a word that cannot start one are taken, the word stays;
    // a word that starts like one of the rules' words is taken, and if it is
    // none the read fails. A read stops at twice the longest text the rules
    // write (its characters in four bytes each where narrow).
    const rule_chars& rc = chars_of(style);
    const std::size_t most = 2 * rc.longest * (sizeof(CharType) == 1 ? 4 : 1);
    std::size_t taken = 0;
    std::basic_string<CharType> text;
    bool after_digit = false; // digit separators only there, or "forty-two, three" were one number
    bool has_digits = false;  // then a word of digits after a blank is the next number's ("thứ 7 42"),
                              // unless it goes on a group of digits a code set shows with blanks
    for (; in != end; ++taken) {
        if (taken >= most) {
            text.clear();
            break;
        }
        const CharType c = *in;
        if (is_word_gap(code_of(c))) {
            if (!rc.several_words || text.empty())
                break;
            std::basic_string<CharType> gap;
            for (; in != end && is_word_gap(code_of(*in)); ++in)
                gap += *in;
            if (in == end || !continues_number(rc.starts, rc.starts_non_ascii, *in)
                || (has_digits && !(rc.blank_groups && after_digit) && code_of(*in) < 0x80
                    && u_isdigit(static_cast<UChar32>(code_of(*in)))))
                break;
            text += gap;
            continue;
        }
        if (!continues_number(rc.chars, rc.non_ascii, c)
            && !(after_digit && continues_number(rc.after_digits, rc.after_digits_non_ascii, c)))
            break;
        const char32_t code = code_of(c);
        after_digit = (sizeof(CharType) > 1 || code < 0x80) && code <= 0x10FFFF && u_isdigit(static_cast<UChar32>(code));
        has_digits = has_digits || after_digit;
        text += c;
        ++in;
        if constexpr (std::is_same<CharType, char>::value) {
            // The bytes after a lead byte are its character's, ASCII ones too (BIG5, GBK).
            if (code >= 0x80 && !data_.is_utf8()) {
                std::string one(1, c);
                while (in != end && one.size() < 4 && data_.codec().valid_run(one.data(), one.data() + one.size()).second != 0) {
                    one += *in;
                    text += *in;
                    ++in;
                }
            }
        }
    }
    if (in == end)
        err |= std::ios_base::eofbit;
    result.status = parse_rules(style, text, result.classic) ? util::parsed_number::ok : util::parsed_number::invalid;
    return in;
}

template<typename CharType>
auto num_parse<CharType>::read_time(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                                    util::parsed_number& result) const -> iter_type
{
    // Word by word, until ICU's strict parse takes the words so far as one
    // whole value, so the blanks after it stay on the stream. A strict parse
    // needs every literal of the pattern, so that a value missing its last
    // words ("13:00" of "13:00 ч.") is not whole. Without unreading:
    // - after a value ending in the first words of a longer name ("bazar"
    //   of "bazar ertəsi") the blanks are taken to see the next word, which
    //   is read as the name's if it starts as the name goes on (and lost if
    //   it then is not);
    // - a text that is whole only by the lenient parse is taken as far as
    //   the most words this format writes (which a failing read may take
    //   too), and a zone name of another era longer than this year's is not
    //   read.
    std::shared_ptr<const date_words> words;
    std::size_t seen = 0;
    bool in_word = false;
    std::basic_string<CharType> text;
    bool have_whole = false;
    std::size_t whole_seen = 0, rest_words = 0;
    result.status = util::parsed_number::invalid;
    for (;;) {
        const bool at_end = in == end;
        const bool blank = !at_end && is_stream_blank(code_of(*in));
        if (in_word && (at_end || blank)) {
            std::string classic;
            if (!words)
                words = words_of(ios);
            // No value has fewer words than the least: no parse before.
            if ((at_end || seen >= words->least) && parse_time(ios, text, classic, true)) {
                result.classic = std::move(classic);
                result.status = util::parsed_number::ok;
                have_whole = true;
                whole_seen = seen;
                const icu::UnicodeSet next = continuations(*words, text, rest_words);
                if (next.isEmpty() || at_end)
                    break;
                std::basic_string<CharType> gap;
                for (; in != end && is_word_gap(code_of(*in)); ++in)
                    gap += *in;
                if (in == end || !continues_number(next, has_non_ascii(next), *in))
                    break;
                text += gap;
                in_word = false;
                continue;
            }
            if (have_whole ? at_end || seen >= whole_seen + rest_words : at_end || seen >= words->most) {
                if (!have_whole && parse_time(ios, text, classic, false)) {
                    result.classic = std::move(classic);
                    result.status = util::parsed_number::ok;
                }
                break;
            }
        }
        if (at_end)
            break;
        if (!blank && !in_word)
            ++seen;
        in_word = !blank;
        text += *in;
        ++in;
    }
    if (in == end)
        err |= std::ios_base::eofbit;
    return in;
}

template<typename CharType>
bool num_parse<CharType>::parse_number(number_style style, const std::basic_string<CharType>& text,
                                       std::string& classic) const
{
    icu::UnicodeString u;
    if (text.empty() || !to_unicode(data_.codec(), text, u))
        return false;
    // What the writer may have shown instead: the ASCII-digit form, and an
    // ISO code for a currency symbol the encoding lacks.
    const bool currency = style == number_style::currency;
    for (const formatters* fs : shown_by()) {
        if (fs == nullptr)
            continue;
        if (parse_with(data_.codec(), *fs, style, u, classic))
            return true;
        if (currency && sizeof(CharType) == 1 && !data_.is_utf8() && parse_with(data_.codec(), *fs, number_style::currency_iso, u, classic))
            return true;
    }
    return false;
}

template<typename CharType>
bool num_parse<CharType>::parse_rules(rule_style style, const std::basic_string<CharType>& text,
                                      std::string& classic) const
{
    icu::UnicodeString u;
    if (text.empty() || !to_unicode(data_.codec(), text, u))
        return false;
    // ICU's rule-based parse takes time that grows steeply with the text
    // where it does not match (seconds for 400 characters leniently): no
    // text longer than the rules write is given to it, and its lenient
    // parse only the short texts people type.
    const rule_chars& rc = chars_of(style);
    if (static_cast<std::size_t>(u.length()) > rc.longest + rc.longest / 4)
        return false;
    constexpr int32_t typed_length = 64;
    const bool narrow = sizeof(CharType) == 1;
    for (const formatters* fs : shown_by()) {
        if (fs == nullptr)
            continue;
        auto rules = fs->rules(style).borrow();
        // The exact parse of the rules' own text first, checked by writing
        // the value again: ICU's ordinal rules do not always read their own
        // text back ("7.º" as 124), nor spelled-out text typed otherwise
        // ("twenty one" as 2001).
        icu::Formattable value;
        const auto parse = [&](icu::RuleBasedNumberFormat& parser, const icu::UnicodeString& t, int32_t& stop) {
            icu::ParsePosition pos(0);
            parser.parse(t, value, pos);
            stop = pos.getErrorIndex() >= 0 ? pos.getErrorIndex() : pos.getIndex();
            return pos.getErrorIndex() < 0 && pos.getIndex() == t.length();
        };
        const auto with = [&](icu::RuleBasedNumberFormat& parser) {
            return parse_unfolding(
                data_.codec(), u, [&](const icu::UnicodeString& t, int32_t& stop) { return parse(parser, t, stop); },
                false);
        };
        if (with(*rules) && shown_text(data_.codec(), narrow, *rules, value) == u)
            return classic_of(value, classic);
        if (formatter_pool<icu::RuleBasedNumberFormat>* without = rules_without_marks(*fs, style)) {
            auto unmarked = without->borrow();
            if (with(*unmarked) && shown_text(data_.codec(), narrow, *rules, value) == u)
                return classic_of(value, classic);
        }
        // Digits in spelled-out text are the rules' own beyond their words,
        // which ICU's parse reads through a double.
        if (style == rule_style::spellout && u.length() <= typed_length && !has_digit(u)) {
            auto lenient = fs->rule_parser(style).borrow();
            if (with(*lenient))
                return classic_of(value, classic);
        }
        // The rules write digits beyond their words (spelled-out 2^63 - 1),
        // and ordinals hold them: the value is the number in the text whose
        // rule text is the text.
        auto numbers = fs->parser(number_style::decimal).borrow();
        for (int32_t start = 0; start < u.length(); start = u.moveIndex32(start, 1)) {
            icu::ParsePosition pos(start);
            numbers->parse(u, value, pos);
            if (pos.getErrorIndex() < 0 && pos.getIndex() > start && shown_text(data_.codec(), narrow, *rules, value) == u)
                return classic_of(value, classic);
        }
    }
    return false;
}

template<typename CharType>
bool num_parse<CharType>::parse_time(std::ios_base& ios, const std::basic_string<CharType>& text,
                                     std::string& classic, bool strict) const
{
    icu::UnicodeString u;
    if (text.empty() || !to_unicode(data_.codec(), text, u))
        return false;
    for (const formatters* fs : shown_by()) {
        if (fs == nullptr)
            continue;
        stream_date_format f
            = stream_date_format::of<CharType>(*fs, data_.codec(), locale::impl::stream_info(ios), true);
        if (!f.pattern.parsable)
            return false; // conversions ICU cannot read back
        icu::SimpleDateFormat& format = *f.slot->format;
        // The writer shows the pattern's bidi marks as nothing where the
        // code set lacks them, so the pattern reads without them.
        icu::UnicodeString pattern;
        bool restore = false;
        if (sizeof(CharType) == 1 && !data_.is_utf8()) {
            format.toPattern(pattern);
            const icu::UnicodeString shown = without_unheld_marks(data_.codec(), pattern);
            restore = shown != pattern;
            if (restore)
                format.applyPattern(shown);
        }
        const bool lenient = format.isLenient();
        if (strict)
            format.setLenient(false);
        UDate date = 0;
        const auto parse_with_format = [&](icu::SimpleDateFormat& with) {
            return parse_unfolding(data_.codec(), u, [&](const icu::UnicodeString& t, int32_t& stop) {
                icu::ParsePosition pos(0);
                if (strict) {
                    // A character no pattern has: a literal the text lacks at
                    // its end then fails to match instead of being let go.
                    icu::UnicodeString marked(t);
                    marked.append(static_cast<UChar>(0xFFFF));
                    date = with.parse(marked, pos);
                } else {
                    date = with.parse(t, pos);
                }
                stop = pos.getErrorIndex() >= 0 ? pos.getErrorIndex() : pos.getIndex();
                return pos.getErrorIndex() < 0 && pos.getIndex() == t.length();
            });
        };
        bool whole = parse_with_format(format);
        if (!whole && sizeof(CharType) == 1 && !data_.is_utf8()) {
            // Names the code set lacks were written in their nearest forms.
            date_slot& slot = *f.slot;
            if (!slot.nearest_names_made) {
                std::unique_ptr<icu::SimpleDateFormat> nearest(format.clone());
                if (nearest && adopt_nearest_names(data_.codec(), *nearest))
                    slot.nearest_names = std::move(nearest);
                slot.nearest_names_made = true;
            }
            if (slot.nearest_names) {
                slot.nearest_names->setLenient(format.isLenient());
                whole = parse_with_format(*slot.nearest_names);
            }
        }
        if (strict)
            format.setLenient(lenient);
        if (restore)
            format.applyPattern(pattern);
        if (!whole)
            continue;
        classic = real_text(std::floor(date / 1000.0));
        return true;
    }
    return false;
}

template<typename CharType>
std::shared_ptr<const date_words> num_parse<CharType>::words_of(std::ios_base& ios) const
{
    const formatters* fs = shown_by()[0];
    stream_date_format f
        = stream_date_format::of<CharType>(*fs, data_.codec(), locale::impl::stream_info(ios), true);
    const bool nearest = sizeof(CharType) == 1 && !data_.is_utf8();
    std::shared_ptr<const date_words>& words = f.slot->words[nearest ? 1 : 0];
    if (!words)
        words = std::make_shared<const date_words>(
            count_date_words(*f.slot->format, data_.codec(), nearest));
    return words;
}

template<typename CharType>
icu::UnicodeSet num_parse<CharType>::continuations(const date_words& words, const std::basic_string<CharType>& text,
                                                   std::size_t& rest_words) const
{
    icu::UnicodeSet next;
    icu::UnicodeString u;
    if (words.continued.empty() || !to_unicode(data_.codec(), text, u))
        return next;
    for (const date_words::continued_name& name : words.continued) {
        const int32_t start = u.length() - name.first_words.length();
        if (start < 0 || !u.endsWith(name.first_words) || (start > 0 && u_isalpha(u.char32At(start - 1))))
            continue;
        next.add(name.next);
        rest_words = std::max(rest_words, name.rest_words);
    }
    return next;
}

template<typename CharType>
std::array<const formatters*, 2> num_parse<CharType>::shown_by() const
{
    // The ASCII-digit form first: the locale's own parser could take its
    // separators for others ("-1,234" as -1.234 where ',' is like the
    // Arabic decimal separator).
    std::array<const formatters*, 2> by{formatters_.get(), nullptr};
    if (sizeof(CharType) == 1 && !data_.is_utf8() && &formatters_->ascii_digits() != formatters_.get())
        by = {&formatters_->ascii_digits(), formatters_.get()};
    return by;
}

template<typename CharType>
const icu::UnicodeSet& num_parse<CharType>::number_chars(number_style style) const
{
    const auto i = static_cast<std::size_t>(style);
    if (sizeof(CharType) > 1 || data_.is_utf8())
        return formatters_->number_chars(style);
    std::call_once(chars_once_[i], [&] {
        std::unique_ptr<icu::UnicodeSet> chars(new icu::UnicodeSet);
        for (const formatters* fs : shown_by()) {
            if (fs == nullptr)
                continue;
            chars->addAll(nearest_form(data_.codec(), fs->number_chars(style)));
            if (style == number_style::currency)
                chars->addAll(nearest_form(data_.codec(), fs->number_chars(number_style::currency_iso)));
        }
        chars->freeze();
        chars_[i] = std::move(chars);
    });
    return *chars_[i];
}

template<typename CharType>
formatter_pool<icu::RuleBasedNumberFormat>* num_parse<CharType>::rules_without_marks(const formatters& fs,
                                                                                   rule_style style) const
{
    if (sizeof(CharType) > 1 || data_.is_utf8())
        return nullptr;
    const std::size_t i = 2 * static_cast<std::size_t>(style) + (&fs == formatters_.get() ? 0 : 1);
    std::call_once(unmarked_once_[i], [&] {
        icu::UnicodeString rules = fs.rules(style).borrow()->getRules();
        icu::UnicodeString kept;
        for (int32_t k = 0; k < rules.length(); k = rules.moveIndex32(k, 1)) {
            const UChar32 c = rules.char32At(k);
            if (u_charType(c) != U_FORMAT_CHAR || data_.codec().holds(c))
                kept.append(c);
        }
        if (kept == rules)
            return;
        const icu::UnicodeString default_set = fs.rules(style).borrow()->getDefaultRuleSetName();
        const icu::Locale locale = fs.locale();
        unmarked_[i].reset(new formatter_pool<icu::RuleBasedNumberFormat>([kept, default_set, locale] {
            UParseError error;
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::RuleBasedNumberFormat> f(new icu::RuleBasedNumberFormat(kept, locale, error, status));
            check_icu(status, "icu rule-based number format");
            f->setDefaultRuleSet(default_set, status);
            check_icu(status, "icu rule-based number format");
            return f;
        }));
    });
    return unmarked_[i].get();
}

template<typename CharType>
auto num_parse<CharType>::chars_of(rule_style style) const -> const rule_chars&
{
    const auto i = static_cast<std::size_t>(style);
    std::call_once(rule_chars_once_[i], [&] {
        rule_chars& rc = rule_chars_[i];
        const bool nearest = sizeof(CharType) == 1 && !data_.is_utf8();
        // The longest texts: many words, many fraction digits.
        const double samples[] = {-45, -1, 1.5, 2.25, -777777777777777.75, -0.00077777777777777777, 200, 300, 400, 500, 600, 700, 800, 900, 1234567, 1e4, 1e5, 1e6,
                                  1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
        for (const formatters* fs : shown_by()) {
            if (fs == nullptr)
                continue;
            auto rules = fs->rules(style).borrow();
            const auto add = [&](const icu::UnicodeString& written) {
                const icu::UnicodeString text = nearest ? nearest_form(data_.codec(), written) : written;
                // in bytes where a narrow character may take four
                rc.longest = std::max(rc.longest, static_cast<std::size_t>(text.length()));
                bool word_start = true;
                bool after_digit = false;
                for (int32_t k = 0; k < text.length(); k = text.moveIndex32(k, 1)) {
                    const UChar32 c = text.char32At(k);
                    const int32_t next = text.moveIndex32(k, 1);
                    const bool separator = after_digit && next < text.length() && u_isdigit(text.char32At(next));
                    after_digit = u_isdigit(c);
                    if (is_stream_blank(static_cast<char32_t>(c))) {
                        rc.several_words = true;
                        rc.blank_groups = rc.blank_groups || separator;
                        word_start = true;
                        continue;
                    }
                    (separator && !after_digit ? rc.after_digits : rc.chars).add(c);
                    if (word_start)
                        rc.starts.add(c);
                    word_start = false;
                }
            };
            icu::UnicodeString written;
            for (int32_t v = 0; v <= 120; ++v)
                add(rules->format(v, written.remove()));
            for (int32_t v = 2000; v <= 9000; v += 1000)
                add(rules->format(v, written.remove()));
            for (const double v : samples)
                add(rules->format(v, written.remove()));
            add(rules->format(std::numeric_limits<std::int64_t>::min(), written.remove()));
        }
        // Typed text may start a sentence; a following number is no word.
        rc.chars.closeOver(USET_CASE_INSENSITIVE);
        rc.starts.closeOver(USET_CASE_INSENSITIVE);
        rc.after_digits.removeAll(rc.chars);
        rc.after_digits.freeze();
        rc.after_digits_non_ascii = has_non_ascii(rc.after_digits);
        if (style == rule_style::spellout)
            rc.starts.remove(u'0', u'9');
        rc.chars.freeze();
        rc.starts.freeze();
        rc.non_ascii = has_non_ascii(rc.chars);
        rc.starts_non_ascii = has_non_ascii(rc.starts);
    });
    return rule_chars_[i];
}

template class num_parse<char>;
template class num_parse<wchar_t>;

} // namespace impl_icu
} // namespace locale
} // namespace halyx
