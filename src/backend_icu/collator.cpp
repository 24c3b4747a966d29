/*
 * Compares, keys and hashes text with ICU collators for one locale. Calls without a level use
 * standard_, opened in the constructor; for calls with a level, make_level clones it on demand and
 * adjusts the clone. Both kinds meet in compare_with and key_with, which differ in how they treat
 * UTF-8: the first compares the bytes directly, the second converts them to UTF-16. Hashes are
 * taken from the sort key and not from the text, so strings with equal keys hash alike.
 */
#include "backend_icu/collator.hpp"

#include "backend_icu/factories.hpp"
#include "backend_icu/icu_error.hpp"
#include "messages/pjw_hash.hpp"

#include <halyx/locale/categories.hpp>

#include <limits>
#include <stdexcept>

namespace halyx {
namespace locale {
namespace impl_icu {

namespace {

// An unchecked cast could give a negative length, and ICU reads -1 as "ends at a NUL".
int32_t icu_length(std::ptrdiff_t n)
{
    if (n > std::numeric_limits<int32_t>::max())
        throw std::length_error("text too long for ICU");
    return static_cast<int32_t>(n);
}

int sign_of(UCollationResult r)
{
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

UColAttributeValue strength_of(collator_base::level_type level)
{
    switch (level) {
    case collator_base::primary: return UCOL_PRIMARY;
    case collator_base::secondary: return UCOL_SECONDARY;
    case collator_base::tertiary: return UCOL_TERTIARY;
    case collator_base::quaternary: return UCOL_QUATERNARY;
    case collator_base::identical: return UCOL_IDENTICAL;
    }
    throw std::invalid_argument("unknown collation level");
}

// A key of bytes as a key of wide units, one unit per byte, so that the
// units compare as the bytes do.
template<typename CharType>
std::basic_string<CharType> widened(const std::string& key)
{
    // The step through unsigned char matters: where char is signed, byte 0x80 would otherwise
    // widen to a negative value and sort before 0x01.
    std::basic_string<CharType> out;
    out.reserve(key.size());
    for (char c : key)
        out.push_back(static_cast<CharType>(static_cast<unsigned char>(c)));
    return out;
}

// Narrow keys can stay as they are, because std::string already compares its characters as
// unsigned bytes.
template<>
std::string widened<char>(const std::string& key)
{
    return key;
}

long hash_of(const std::string& key)
{
    return static_cast<long>(gnu_gettext::pjw_hash(key.data(), key.data() + key.size()));
}

} // namespace

// utf8_ asks data_ because data has been moved from. The size test keeps wide text off the UTF-8
// path even when the locale's encoding is UTF-8.
template<typename CharType>
collator<CharType>::collator(icu_locale data, std::size_t refs)
    : halyx::locale::collator<CharType>(refs), data_(std::move(data)), utf8_(sizeof(CharType) == 1 && data_.is_utf8())
{
    UErrorCode err = U_ZERO_ERROR;
    standard_.reset(ucol_open(data_.locale().getName(), &err));
    check_icu(err, "ucol_open");
}

template<typename CharType>
const UCollator* collator<CharType>::make_level(level_type level) const
{
    // Done before the level serves as an index, so that an unknown one throws first.
    const UColAttributeValue strength = strength_of(level);
    const auto i = static_cast<std::size_t>(level);
    std::lock_guard<std::mutex> lock(making_);
    // Checked under the lock, as another thread may have made this level while the call waited. A
    // level already made is returned and not replaced, so pointers handed out earlier stay valid.
    if (!levels_[i]) {
        UErrorCode err = U_ZERO_ERROR;
#if U_ICU_VERSION_MAJOR_NUM >= 71
        collator_handle c(ucol_clone(standard_.get(), &err));
#else
        collator_handle c(ucol_safeClone(standard_.get(), nullptr, nullptr, &err));
#endif
        check_icu(err, "ucol_clone");
        ucol_setAttribute(c.get(), UCOL_STRENGTH, strength, &err);
        // Shifted handling ignores spaces and punctuation up to the tertiary level, so "a b"
        // equals "ab" there; the quaternary level tells them apart. Both attribute calls share
        // err, since ICU skips a call whose status has already failed.
        ucol_setAttribute(c.get(), UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &err);
        check_icu(err, "ucol_setAttribute");
        levels_[i] = std::move(c);
        // Published last and with release order, so that a thread loading the pointer with acquire
        // order sees the attributes already set.
        ready_[i].store(levels_[i].get(), std::memory_order_release);
    }
    return levels_[i].get();
}

template<typename CharType>
int collator<CharType>::compare_with(const UCollator* c, const CharType* b1, const CharType* e1, const CharType* b2,
                                     const CharType* e2) const
{
    if (utf8_) {
        UErrorCode err = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(c, reinterpret_cast<const char*>(b1), icu_length(e1 - b1),
                                                    reinterpret_cast<const char*>(b2), icu_length(e2 - b2), &err);
        if (U_FAILURE(err))
            throw_icu_error(err, "ucol_strcollUTF8");
        return sign_of(r);
    }
    const icu::UnicodeString a = data_.codec().to_unicode(b1, e1, conv::skip_invalid);
    const icu::UnicodeString b = data_.codec().to_unicode(b2, e2, conv::skip_invalid);
    // Lengths are passed because the buffers need not end in a NUL. ucol_strcoll takes no status,
    // so there is none to check here.
    return sign_of(ucol_strcoll(c, a.getBuffer(), a.length(), b.getBuffer(), b.length()));
}

template<typename CharType>
std::string collator<CharType>::key_with(const UCollator* c, const CharType* b, const CharType* e) const
{
    icu::UnicodeString text;
    // ucol_getSortKey accepts only UTF-16, so UTF-8 text has to be converted here, unlike in
    // compare_with.
    if (utf8_)
        text = icu::UnicodeString::fromUTF8(
            icu::StringPiece(reinterpret_cast<const char*>(b), icu_length(e - b)));
    else
        text = data_.codec().to_unicode(b, e, conv::skip_invalid);
    std::string key(64, '\0');
    // ICU returns the full length even when the buffer is too small. For a key of 100 bytes the
    // first pass returns 100 against a size of 64, the buffer grows to 100, and the second pass
    // fits and is cut to 99.
    for (;;) {
        // The length includes the key's terminating NUL, which is left out.
        const int32_t n = ucol_getSortKey(c, text.getBuffer(), text.length(),
                                          reinterpret_cast<uint8_t*>(&key[0]), static_cast<int32_t>(key.size()));
        if (n == 0)
            throw std::runtime_error("ucol_getSortKey failed");
        if (static_cast<std::size_t>(n) <= key.size()) {
            key.resize(static_cast<std::size_t>(n) - 1);
            return key;
        }
        key.assign(static_cast<std::size_t>(n), '\0');
    }
}

template<typename CharType>
int collator<CharType>::do_compare(const CharType* b1, const CharType* e1, const CharType* b2,
                                   const CharType* e2) const
{
    // standard_ keeps the locale's own strength and punctuation handling, as make_level changes
    // only its clones.
    return compare_with(standard_.get(), b1, e1, b2, e2);
}

template<typename CharType>
typename collator<CharType>::string_type collator<CharType>::do_transform(const CharType* b, const CharType* e) const
{
    return widened<CharType>(key_with(standard_.get(), b, e));
}

template<typename CharType>
long collator<CharType>::do_hash(const CharType* b, const CharType* e) const
{
    return hash_of(key_with(standard_.get(), b, e));
}

template<typename CharType>
int collator<CharType>::do_compare(level_type level, const CharType* b1, const CharType* e1, const CharType* b2,
                                   const CharType* e2) const
{
    return compare_with(at(level), b1, e1, b2, e2);
}

template<typename CharType>
typename collator<CharType>::string_type collator<CharType>::do_transform(level_type level, const CharType* b,
                                                                          const CharType* e) const
{
    // The level decides what goes into the key, so keys are comparable only with keys made at the
    // same level.
    return widened<CharType>(key_with(at(level), b, e));
}

template<typename CharType>
long collator<CharType>::do_hash(level_type level, const CharType* b, const CharType* e) const
{
    return hash_of(key_with(at(level), b, e));
}

template class collator<char>;
template class collator<wchar_t>;

// Each collator gets its own copy of data, and the returned locale owns the facet. A type other
// than the two character kinds leaves the locale as it was.
std::locale create_collate(const std::locale& in, const icu_locale& data, unsigned type)
{
    switch (type) {
    case chars_narrow: return std::locale(in, new collator<char>(data));
    case chars_wide: return std::locale(in, new collator<wchar_t>(data));
    default: return in;
    }
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
