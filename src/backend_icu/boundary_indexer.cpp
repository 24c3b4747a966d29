/*
 * Builds a break finder for a piece of text from one locale's ICU break iterators. The constructor
 * settles how narrow text will be read: through a byte table, through a converter, or, with
 * neither set, straight from the caller's units; open() follows that choice. A finder gets its own
 * clone of a lazily opened prototype iterator and, where the locale tailors its sentence rules, a
 * second plain one for the rule status. Prototypes and the tailoring answer are filled in under
 * once flags, which lets open() stay const when several threads share the facet.
 */
#include "backend_icu/boundary_indexer.hpp"

#include "backend_icu/factories.hpp"
#include "backend_icu/icu_break_finder.hpp"
#include "backend_icu/icu_error.hpp"

#include <halyx/locale/categories.hpp>

#include <unicode/ubrk.h>
#include <unicode/ucnv.h>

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

// Break iterators report int32_t positions.
int32_t checked_length(std::size_t n)
{
    // The largest accepted length is 2147483647; one more would turn negative in the cast below.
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
    // Reached for line breaks and for a value outside the enumeration, so that the function
    // returns on every path.
    return UBRK_LINE;
}

std::vector<uint8_t> binary_rules(UBreakIterator* bi)
{
    UErrorCode err = U_ZERO_ERROR;
    // This call offers no room and only asks for the size, so U_BUFFER_OVERFLOW_ERROR is the
    // expected outcome and other failures are raised.
    const int32_t n = ubrk_getBinaryRules(bi, nullptr, 0, &err);
    if (err != U_BUFFER_OVERFLOW_ERROR)
        check_icu(err, "ubrk_getBinaryRules");
    std::vector<uint8_t> out(static_cast<std::size_t>(n));
    // ICU functions do nothing when handed a failed status, so the overflow has to be cleared
    // before the real call.
    err = U_ZERO_ERROR;
    ubrk_getBinaryRules(bi, out.data(), n, &err);
    check_icu(err, "ubrk_getBinaryRules");
    return out;
}

// The finder derives a sentence's rule from its last characters as the
// root rules set it; other rules (Greek's) must be asked.
bool tailored_sentences(UBreakIterator* plain)
{
    // Worked out once per process, since the root rules do not depend on the locale being checked.
    // If opening them throws, the static stays unset and the next call tries again.
    static const std::vector<uint8_t> root = [] {
        UErrorCode err = U_ZERO_ERROR;
        const break_iterator_handle bi(ubrk_open(UBRK_SENTENCE, "root", nullptr, 0, &err));
        check_icu(err, "ubrk_open");
        return binary_rules(bi.get());
    }();
    return binary_rules(plain) != root;
}

// The caller-offset-to-unit map from the unit-to-caller one (which never decreases).
void map_back(decoded_text& d)
{
    // One entry more than there are bytes, so that the end offset maps too. With source {0, 2} and
    // length 4 the result is {0, 1, 1, 2, 2}: an offset inside a character maps to the unit after
    // it.
    d.unit_of.resize(d.length + 1);
    std::size_t u = 0;
    for (std::size_t at = 0; at <= d.length; ++at) {
        // u is not reset between offsets, which keeps the whole pass linear and is correct only
        // because source never decreases.
        while (u < d.source.size() && static_cast<std::size_t>(d.source[u]) < at)
            ++u;
        d.unit_of[at] = static_cast<int32_t>(u);
    }
}

// The character of each byte, when every byte is one UTF-16 unit; null
// for multibyte code sets.
std::shared_ptr<const single_byte_table> byte_table(UConverter* cnv)
{
    if (ucnv_getMaxCharSize(cnv) != 1)
        return nullptr;
    auto table = std::make_shared<single_byte_table>();
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        UChar out[4];
        UErrorCode err = U_ZERO_ERROR;
        // One byte that does not give exactly one unit rules out the table for the whole code set;
        // the constructor then keeps the converter.
        if (ucnv_toUChars(cnv, out, 4, &byte, 1, &err) != 1 || U_FAILURE(err))
            return nullptr;
        (*table)[static_cast<std::size_t>(b)] = out[0];
    }
    return table;
}

