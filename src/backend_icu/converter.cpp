#include "backend_icu/converter.hpp"

#include "backend_icu/factories.hpp"
#include "backend_icu/icu_error.hpp"
#include "encodings/utf8_codec.hpp"

#include <halyx/locale/categories.hpp>
#include <halyx/locale/utf.hpp>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/edits.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace halyx {
namespace locale {
namespace impl_icu {

namespace {

int32_t icu_length(std::size_t n)
{
    // The division leaves headroom for later int32_t arithmetic: the largest length accepted,
    // 715,827,882, doubles to 1,431,655,764 in the wide convert, and the extra quarter that
    // convert_utf16 adds to its guess still stays below 2,147,483,647.
    if (n > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) / 3)
        throw std::length_error("text too long for ICU");
    return static_cast<int32_t>(n);
}

// The instance belongs to ICU and must not be deleted. The error check has to come before the
// dereference, since a failed load gives no usable pointer.
const icu::Normalizer2& normalizer(int form)
{
    UErrorCode err = U_ZERO_ERROR;
    const icu::Normalizer2* n = nullptr;
    switch (form) {
    case converter_base::norm_nfc: n = icu::Normalizer2::getNFCInstance(err); break;
    case converter_base::norm_nfd: n = icu::Normalizer2::getNFDInstance(err); break;
    case converter_base::norm_nfkc: n = icu::Normalizer2::getNFKCInstance(err); break;
    case converter_base::norm_nfkd: n = icu::Normalizer2::getNFKDInstance(err); break;
    default: throw std::invalid_argument("unknown normalization form");
    }
    check_icu(err, "Normalizer2");
    return *n;
}

// Relies on the case conversions being consecutive enumerators between these two; one placed
// outside the range would come back from convert unmapped.
bool is_case_conversion(converter_base::conversion_type how)
{
    return how >= converter_base::to_upper_case && how <= converter_base::to_title_case;
}

// Calls `map(dest, capacity, err)` with a guess of room, then with the exact
// room it asked for; returns the UTF-8 result.
template<typename Map>
std::string into_string(std::size_t guess, Map map)
{
    // Short text, the common case, goes through the stack: the result is
    // then allocated once, at its size.
    char local[512];
    // With convert_utf8's guess, texts of up to 403 bytes take this path: 403 + 100 + 8 = 511
    // fits, while 404 + 101 + 8 = 513 does not.
    if (guess <= sizeof local) {
        UErrorCode err = U_ZERO_ERROR;
        const int32_t n = map(local, static_cast<int32_t>(sizeof local), err);
        if (err != U_BUFFER_OVERFLOW_ERROR) {
            check_icu(err, "case mapping");
            return std::string(local, static_cast<std::size_t>(n));
        }
        // On overflow ICU still returns the full length needed, so the next try has the exact
        // size, plus one byte for the terminating NUL.
        guess = static_cast<std::size_t>(n) + 1;
    }
    std::string out(guess == 0 ? 1 : guess, '\0');
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = map(&out[0], static_cast<int32_t>(out.size()), err);
    // Reached when the guess for a long text was too small. The mapping starts again from the
    // beginning, so `map` must be repeatable.
    if (err == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<std::size_t>(n) + 1, '\0');
        err = U_ZERO_ERROR;
        n = map(&out[0], static_cast<int32_t>(out.size()), err);
    }
    check_icu(err, "case mapping");
    // Cuts off the spare room and the NUL, which are not part of the result.
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// UTF-16 counterpart of into_string that writes into the string's own buffer. The first round uses
// the guess, an overflow supplies the exact length for the second, and an error that remains is
// raised by check_icu.
template<typename Map>
icu::UnicodeString into_unicode(int32_t guess, Map map)
{
    icu::UnicodeString out;
    for (int round = 0; round < 2; ++round) {
        UChar* buf = out.getBuffer(guess == 0 ? 1 : guess);
        if (buf == nullptr)
            throw std::bad_alloc();
        UErrorCode err = U_ZERO_ERROR;
        const int32_t n = map(buf, out.getCapacity(), err);
        // An open buffer must be released before the string is used again, on failure too; length
        // 0 then keeps half-written text out of it.
        out.releaseBuffer(U_SUCCESS(err) ? n : 0);
        if (err == U_BUFFER_OVERFLOW_ERROR && round == 0) {
            guess = n;
            continue;
        }
        check_icu(err, "case mapping");
        return out;
    }
    return out;
}

} // namespace

template<typename CharType>
converter<CharType>::converter(icu_locale data, std::size_t refs)
    : halyx::locale::converter<CharType>(refs), data_(std::move(data))
{
    const std::string lang = data_.locale().getLanguage();
    // Turkish and Azeri fold I to dotless ı and İ to i, not to i and i̇.
    fold_options_ = (lang == "tr" || lang == "az") ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
    UErrorCode err = U_ZERO_ERROR;
    // Folding in convert_utf8 takes its options from this case map, while convert_utf16 passes
    // fold_options_ itself. Both must carry the same value, so fold_options_ has to be set before
    // this call.
    casemap_.reset(ucasemap_open(data_.locale().getName(), fold_options_, &err));
    check_icu(err, "ucasemap_open");
}

template<typename CharType>
std::unique_ptr<icu::BreakIterator> converter<CharType>::word_breaks() const
{
    // If creation throws, call_once leaves the flag unset and the next title casing tries again.
    // words_ is assigned only after the check, so it never holds an iterator whose creation
    // failed.
    std::call_once(words_made_, [this] {
        UErrorCode err = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(data_.locale(), err));
        check_icu(err, "BreakIterator::createWordInstance");
        words_ = std::move(words);
    });
    // Title casing sets its text on the iterator it is given, which would be a data race on the
    // shared one; the caller owns this clone.
    std::unique_ptr<icu::BreakIterator> it(words_->clone());
    if (!it)
        throw std::bad_alloc();
    return it;
}

// `flags` matters to normalization only, as the form. The bytes are not tested for validity here;
// convert does that before calling.
template<typename CharType>
std::string converter<CharType>::convert_utf8(conversion_type how, const char* begin, const char* end,
                                              int flags) const
{
    const int32_t n = icu_length(static_cast<std::size_t>(end - begin));
    const UCaseMap* cm = casemap_.get();
    // Most mappings keep the length; ß -> SS and the like grow it a little.
    const std::size_t guess = static_cast<std::size_t>(n) + static_cast<std::size_t>(n) / 4 + 8;
    switch (how) {
    case converter_base::to_upper_case:
        return into_string(guess, [&](char* d, int32_t cap, UErrorCode& e) {
            return ucasemap_utf8ToUpper(cm, d, cap, begin, n, &e);
        });
    case converter_base::to_lower_case:
        return into_string(guess, [&](char* d, int32_t cap, UErrorCode& e) {
            return ucasemap_utf8ToLower(cm, d, cap, begin, n, &e);
        });
    case converter_base::to_lower_case_alt:
        return into_string(guess, [&](char* d, int32_t cap, UErrorCode& e) {
            return ucasemap_utf8FoldCase(cm, d, cap, begin, n, &e);
        });
    case converter_base::to_title_case: {
        std::unique_ptr<icu::BreakIterator> it = word_breaks();
        std::string out;
        // The sink appends to `out` as ICU produces bytes, so this path needs no retry for size;
        // `n` is just the room asked for at the start.
        icu::StringByteSink<std::string> sink(&out, n);
        UErrorCode err = U_ZERO_ERROR;
        icu::CaseMap::utf8ToTitle(data_.locale().getName(), 0, it.get(), icu::StringPiece(begin, n), sink, nullptr,
                                  err);
        check_icu(err, "CaseMap::utf8ToTitle");
        return out;
    }
    case converter_base::normalization: {
        const icu::Normalizer2& norm = normalizer(flags);
        std::string out;
        icu::StringByteSink<std::string> sink(&out, n);
        UErrorCode err = U_ZERO_ERROR;
        norm.normalizeUTF8(0, icu::StringPiece(begin, n), sink, nullptr, err);
        check_icu(err, "Normalizer2::normalizeUTF8");
        return out;
    }
    }
    return std::string(begin, end);
}

// Case mappings record their changes in `edits` when it is not null; normalization leaves it
// untouched, which is why keep_unencodable treats that case apart. A retry for size does not
// double the record, because ICU resets it at the start of each call with these options.
template<typename CharType>
icu::UnicodeString converter<CharType>::convert_utf16(conversion_type how, const icu::UnicodeString& text, int flags,
                                                      icu::Edits* edits) const
{
    const UChar* src = text.getBuffer();
    const int32_t n = text.length();
    const char* loc = data_.locale().getName();
    const int32_t guess = n + n / 4 + 8;
    switch (how) {
    case converter_base::to_upper_case:
        return into_unicode(guess, [&](UChar* d, int32_t cap, UErrorCode& e) {
            return icu::CaseMap::toUpper(loc, 0, src, n, d, cap, edits, e);
        });
    case converter_base::to_lower_case:
        return into_unicode(guess, [&](UChar* d, int32_t cap, UErrorCode& e) {
            return icu::CaseMap::toLower(loc, 0, src, n, d, cap, edits, e);
        });
    case converter_base::to_lower_case_alt:
        return into_unicode(guess, [&](UChar* d, int32_t cap, UErrorCode& e) {
            return icu::CaseMap::fold(fold_options_, src, n, d, cap, edits, e);
        });
    case converter_base::to_title_case: {
        std::unique_ptr<icu::BreakIterator> it = word_breaks();
        return into_unicode(guess, [&](UChar* d, int32_t cap, UErrorCode& e) {
            return icu::CaseMap::toTitle(loc, 0, it.get(), src, n, d, cap, edits, e);
        });
    }
    case converter_base::normalization: {
        UErrorCode err = U_ZERO_ERROR;
        icu::UnicodeString out = normalizer(flags).normalize(text, err);
        check_icu(err, "Normalizer2::normalize");
        return out;
    }
    }
    return text;
}

// The result with every change the encoding cannot hold undone: case
// changes by ICU's record of edits, normalization segment by segment.
template<typename CharType>
icu::UnicodeString converter<CharType>::keep_unencodable(conversion_type how, const icu::UnicodeString& text,
                                                         int flags) const
{
    const icu_codec& codec = data_.codec();
    // Answers by trying: with stop_on_invalid the encoder throws on a character it cannot write,
    // and that exception means no.
    auto encodable = [&](const icu::UnicodeString& piece) {
        try {
            codec.from_unicode<char>(piece, conv::stop_on_invalid);
            return true;
        } catch (const conv::conversion_error&) {
            return false;
        }
    };
    icu::UnicodeString out;
    if (is_case_conversion(how)) {
        icu::Edits edits;
        const icu::UnicodeString mapped = convert_utf16(how, text, flags, &edits);
        UErrorCode err = U_ZERO_ERROR;
        // The fine iterator keeps adjacent changes apart, so one can be undone alone. Upper-casing
        // aµb in ISO-8859-1 yields three changes, to A, Μ and B; only the middle one cannot be
        // encoded, and the result is AµB.
        for (icu::Edits::Iterator it = edits.getFineIterator(); it.next(err);) {
            const icu::UnicodeString changed(mapped, it.destinationIndex(), it.newLength());
            if (!it.hasChange() || encodable(changed))
                out.append(changed);
            else
                out.append(text, it.sourceIndex(), it.oldLength());
        }
        check_icu(err, "Edits::Iterator");
        return out;
    }
    const icu::Normalizer2& norm = normalizer(flags);
    for (int32_t start = 0; start < text.length();) {
        // A segment extends to the next character with a normalization boundary before it, so a
        // base and its combining marks stay together and segments can be normalized separately.
        // moveIndex32 steps over surrogate pairs whole.
        int32_t stop = text.moveIndex32(start, 1);
        while (stop < text.length() && !norm.hasBoundaryBefore(text.char32At(stop)))
            stop = text.moveIndex32(stop, 1);
        const icu::UnicodeString segment(text, start, stop - start);
        UErrorCode err = U_ZERO_ERROR;
        const icu::UnicodeString normalized = norm.normalize(segment, err);
        check_icu(err, "Normalizer2::normalize");
        // NFD turns é into e and U+0301. ISO-8859-1 lacks that mark, so the whole segment stays é
        // instead of making the final encoding throw.
        out.append(encodable(normalized) ? normalized : segment);
        start = stop;
    }
    return out;
}

// Text that is not valid in its encoding keeps its invalid units where they
// are, as in every backend; the valid runs between them are mapped.
template<typename CharType, typename Run, typename Map>
std::basic_string<CharType> by_valid_runs(const CharType* begin, const CharType* end, Run run, Map map)
{
    std::basic_string<CharType> out;
    for (const CharType* p = begin; p != end;) {
        // `run` gives the number of valid units at p and of invalid ones after them. They must not
        // both be zero, or the loop would never end.
        const std::pair<std::size_t, std::size_t> r = run(p, end);
        // Each run is mapped without its neighbours, so context ends at an invalid unit:
        // title-casing ab, an invalid byte and cd gives Ab, the byte and Cd.
        out += map(p, p + r.first);
        out.append(p + r.first, r.second);
        p += r.first + r.second;
    }
    return out;
}

