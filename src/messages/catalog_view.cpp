/*
 * Answers message lookups from one shared catalog in the character type and encoding a locale
 * needs. The constructor settles once how ids and texts must be treated, and find() brings the id
 * to the catalog's charset and asks the catalog for an entry number. Texts that need no conversion
 * are returned straight from the catalog's memory; the others go through converted(), which fills
 * one atomic slot per entry on first use. A failed conversion is remembered in the same slot, so
 * later lookups of that entry do not try again.
 */
#include "messages/catalog_view.hpp"

#include "encodings/substituting_encoder.hpp"
#include "encodings/utf8_codec.hpp"
#include "messages/catalog_header.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/encoding_errors.hpp>

#include <cstring>
#include <type_traits>

namespace halyx {
namespace locale {
namespace gnu_gettext {

namespace {

// A null context counts as ASCII, so a lookup without one can skip key conversion. The cast
// matters where char is signed: byte 0xC3 would otherwise compare as -61 and pass as ASCII.
bool plain_ascii(const char* s)
{
    if (s == nullptr)
        return true;
    for (; *s != '\0'; ++s)
        if (static_cast<unsigned char>(*s) > 0x7E)
            return false;
    return true;
}

bool is_combining_mark(wchar_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Combining marks `charset` cannot hold go before any other substitution,
// as GNU's transliteration drops them ("cara\u0301cter" is "caracter").
std::wstring without_unwritable_marks(const std::wstring& text, const std::string& charset)
{
    std::wstring kept;
    kept.reserve(text.size());
    for (wchar_t c : text) {
        // Only marks are tested against the charset; other unwritable characters stay in the text
        // for the substitution that follows.
        if (is_combining_mark(c)) {
            try {
                conv::from_utf<wchar_t>(&c, &c + 1, charset, conv::stop_on_invalid);
            } catch (const conv::conversion_error&) {
                continue;
            }
        }
        kept += c;
    }
    return kept;
}

// Marks an entry that could not be converted.
template<typename CharType>
const std::basic_string<CharType>* unconvertible()
{
    // Recognised by its address, not its content: a translation that converts to an empty string
    // has its own allocation and is not mistaken for a failure.
    static const std::basic_string<CharType> marker;
    return &marker;
}

} // namespace

// The slot count is read through source_, which is declared before texts_ and so already set; the
// parameter has been moved from by then. For wchar_t the three flags stay false, since its texts
// are always converted.
template<typename CharType>
catalog_view<CharType>::catalog_view(std::shared_ptr<const catalog> source, const std::string& target,
                                     const std::string& keys, bool target_writable)
    : source_(std::move(source)), target_(target), keys_(keys), texts_(source_->entry_count())
{
    const std::string& charset = source_->charset();
    if (std::is_same<CharType, char>::value) {
        // Without a charset the bytes are served as they are, as GNU does.
        in_place_ = charset.empty() || compare_encodings(charset, target) == 0;
        convert_keys_ = !charset.empty() && compare_encodings(charset, keys) != 0;
        dead_ = !in_place_ && !target_writable;
    }
}

template<typename CharType>
catalog_view<CharType>::~catalog_view()
{
    // Empty slots hold null, which delete ignores, but the shared marker is static and must not be
    // deleted. No lookup may still be running, and pointers handed out by converted() end here.
    texts_.for_each_built([](std::atomic<const string_type*>& slot) {
        const string_type* p = slot.load(std::memory_order_relaxed);
        if (p != unconvertible<CharType>())
            delete p;
    });
}

template<>
catalog_view<char>::pair_type catalog_view<char>::find(const char* context, const char* id) const
{
    if (dead_)
        return {nullptr, nullptr};
    std::int64_t entry;
    if (convert_keys_ && !(plain_ascii(context) && plain_ascii(id))) {
        const std::string& charset = source_->charset();
        try {
            // A null context is passed on as null, so that "no context" stays distinct from an
            // empty one.
            const std::string c = context ? conv::between(context, charset, keys_, conv::stop_on_invalid) : std::string();
            const std::string i = conv::between(id, charset, keys_, conv::stop_on_invalid);
            entry = source_->find(context ? c.c_str() : nullptr, i.c_str());
        } catch (const conv::conversion_error&) {
            return {nullptr, nullptr}; // an id the catalog's charset cannot hold is in no entry
        } catch (const conv::invalid_charset_error&) {
            return {nullptr, nullptr};
        }
    } else {
        entry = source_->find(context, id);
    }
    if (entry < 0)
        return {nullptr, nullptr};
    return in_place_ ? source_->text(entry) : converted(entry);
}

template<>
catalog_view<wchar_t>::pair_type catalog_view<wchar_t>::find(const wchar_t* context, const wchar_t* id) const
{
    const std::string& charset = source_->charset();
    // A catalog that names no charset is read as UTF-8 here, and convert_text() makes the same
    // assumption for the texts.
    const bool utf8 = charset.empty() || compare_encodings(charset, "UTF-8") == 0;
    auto encode = [&](const wchar_t* s) {
        const wchar_t* end = s + std::char_traits<wchar_t>::length(s);
        return utf8 ? utf8_codec::from_utf32(s, end, conv::stop_on_invalid)
                    : conv::from_utf<wchar_t>(s, end, charset, conv::stop_on_invalid);
    };
    std::int64_t entry;
    try {
        const std::string c = context ? encode(context) : std::string();
        const std::string i = encode(id);
        entry = source_->find(context ? c.c_str() : nullptr, i.c_str());
    } catch (const conv::conversion_error&) {
        return {nullptr, nullptr};
    } catch (const conv::invalid_charset_error&) {
        return {nullptr, nullptr};
    }
    return entry < 0 ? pair_type{nullptr, nullptr} : converted(entry);
}

// Threads that meet an empty slot together may each convert the text, but only one result is
// published and the rest are freed, so every caller gets the same pointers.
template<typename CharType>
typename catalog_view<CharType>::pair_type catalog_view<CharType>::converted(std::int64_t entry) const
{
    std::atomic<const string_type*>& slot = texts_.at(static_cast<std::size_t>(entry));
    const string_type* p = slot.load(std::memory_order_acquire);
    if (p == nullptr) {
        const std::pair<const char*, const char*> raw = source_->text(entry);
        std::unique_ptr<const string_type> fresh;
        if (raw.first != nullptr) {
            try {
                fresh.reset(new string_type(convert_text(raw.first, raw.second)));
            } catch (const conv::conversion_error&) {
            } catch (const conv::invalid_charset_error&) {
            }
        }
        // Null text and both conversion errors leave `fresh` empty, and the marker is stored in
        // its place.
        const string_type* made = fresh ? fresh.get() : unconvertible<CharType>();
        // On failure the exchange loads the winner's pointer into `p`, and `fresh` frees the
        // losing copy. On success the slot owns the string, hence the release().
        if (slot.compare_exchange_strong(p, made, std::memory_order_acq_rel, std::memory_order_acquire)) {
            fresh.release();
            p = made;
        }
    }
    if (p == unconvertible<CharType>())
        return {nullptr, nullptr};
    // The size, not the first NUL, marks the end, because plural forms are separated by NULs
    // inside the string.
    return {p->data(), p->data() + p->size()};
}

template<>
std::string catalog_view<char>::convert_text(const char* begin, const char* end) const
{
    const std::string& charset = source_->charset();
    try {
        return conv::between(begin, end, target_, charset, conv::stop_on_invalid);
    } catch (const conv::conversion_error&) {
        // Valid text with characters the locale's code set lacks: marks
        // dropped, the rest substituted as GNU gettext does (EUR for the
        // euro sign). Text invalid in its own charset stays unconvertible.
        const std::wstring wide = conv::to_utf<wchar_t>(begin, end, charset, conv::stop_on_invalid);
        return conv::impl::from_utf32_substituting(without_unwritable_marks(wide, target_), target_);
    }
}

template<>
std::wstring catalog_view<wchar_t>::convert_text(const char* begin, const char* end) const
{
    const std::string& charset = source_->charset();
    if (charset.empty() || compare_encodings(charset, "UTF-8") == 0)
        return utf8_codec::to_utf32(begin, end, conv::stop_on_invalid);
    return conv::to_utf<wchar_t>(begin, end, charset, conv::stop_on_invalid);
}

// The member templates are defined in this file, so both character types are instantiated here for
// other sources to link against.
template class catalog_view<char>;
template class catalog_view<wchar_t>;

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx
