#include "backend_icu/boundary_indexer.hpp"

#include "backend_icu/factories.hpp"
#include "backend_icu/icu_error.hpp"

#include <halyx/locale/categories.hpp>

#include <unicode/ubrk.h>
#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace halyx {
namespace locale {
namespace impl_icu {

namespace {

using boundary::boundary_type;
using boundary::index_type;
using boundary::rule_type;

// Break iterators report int32_t positions.
int32_t checked_length(std::size_t n)
{
    if (n > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("text too long for boundary analysis");
    return static_cast<int32_t>(n);
}

UBreakIteratorType icu_type(boundary_type type)
{
    switch (type) {
    case boundary_type::character: return UBRK_CHARACTER;
    case boundary_type::word: return UBRK_WORD;
    case boundary_type::sentence: return UBRK_SENTENCE;
    case boundary_type::line: break;
    }
    return UBRK_LINE;
}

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

// Walks the iterator over the text it holds; `offset_of` maps ICU's
// positions to the caller's code units.
template<typename OffsetOf>
index_type collect(UBreakIterator* bi, boundary_type type, OffsetOf offset_of)
{
    index_type out;
    out.push_back({0, 0});
    ubrk_first(bi);
    for (int32_t p = ubrk_next(bi); p != UBRK_DONE; p = ubrk_next(bi))
        out.push_back({offset_of(p), rule_of(type, ubrk_getRuleStatus(bi))});
    return out;
}

// UTF-16 of a text with, for every UTF-16 unit, the caller's offset of the
// character it came from.
struct decoded {
    std::vector<UChar> units;
    std::vector<std::size_t> source;
    std::size_t source_length = 0;

    std::size_t offset_of(int32_t p) const
    {
        const auto i = static_cast<std::size_t>(p);
        return i < source.size() ? source[i] : source_length;
    }
};

decoded decode_utf32(const wchar_t* begin, const wchar_t* end)
{
    decoded d;
    d.source_length = static_cast<std::size_t>(end - begin);
    checked_length(d.source_length * 2);
    d.units.reserve(d.source_length);
    d.source.reserve(d.source_length);
    for (const wchar_t* p = begin; p != end; ++p) {
        auto c = static_cast<std::uint32_t>(*p);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        const std::size_t at = static_cast<std::size_t>(p - begin);
        if (c > 0xFFFF) {
            d.units.push_back(U16_LEAD(c));
            d.source.push_back(at);
        }
        d.units.push_back(static_cast<UChar>(c > 0xFFFF ? U16_TRAIL(c) : c));
        d.source.push_back(at);
    }
    return d;
}

// Invalid bytes become U+FFFD (the converter's default substitution).
decoded decode_legacy(UConverter* cnv, const char* begin, const char* end)
{
    decoded d;
    d.source_length = static_cast<std::size_t>(end - begin);
    const int32_t n = checked_length(d.source_length);
    std::vector<int32_t> offsets;
    d.units.resize(static_cast<std::size_t>(n) + 16);
    offsets.resize(d.units.size());
    const char* src = begin;
    std::size_t used = 0;
    for (;;) {
        UChar* dst = d.units.data() + used;
        UChar* const dst_end = d.units.data() + d.units.size();
        int32_t* off = offsets.data() + used;
        const char* const chunk_start = src;
        UErrorCode err = U_ZERO_ERROR;
        ucnv_toUnicode(cnv, &dst, dst_end, &src, end, off, true, &err);
        const std::size_t produced = static_cast<std::size_t>(dst - (d.units.data() + used));
        // Offsets count from where this call started reading.
        for (std::size_t i = 0; i < produced; ++i)
            if (off[i] >= 0)
                off[i] += static_cast<int32_t>(chunk_start - begin);
        used += produced;
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            checked_length(d.units.size() * 2);
            d.units.resize(d.units.size() * 2);
            offsets.resize(d.units.size());
            continue;
        }
        check_icu(err, "ucnv_toUnicode");
        break;
    }
    d.units.resize(used);
    d.source.resize(used);
    std::size_t last = 0;
    for (std::size_t i = 0; i < used; ++i) {
        // A unit the converter made without a source byte belongs to the one before.
        if (offsets[i] >= 0)
            last = static_cast<std::size_t>(offsets[i]);
        d.source[i] = last;
    }
    return d;
}

index_type map_decoded(UBreakIterator* bi, boundary_type type, const decoded& d)
{
    UErrorCode err = U_ZERO_ERROR;
    text_handle text(utext_openUChars(nullptr, d.units.data(), static_cast<int64_t>(d.units.size()), &err));
    check_icu(err, "utext_openUChars");
    ubrk_setUText(bi, text.get(), &err);
    check_icu(err, "ubrk_setUText");
    return collect(bi, type, [&](int32_t p) { return d.offset_of(p); });
}

} // namespace

template<typename CharType>
boundary_indexer<CharType>::boundary_indexer(const icu_locale& data, std::size_t refs)
    : boundary::boundary_indexing<CharType>(refs), data_(data)
{
    if (std::is_same<CharType, char>::value && !data_.is_utf8()) {
        UErrorCode err = U_ZERO_ERROR;
        decoder_.reset(ucnv_open(data_.encoding().c_str(), &err));
        check_icu(err, "ucnv_open");
    }
}

template<typename CharType>
break_iterator_handle boundary_indexer<CharType>::clone(boundary_type type) const
{
    const int t = static_cast<int>(type);
    std::call_once(opened_[t], [&] {
        icu::Locale where = data_.locale();
        UErrorCode err = U_ZERO_ERROR;
        // The locale's abbreviations ("Mr.", "z.B.") do not end a sentence.
        if (type == boundary_type::sentence)
            where.setKeywordValue("ss", "standard", err);
        check_icu(err, "Locale::setKeywordValue");
        prototypes_[t].reset(ubrk_open(icu_type(type), where.getName(), nullptr, 0, &err));
        check_icu(err, "ubrk_open");
    });
    UErrorCode err = U_ZERO_ERROR;
    break_iterator_handle bi(ubrk_clone(prototypes_[t].get(), &err));
    check_icu(err, "ubrk_clone");
    if (!bi)
        throw std::bad_alloc();
    return bi;
}

template<>
index_type boundary_indexer<char>::map(boundary_type type, const char* begin, const char* end) const
{
    break_iterator_handle bi = clone(type);
    if (decoder_) {
        UErrorCode err = U_ZERO_ERROR;
        converter_handle cnv(ucnv_clone(decoder_.get(), &err));
        check_icu(err, "ucnv_clone");
        return map_decoded(bi.get(), type, decode_legacy(cnv.get(), begin, end));
    }
    const int32_t n = checked_length(static_cast<std::size_t>(end - begin));
    UErrorCode err = U_ZERO_ERROR;
    text_handle text(utext_openUTF8(nullptr, begin, n, &err));
    check_icu(err, "utext_openUTF8");
    ubrk_setUText(bi.get(), text.get(), &err);
    check_icu(err, "ubrk_setUText");
    return collect(bi.get(), type, [](int32_t p) { return static_cast<std::size_t>(p); });
}

template<>
index_type boundary_indexer<wchar_t>::map(boundary_type type, const wchar_t* begin, const wchar_t* end) const
{
    break_iterator_handle bi = clone(type);
    return map_decoded(bi.get(), type, decode_utf32(begin, end));
}

template class boundary_indexer<char>;
template class boundary_indexer<wchar_t>;

std::locale create_boundary(const std::locale& in, const icu_locale& data, unsigned type)
{
    if (type == chars_narrow)
        return std::locale(in, new boundary_indexer<char>(data));
    if (type == chars_wide)
        return std::locale(in, new boundary_indexer<wchar_t>(data));
    return in;
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
