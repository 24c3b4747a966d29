#include "backend_icu/code_unit_text.hpp"

#include "backend_icu/icu_error.hpp"

#include <unicode/utext.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace halyx {
namespace locale {
namespace impl_icu {

namespace {

// Chunks start at multiples of this many code units, so that walking
// either way over an edge finds the neighbour at once.
constexpr int64_t chunk_units = 64;

// The UText's extra space: the decoded chunk and, for UTF-32, where each
// UTF-16 unit and each code unit lie relative to the chunk's start.
struct chunk {
    UChar text[2 * chunk_units];
    std::uint16_t native_of[2 * chunk_units + 1];
    std::uint16_t unit_of[chunk_units + 1];
};

// The provider's fields: context the code units, p the single-byte table,
// a the length.
chunk& chunk_of(const UText* ut) { return *static_cast<chunk*>(ut->pExtra); }

int64_t text_length(UText* ut) { return ut->a; }

template<bool Wide>
UChar32 char_at(const UText* ut, int64_t i)
{
    if (Wide)
        return utf32_char(static_cast<const wchar_t*>(ut->context)[i]);
    return (*static_cast<const single_byte_table*>(ut->p))[static_cast<const unsigned char*>(ut->context)[i]];
}

// Decodes [start, limit) into the chunk; returns the UTF-16 units
// written. Units and code units agree up to the first surrogate pair
// (ut->nativeIndexingLimit); the maps are kept only after it.
int32_t decode_utf32(UText* ut, int64_t start, int64_t limit)
{
    chunk& c = chunk_of(ut);
    const wchar_t* const units = static_cast<const wchar_t*>(ut->context) + start;
    const auto n = static_cast<int32_t>(limit - start);
    // Nearly every chunk holds only characters below the surrogates: a
    // loop without an early exit, which the compiler vectorises, settles it.
    std::uint32_t beyond = 0;
    for (int32_t i = 0; i < n; ++i) {
        const auto w = static_cast<std::uint32_t>(units[i]);
        c.text[i] = static_cast<UChar>(w);
        beyond |= w >= 0xD800 ? 1u : 0u;
    }
    int32_t rel = 0;
    if (beyond == 0)
        rel = n;
    else
        while (static_cast<std::uint32_t>(units[rel]) < 0xD800)
            ++rel;
    ut->nativeIndexingLimit = rel;
    int32_t u = rel;
    for (; rel < n; ++rel) {
        const UChar32 cp = utf32_char(units[rel]);
        if (cp <= 0xFFFF && u == rel) { // still one unit per code unit
            c.text[u++] = static_cast<UChar>(cp);
            ut->nativeIndexingLimit = u;
            continue;
        }
        c.unit_of[rel] = static_cast<std::uint16_t>(u);
        c.native_of[u] = static_cast<std::uint16_t>(rel);
        if (cp > 0xFFFF) {
            c.text[u++] = U16_LEAD(cp);
            c.native_of[u] = static_cast<std::uint16_t>(rel);
            c.text[u++] = U16_TRAIL(cp);
        } else {
            c.text[u++] = static_cast<UChar>(cp);
        }
    }
    c.unit_of[n] = static_cast<std::uint16_t>(u);
    c.native_of[u] = static_cast<std::uint16_t>(n);
    return u;
}

int32_t decode_single_byte(const UText* ut, int64_t start, int64_t limit)
{
    UChar* out = chunk_of(ut).text;
    for (int64_t i = start; i < limit; ++i)
        *out++ = static_cast<UChar>(char_at<false>(ut, i));
    return static_cast<int32_t>(limit - start);
}

template<bool Wide>
void load_chunk(UText* ut, int64_t start)
{
    const int64_t limit = std::min(start + chunk_units, ut->a);
    ut->chunkNativeStart = start;
    ut->chunkNativeLimit = limit;
    if (Wide) {
        ut->chunkLength = decode_utf32(ut, start, limit);
    } else {
        ut->chunkLength = decode_single_byte(ut, start, limit);
        ut->nativeIndexingLimit = ut->chunkLength;
    }
}

template<bool Wide>
int32_t unit_at(const UText* ut, int64_t index)
{
    const auto rel = static_cast<int32_t>(index - ut->chunkNativeStart);
    return !Wide || rel <= ut->nativeIndexingLimit ? rel : chunk_of(ut).unit_of[rel];
}

template<bool Wide>
UBool access(UText* ut, int64_t index, UBool forward)
{
    const int64_t length = ut->a;
    index = std::max<int64_t>(0, std::min(index, length));
    const bool inside = forward ? ut->chunkNativeStart <= index && index < ut->chunkNativeLimit
                                : ut->chunkNativeStart < index && index <= ut->chunkNativeLimit;
    if (!inside) {
        // Past either end: the chunk at that end, positioned at the end.
        const int64_t of = forward ? (index == length ? index - 1 : index) : (index == 0 ? 0 : index - 1);
        const int64_t start = of < 0 ? 0 : of / chunk_units * chunk_units;
        if (start != ut->chunkNativeStart || ut->chunkNativeLimit == 0)
            load_chunk<Wide>(ut, start);
    }
    ut->chunkOffset = unit_at<Wide>(ut, index);
    return forward ? index < length : index > 0;
}

template<bool Wide>
int64_t map_offset_to_native(const UText* ut)
{
    const int32_t at = ut->chunkOffset;
    return ut->chunkNativeStart + (!Wide || at <= ut->nativeIndexingLimit ? at : chunk_of(ut).native_of[at]);
}

template<bool Wide>
int32_t map_native_to_utf16(const UText* ut, int64_t index)
{
    return unit_at<Wide>(ut, index);
}

UText* shallow_clone(UText* dest, const UText* src, UBool deep, UErrorCode* status)
{
    if (U_FAILURE(*status))
        return dest;
    if (deep) {
        *status = U_UNSUPPORTED_ERROR;
        return dest;
    }
    dest = utext_setup(dest, src->extraSize, status);
    if (U_FAILURE(*status))
        return dest;
    // Everything but the clone's own allocation, whose chunk is a copy.
    void* const extra = dest->pExtra;
    const int32_t flags = dest->flags;
    const int32_t size = std::min(src->sizeOfStruct, dest->sizeOfStruct);
    std::memcpy(static_cast<void*>(dest), src, static_cast<std::size_t>(size));
    dest->pExtra = extra;
    dest->flags = flags;
    // ICU clones at every sentence break: copy only the live part.
    const chunk& from = chunk_of(src);
    chunk& to = chunk_of(dest);
    const auto units = static_cast<std::size_t>(src->chunkLength);
    std::memcpy(to.text, from.text, units * sizeof(UChar));
    if (src->nativeIndexingLimit < src->chunkLength) {
        std::memcpy(to.native_of, from.native_of, (units + 1) * sizeof(std::uint16_t));
        std::memcpy(to.unit_of, from.unit_of, sizeof(to.unit_of));
    }
    dest->chunkContents = to.text;
    return dest;
}

template<bool Wide>
int32_t extract(UText* ut, int64_t start, int64_t limit, UChar* dest, int32_t capacity, UErrorCode* status)
{
    if (U_FAILURE(*status))
        return 0;
    if (capacity < 0 || (dest == nullptr && capacity > 0) || start > limit) {
        *status = U_ILLEGAL_ARGUMENT_ERROR;
        return 0;
    }
    const int64_t length = ut->a;
    start = std::max<int64_t>(0, std::min(start, length));
    limit = std::max<int64_t>(start, std::min(limit, length));
    int32_t written = 0;
    for (int64_t i = start; i < limit; ++i) {
        const UChar32 cp = char_at<Wide>(ut, i);
        const int32_t n = U16_LENGTH(cp);
        if (written + n <= capacity) {
            if (n == 2) {
                dest[written] = U16_LEAD(cp);
                dest[written + 1] = U16_TRAIL(cp);
            } else {
                dest[written] = static_cast<UChar>(cp);
            }
        }
        written += n;
    }
    access<Wide>(ut, limit, true);
    if (written < capacity)
        dest[written] = 0;
    else
        *status = written == capacity ? U_STRING_NOT_TERMINATED_WARNING : U_BUFFER_OVERFLOW_ERROR;
    return written;
}

template<bool Wide>
const UTextFuncs* funcs()
{
    static const UTextFuncs table = {
        sizeof(UTextFuncs), 0, 0, 0, shallow_clone, text_length, access<Wide>, extract<Wide>,
        nullptr, nullptr, map_offset_to_native<Wide>, map_native_to_utf16<Wide>, nullptr, nullptr, nullptr, nullptr};
    return &table;
}

text_handle open_text(const UTextFuncs* with, const void* units, std::size_t length, const void* table)
{
    UErrorCode err = U_ZERO_ERROR;
    text_handle ut(utext_setup(nullptr, static_cast<int32_t>(sizeof(chunk)), &err));
    check_icu(err, "utext_setup");
    ut->pFuncs = with;
    ut->context = units;
    ut->p = table;
    ut->a = static_cast<int64_t>(length);
    ut->chunkContents = chunk_of(ut.get()).text;
    ut->chunkNativeStart = ut->chunkNativeLimit = 0;
    ut->chunkLength = ut->chunkOffset = ut->nativeIndexingLimit = 0;
    return ut;
}

} // namespace

text_handle open_utf32_text(const wchar_t* begin, std::size_t length)
{
    static_assert(sizeof(wchar_t) == 4, "wchar_t holds UTF-32");
    return open_text(funcs<true>(), begin, length, nullptr);
}

text_handle open_single_byte_text(const char* begin, std::size_t length, const single_byte_table& table)
{
    return open_text(funcs<false>(), begin, length, &table);
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