// Wide text goes to ICU whole, so that case and normalization see it as
// ICU's UTF-16 functions would: a unit that is no character (a lone
// surrogate, a value beyond U+10FFFF) stands there as an unpaired surrogate,
// which ICU keeps as it is and in order, and is put back afterwards. The
// stand-in is always a lead surrogate, so two of them never pair up.
template<typename CharType>
typename converter<CharType>::string_type converter<CharType>::convert(conversion_type how, const CharType* begin,
                                                                       const CharType* end, int flags) const
{
    // An unknown conversion returns the text unchanged, ahead of the length check, so even very
    // long text does not throw here.
    if (how != converter_base::normalization && !is_case_conversion(how))
        return string_type(begin, end);
    constexpr UChar stand_in = 0xDBFF;
    std::vector<CharType> kept;
    // Twice the unit count is enough even if every unit becomes a surrogate pair.
    icu::UnicodeString text(icu_length(static_cast<std::size_t>(end - begin)) * 2, 0, 0); // room only
    for (const CharType* p = begin; p != end; ++p) {
        const auto c = static_cast<utf::code_point>(*p);
        if (utf::is_valid_codepoint(c)) {
            text.append(static_cast<UChar32>(c));
        } else {
            text.append(stand_in);
            kept.push_back(*p);
        }
    }
    const icu::UnicodeString mapped = convert_utf16(how, text, flags, nullptr);
    string_type out;
    out.reserve(static_cast<std::size_t>(mapped.length()));
    std::size_t next_kept = 0;
    for (int32_t i = 0; i < mapped.length();) {
        const UChar32 c = mapped.char32At(i);
        i = mapped.moveIndex32(i, 1);
        // char32At returns a surrogate only when it is unpaired, so the k-th one met stands for
        // kept[k]. Upper-casing a, 0xD800, b maps a, 0xDBFF, b to A, 0xDBFF, B, and 0xD800 then
        // returns to the middle.
        if (U_IS_SURROGATE(c) && next_kept < kept.size())
            out.push_back(kept[next_kept++]);
        else
            out.push_back(static_cast<CharType>(c));
    }
    return out;
}

template<>
std::string converter<char>::convert(conversion_type how, const char* begin, const char* end, int flags) const
{
    if (how != converter_base::normalization && !is_case_conversion(how))
        return std::string(begin, end);
    const icu_codec& codec = data_.codec();
    const auto map = [&](const char* b, const char* e) {
        if (codec.is_utf8())
            return convert_utf8(how, b, e, flags);
        // Decoding stays outside the try so that invalid input throws out of `map` to the code
        // below. A conversion_error inside the try concerns the mapped text instead, and only then
        // is the slower piecewise mapping done.
        const icu::UnicodeString text = codec.to_unicode(b, e, conv::stop_on_invalid);
        try {
            return codec.from_unicode<char>(convert_utf16(how, text, flags, nullptr), conv::stop_on_invalid);
        } catch (const conv::conversion_error&) {
            return codec.from_unicode<char>(keep_unencodable(how, text, flags), conv::stop_on_invalid);
        }
    };
    // Normalization still refuses invalid text: there is no sound place for
    // bytes that are no character among recomposed ones.
    if (how == converter_base::normalization) {
        // convert_utf8 makes no validity test, so UTF-8 is checked here; for other encodings the
        // strict decoding in `map` throws the same error.
        if (codec.is_utf8() && !utf8_codec::is_valid(begin, end))
            throw conv::conversion_error();
        return map(begin, end);
    }
    if (codec.is_utf8()) {
        if (utf8_codec::is_valid(begin, end))
            return map(begin, end);
    } else {
        try {
            return map(begin, end);
        } catch (const conv::conversion_error&) {
            // invalid bytes somewhere: the runs between them are mapped below
        }
    }
    return by_valid_runs(begin, end, [&](const char* p, const char* e) { return codec.valid_run(p, e); }, map);
}

// The member templates are defined in this source file, so other files can link only against the
// instantiations made here.
template class converter<char>;
template class converter<wchar_t>;

// The new locale owns the facet: with its reference count left at 0, the last locale using it
// deletes it. Other character types get `in` back unchanged.
std::locale create_convert(const std::locale& in, const icu_locale& data, unsigned type)
{
    switch (type) {
    case chars_narrow: return std::locale(in, new converter<char>(data));
    case chars_wide: return std::locale(in, new converter<wchar_t>(data));
    default: return in;
    }
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