// Invalid bytes become U+FFFD (the converter's default substitution).
decoded_text decode_legacy(UConverter* cnv, const char* begin, const char* end)
{
    decoded_text d;
    d.length = static_cast<std::size_t>(end - begin);
    const int32_t n = checked_length(d.length);
    std::vector<int32_t> offsets;
    // A first guess that the loop doubles when it is too small. The extra 16 keep the buffers
    // non-empty for empty text.
    d.units.resize(static_cast<std::size_t>(n) + 16);
    offsets.resize(d.units.size());
    const char* src = begin;
    std::size_t used = 0;
    for (;;) {
        UChar* dst = d.units.data() + used;
        UChar* const dst_end = d.units.data() + d.units.size();
        int32_t* off = offsets.data() + used;
        // Kept because ucnv_toUnicode advances src. An offset of 3 from a call that began at byte
        // 100 becomes 103.
        const char* const chunk_start = src;
        UErrorCode err = U_ZERO_ERROR;
        // Flushing makes the converter deal with a character cut off at the end of the text
        // instead of waiting for more bytes. After an overflow it holds the pending output itself,
        // so the next call goes on from src.
        ucnv_toUnicode(cnv, &dst, dst_end, &src, end, off, true, &err);
        const std::size_t produced = static_cast<std::size_t>(dst - (d.units.data() + used));
        // Offsets count from where this call started reading.
        for (std::size_t i = 0; i < produced; ++i)
            if (off[i] >= 0)
                off[i] += static_cast<int32_t>(chunk_start - begin);
        used += produced;
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            // Unit indexes are stored as int32_t, so the doubled size must fit before the buffers
            // grow.
            checked_length(d.units.size() * 2);
            // Growing may move the storage, which is why dst, dst_end and off are derived from
            // used again on each pass.
            d.units.resize(d.units.size() * 2);
            offsets.resize(d.units.size());
            continue;
        }
        check_icu(err, "ucnv_toUnicode");
        break;
    }
    d.units.resize(used);
    d.units.shrink_to_fit();
    d.source.resize(used);
    // Filling the gaps leaves source without negative marks, as map_back needs. Units ahead of any
    // known source byte count as offset 0.
    int32_t last = 0;
    for (std::size_t i = 0; i < used; ++i) {
        // A unit the converter made without a source byte belongs to the one before.
        if (offsets[i] >= 0)
            last = offsets[i];
        d.source[i] = last;
    }
    map_back(d);
    return d;
}

// The C library's table of a code set ICU has no converter for, read as
// ICU would read it: one UTF-16 unit per byte, U+FFFD for an invalid one.
std::shared_ptr<const single_byte_table> byte_table(const util::simple_converter_impl& table)
{
    auto out = std::make_shared<single_byte_table>();
    for (std::size_t b = 0; b < out->size(); ++b) {
        // A character above 0xFFFF would need two units and break the match between byte offset
        // and unit index, so it is replaced as well.
        const std::uint32_t c = table.decode(static_cast<unsigned char>(b));
        (*out)[b] = static_cast<UChar>(c == utf::illegal || c > 0xFFFF ? 0xFFFD : c);
    }
    return out;
}

} // namespace

template<typename CharType>
boundary_indexer<CharType>::boundary_indexer(const icu_locale& data, std::size_t refs)
    : boundary::boundary_indexing<CharType>(refs), data_(data)
{
    // Leaving both bytes_ and decoder_ null is what tells open() to hand over the caller's text as
    // it is.
    if (!std::is_same<CharType, char>::value || data_.is_utf8())
        return;
    // Has to come before ucnv_open, which would fail for a code set that ICU does not know.
    if (const util::simple_converter_impl* table = data_.codec().byte_table()) {
        bytes_ = byte_table(*table);
        return;
    }
    UErrorCode err = U_ZERO_ERROR;
    decoder_.reset(ucnv_open(data_.encoding().c_str(), &err));
    check_icu(err, "ucnv_open");
    bytes_ = byte_table(decoder_.get());
    // At most one of bytes_ and decoder_ stays set.
    if (bytes_)
        decoder_.reset();
}

