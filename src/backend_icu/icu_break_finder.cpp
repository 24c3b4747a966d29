#include "backend_icu/icu_break_finder.hpp"

#include "backend_icu/icu_error.hpp"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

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
    switch (type) {
    case boundary_type::character: return boundary::character_any;
    case boundary_type::word:
        if (status >= UBRK_WORD_IDEO && status < UBRK_WORD_IDEO_LIMIT)
            return boundary::word_ideographic;
        if (status >= UBRK_WORD_KANA && status < UBRK_WORD_KANA_LIMIT)
            return boundary::word_kana;
        if (status >= UBRK_WORD_LETTER && status < UBRK_WORD_LETTER_LIMIT)
            return boundary::word_letter;
        if (status >= UBRK_WORD_NUMBER && status < UBRK_WORD_NUMBER_LIMIT)
            return boundary::word_number;
        return boundary::word_none;
    case boundary_type::sentence:
        return status >= UBRK_SENTENCE_SEP && status < UBRK_SENTENCE_SEP_LIMIT ? boundary::sentence_sep
                                                                                : boundary::sentence_term;
    case boundary_type::line: break;
    }
    return status >= UBRK_LINE_HARD && status < UBRK_LINE_HARD_LIMIT ? boundary::line_hard : boundary::line_soft;
}

constexpr break_info none{boundary::break_finder::npos, 0};

int32_t sentence_class(UChar32 c) { return u_getIntPropertyValue(c, UCHAR_SENTENCE_BREAK); }

// Steps back over characters of class `a` and the Extend and Format
// characters the rules attach to them; false at the start of the text.
bool skip_back(UText* text, int32_t a, UChar32& c)
{
    for (; c != U_SENTINEL; c = utext_previous32(text)) {
        const int32_t k = sentence_class(c);
        if (k != a && k != U_SB_EXTEND && k != U_SB_FORMAT)
            return true;
    }
    return false;
}

// What the plain sentence rules report at the break `at`: a sentence ends
// with a terminator when the break follows terminator Close* Sp* and at
// most one paragraph separator; one that ends at a separator or the end of
// the text without a terminator is the separator's. Checked against ICU's
// status over the installed catalogs of every language; tailored rules
// (Greek's ';') are asked of ICU instead.
rule_type sentence_rule_at(UText* text, int32_t at)
{
    utext_setNativeIndex(text, at);
    UChar32 c = utext_previous32(text);
    const int32_t last = sentence_class(c);
    if (last == U_SB_SEP || last == U_SB_LF || last == U_SB_CR) {
        c = utext_previous32(text);
        if (last == U_SB_LF && c == 0x0D)
            c = utext_previous32(text);
    } else if (at < utext_nativeLength(text)) {
        return boundary::sentence_term;
    }
    if (!skip_back(text, U_SB_SP, c) || !skip_back(text, U_SB_CLOSE, c))
        return boundary::sentence_sep;
    const int32_t k = sentence_class(c);
    return k == U_SB_STERM || k == U_SB_ATERM ? boundary::sentence_term : boundary::sentence_sep;
}

} // namespace

icu_break_finder::icu_break_finder(break_iterator_handle breaks, break_iterator_handle status, boundary_type type,
                                   const char* begin, const char* end)
    : breaks_(std::move(breaks)), status_(std::move(status)), type_(type), in_place_(true),
      length_(static_cast<std::size_t>(end - begin))
{
    UErrorCode err = U_ZERO_ERROR;
    text_.reset(utext_openUTF8(nullptr, begin, static_cast<int64_t>(length_), &err));
    check_icu(err, "utext_openUTF8");
    attach();
}

icu_break_finder::icu_break_finder(break_iterator_handle breaks, break_iterator_handle status, boundary_type type,
                                   decoded_text text)
    : breaks_(std::move(breaks)), status_(std::move(status)), type_(type), decoded_(std::move(text)),
      in_place_(false), length_(decoded_.length)
{
    UErrorCode err = U_ZERO_ERROR;
    text_.reset(utext_openUChars(nullptr, decoded_.units.data(), static_cast<int64_t>(decoded_.units.size()), &err));
    check_icu(err, "utext_openUChars");
    attach();
}

void icu_break_finder::attach()
{
    UErrorCode err = U_ZERO_ERROR;
    ubrk_setUText(breaks_.get(), text_.get(), &err);
    if (status_)
        ubrk_setUText(status_.get(), text_.get(), &err);
    check_icu(err, "ubrk_setUText");
}

std::size_t icu_break_finder::source_of(int32_t unit) const
{
    if (in_place_)
        return static_cast<std::size_t>(unit);
    const auto u = static_cast<std::size_t>(unit);
    return u < decoded_.source.size() ? static_cast<std::size_t>(decoded_.source[u]) : length_;
}

break_info icu_break_finder::found(int32_t unit)
{
    at_ = unit;
    if (unit == UBRK_DONE)
        return none;
    if (unit == 0)
        return {0, 0};
    if (type_ == boundary_type::character)
        return {source_of(unit), boundary::character_any};
    if (type_ == boundary_type::sentence && !status_)
        return {source_of(unit), sentence_rule_at(text_.get(), unit)};
    int32_t status = 0;
    if (!status_)
        status = ubrk_getRuleStatus(breaks_.get());
    else if (ubrk_isBoundary(status_.get(), unit))
        status = ubrk_getRuleStatus(status_.get());
    return {source_of(unit), rule_of(type_, status)};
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
    if (in_place_)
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
    if (!in_place_)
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
