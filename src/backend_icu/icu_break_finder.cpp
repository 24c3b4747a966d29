#include "backend_icu/icu_break_finder.hpp"

#include "backend_icu/icu_error.hpp"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <array>
#include <utility>

namespace halyx {
namespace locale {
namespace impl_icu {

namespace {

using boundary::boundary_type;
using boundary::break_info;
using boundary::rule_type;

// ICU's rule status values come in ranges of 100 per kind.
rule_type rule_of(boundary_type type, int32_t status)
{
    const auto kind = static_cast<std::uint32_t>(status) / 100;
    switch (type) {
    case boundary_type::character: return boundary::character_any;
    case boundary_type::word: {
        static_assert(UBRK_WORD_NUMBER == 100 && UBRK_WORD_LETTER == 200 && UBRK_WORD_KANA == 300 &&
                          UBRK_WORD_IDEO == 400 && UBRK_WORD_IDEO_LIMIT == 500,
                      "word statuses by hundreds");
        constexpr rule_type words[] = {boundary::word_none, boundary::word_number, boundary::word_letter,
                                       boundary::word_kana, boundary::word_ideographic};
        return kind < 5 ? words[kind] : boundary::word_none;
    }
    case boundary_type::sentence:
        return kind == UBRK_SENTENCE_SEP / 100 ? boundary::sentence_sep : boundary::sentence_term;
    case boundary_type::line: break;
    }
    return kind == UBRK_LINE_HARD / 100 ? boundary::line_hard : boundary::line_soft;
}

constexpr break_info none{boundary::break_finder::npos, 0};

// ICU's sentence class, from a table for ASCII, where nearly every
// sentence ends.
int32_t sentence_class(UChar32 c)
{
    static const auto ascii = [] {
        std::array<std::uint8_t, 128> t{};
        for (UChar32 i = 0; i < 128; ++i)
            t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(u_getIntPropertyValue(i, UCHAR_SENTENCE_BREAK));
        return t;
    }();
    return c >= 0 && c < 128 ? ascii[static_cast<std::size_t>(c)] : u_getIntPropertyValue(c, UCHAR_SENTENCE_BREAK);
}

} // namespace

icu_break_finder::icu_break_finder(break_iterator_handle breaks, break_iterator_handle status, boundary_type type,
                                   form f, const void* units, std::size_t length)
    : form_(f), units_(units), length_(length), breaks_(std::move(breaks)), status_(std::move(status)), type_(type),
      rules_(type == boundary_type::character  ? rules::character
             : status_                         ? rules::asked
             : type == boundary_type::sentence ? rules::derived
                                               : rules::own)
{}

icu_break_finder::icu_break_finder(break_iterator_handle breaks, break_iterator_handle status, boundary_type type,
                                   const char* begin, const char* end)
    : icu_break_finder(std::move(breaks), std::move(status), type, form::utf8, begin,
                       static_cast<std::size_t>(end - begin))
{
    UErrorCode err = U_ZERO_ERROR;
    text_handle text(utext_openUTF8(nullptr, begin, static_cast<int64_t>(length_), &err));
    check_icu(err, "utext_openUTF8");
    attach(std::move(text));
}

icu_break_finder::icu_break_finder(break_iterator_handle breaks, break_iterator_handle status, boundary_type type,
                                   const wchar_t* begin, const wchar_t* end)
    : icu_break_finder(std::move(breaks), std::move(status), type, form::utf32, begin,
                       static_cast<std::size_t>(end - begin))
{
    attach(open_utf32_text(begin, length_));
}

icu_break_finder::icu_break_finder(break_iterator_handle breaks, break_iterator_handle status, boundary_type type,
                                   const char* begin, const char* end, std::shared_ptr<const single_byte_table> table)
    : icu_break_finder(std::move(breaks), std::move(status), type, form::single_byte, begin,
                       static_cast<std::size_t>(end - begin))
{
    table_ = std::move(table);
    attach(open_single_byte_text(begin, length_, *table_));
}

icu_break_finder::icu_break_finder(break_iterator_handle breaks, break_iterator_handle status, boundary_type type,
                                   decoded_text text)
    : icu_break_finder(std::move(breaks), std::move(status), type, form::utf16, nullptr, text.length)
{
    decoded_ = std::move(text);
    units_ = decoded_.units.data();
    UErrorCode err = U_ZERO_ERROR;
    text_handle t(utext_openUChars(nullptr, decoded_.units.data(), static_cast<int64_t>(decoded_.units.size()), &err));
    check_icu(err, "utext_openUChars");
    attach(std::move(t));
}

void icu_break_finder::attach(text_handle text)
{
    text_ = std::move(text);
    text_units_ = static_cast<int32_t>(utext_nativeLength(text_.get()));
    UErrorCode err = U_ZERO_ERROR;
    ubrk_setUText(breaks_.get(), text_.get(), &err);
    if (status_)
        ubrk_setUText(status_.get(), text_.get(), &err);
    check_icu(err, "ubrk_setUText");
}

std::size_t icu_break_finder::source_of(int32_t unit) const
{
    if (form_ != form::utf16)
        return static_cast<std::size_t>(unit);
    const auto u = static_cast<std::size_t>(unit);
    return u < decoded_.source.size() ? static_cast<std::size_t>(decoded_.source[u]) : length_;
}

UChar32 icu_break_finder::char_before(int32_t& unit) const
{
    UChar32 c = 0;
    switch (form_) {
    case form::utf8: U8_PREV_OR_FFFD(static_cast<const uint8_t*>(units_), 0, unit, c); break;
    case form::utf16: U16_PREV_OR_FFFD(static_cast<const UChar*>(units_), 0, unit, c); break;
    case form::utf32: c = utf32_char(static_cast<const wchar_t*>(units_)[--unit]); break;
    case form::single_byte: c = (*table_)[static_cast<const unsigned char*>(units_)[--unit]]; break;
    }
    return c;
}

// What the plain sentence rules report at a break: a sentence ends with a
// terminator when the break follows terminator Close* Sp* and at most one
// paragraph separator; one that ends at a separator or the end of the text
// without a terminator is the separator's. Checked against ICU's status
// over the installed catalogs of every language; tailored rules (Greek's
// ';') are asked of ICU instead.
rule_type icu_break_finder::sentence_rule_at(int32_t unit) const
{
    int32_t at = unit;
    const int32_t last = sentence_class(char_before(at));
    if (last == U_SB_SEP || last == U_SB_LF || last == U_SB_CR) {
        if (last == U_SB_LF && at > 0) {
            int32_t before = at;
            if (char_before(before) == 0x0D)
                at = before;
        }
    } else if (unit < text_units_) {
        return boundary::sentence_term;
    } else {
        at = unit; // the end of the text, after the sentence's last character
    }
    // Spaces, then closing marks, each with the Extend and Format
    // characters the rules attach to the character before them.
    int32_t k = U_SB_OTHER;
    for (const int32_t skip : {U_SB_SP, U_SB_CLOSE}) {
        for (;;) {
            if (at == 0)
                return boundary::sentence_sep;
            int32_t before = at;
            k = sentence_class(char_before(before));
            if (k != skip && k != U_SB_EXTEND && k != U_SB_FORMAT)
                break;
            at = before;
        }
    }
    return k == U_SB_STERM || k == U_SB_ATERM ? boundary::sentence_term : boundary::sentence_sep;
}

break_info icu_break_finder::found(int32_t unit)
{
    at_ = unit;
    if (unit <= 0) // UBRK_DONE or the start
        return unit == 0 ? break_info{} : none;
    const std::size_t at = source_of(unit);
    switch (rules_) {
    case rules::character: return {at, boundary::character_any};
    case rules::own: return {at, rule_of(type_, ubrk_getRuleStatus(breaks_.get()))};
    case rules::derived: return {at, sentence_rule_at(unit)};
    case rules::asked: break;
    }
    return {at, rule_of(type_, ubrk_isBoundary(status_.get(), unit) ? ubrk_getRuleStatus(status_.get()) : 0)};
}

// Walking on from where the iterator stands is cheaper than placing it anew.
int32_t icu_break_finder::step_following(int32_t unit)
{
    return unit == at_ ? ubrk_next(breaks_.get()) : ubrk_following(breaks_.get(), unit);
}

int32_t icu_break_finder::step_preceding(int32_t unit)
{
    return unit == at_ ? ubrk_previous(breaks_.get()) : ubrk_preceding(breaks_.get(), unit);
}

break_info icu_break_finder::following(std::size_t pos)
{
    if (pos >= length_)
        return none;
    if (form_ != form::utf16)
        return found(step_following(static_cast<int32_t>(pos)));
    // Start inside the character that holds pos; several units of one
    // source character may have boundaries between them, skip those.
    const int32_t u = decoded_.unit_of[pos];
    const bool starts_here = static_cast<std::size_t>(u) < decoded_.source.size() &&
                             static_cast<std::size_t>(decoded_.source[static_cast<std::size_t>(u)]) == pos;
    int32_t p = step_following(starts_here || u == 0 ? u : u - 1);
    while (p != UBRK_DONE && source_of(p) <= pos)
        p = ubrk_next(breaks_.get());
    return found(p);
}

break_info icu_break_finder::preceding(std::size_t pos)
{
    if (pos == 0)
        return none;
    if (pos > length_) {
        at_ = -1;
        return found(ubrk_last(breaks_.get()));
    }
    if (form_ == form::utf16)
        return found(step_preceding(decoded_.unit_of[pos]));
    // ICU moves a position inside a UTF-8 sequence to its start before
    // looking back, which would skip a boundary at that start.
    utext_setNativeIndex(text_.get(), static_cast<int64_t>(pos));
    const auto start = static_cast<int32_t>(utext_getNativeIndex(text_.get()));
    if (static_cast<std::size_t>(start) < pos) {
        if (ubrk_isBoundary(breaks_.get(), start))
            return found(start);
        at_ = -1; // isBoundary moved it on
    }
    return found(step_preceding(start));
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