template<typename CharType>
break_iterator_handle boundary_indexer<CharType>::clone(int which) const
{
    // An exception from the lambda leaves the flag unset, so a later call tries to open the
    // prototype again.
    std::call_once(opened_[which], [&] {
        icu::Locale where = data_.locale();
        UErrorCode err = U_ZERO_ERROR;
        // The locale's abbreviations ("Mr.", "z.B.") do not end a sentence.
        if (which == static_cast<int>(boundary_type::sentence))
            where.setKeywordValue("ss", "standard", err);
        check_icu(err, "Locale::setKeywordValue");
        // plain_sentences is no boundary_type value, so it is tested before the cast. It also
        // missed the keyword above, which is what makes it plain.
        const UBreakIteratorType type =
            which == plain_sentences ? UBRK_SENTENCE : icu_type(static_cast<boundary_type>(which));
        prototypes_[which].reset(ubrk_open(type, where.getName(), nullptr, 0, &err));
        check_icu(err, "ubrk_open");
    });
    UErrorCode err = U_ZERO_ERROR;
    break_iterator_handle bi(ubrk_clone(prototypes_[which].get(), &err));
    check_icu(err, "ubrk_clone");
    if (!bi)
        throw std::bad_alloc();
    return bi;
}

// The iterator that suppresses abbreviations reports no rule status, so
// where the finder cannot derive it, sentences take theirs from the plain
// rules, whose breaks are a superset.
template<typename CharType>
break_iterator_handle boundary_indexer<CharType>::status_for(boundary_type type) const
{
    if (type != boundary_type::sentence)
        return break_iterator_handle();
    // tailored_ is written inside call_once and read after it, so it needs no lock. The nested
    // clone() waits on a different flag, opened_[plain_sentences], and cannot block on this one.
    std::call_once(tailoring_checked_, [&] { tailored_ = tailored_sentences(clone(plain_sentences).get()); });
    return tailored_ ? clone(plain_sentences) : break_iterator_handle();
}

template<>
std::unique_ptr<boundary::break_finder> boundary_indexer<char>::open(boundary_type type, const char* begin,
                                                                     const char* end) const
{
    const auto n = static_cast<std::size_t>(end - begin);
    checked_length(n);
    if (bytes_)
        return std::make_unique<icu_break_finder>(clone(static_cast<int>(type)), status_for(type), type, begin, end,
                                                  bytes_);
    if (decoder_) {
        UErrorCode err = U_ZERO_ERROR;
        // A converter carries state while it decodes, so this call works on a clone and decoder_
        // stays untouched for other threads.
        converter_handle cnv(ucnv_clone(decoder_.get(), &err));
        check_icu(err, "ucnv_clone");
        return std::make_unique<icu_break_finder>(clone(static_cast<int>(type)), status_for(type), type,
                                                  decode_legacy(cnv.get(), begin, end));
    }
    // Only UTF-8 gets here, as the constructor leaves both members null for no other narrow
    // encoding.
    return std::make_unique<icu_break_finder>(clone(static_cast<int>(type)), status_for(type), type, begin, end);
}

template<>
std::unique_ptr<boundary::break_finder> boundary_indexer<wchar_t>::open(boundary_type type, const wchar_t* begin,
                                                                        const wchar_t* end) const
{
    checked_length(static_cast<std::size_t>(end - begin));
    return std::make_unique<icu_break_finder>(clone(static_cast<int>(type)), status_for(type), type, begin, end);
}

// open() has no general body, only the two specialisations above, so a further character type
// would need its own.
template class boundary_indexer<char>;
template class boundary_indexer<wchar_t>;

// The new locale owns the facet, whose reference count starts at 0, and deletes it with its last
// user. Any other type gives the input locale back unchanged.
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
