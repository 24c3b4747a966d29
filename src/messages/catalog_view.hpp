#ifndef HALYX_LOCALE_SRC_MESSAGES_CATALOG_VIEW_HPP
#define HALYX_LOCALE_SRC_MESSAGES_CATALOG_VIEW_HPP

#include "messages/catalog.hpp"
#include "messages/entry_slots.hpp"

#include <atomic>
#include <memory>
#include <string>
#include <utility>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// One shared catalog as one catalog facet reads it: the application's ids
/// (in the domain's key encoding, or wide) are brought to the catalog's
/// charset only when they are not plain ASCII, looked up through the
/// catalog, and a translation that must change encoding is converted on its
/// first lookup and kept. Lookups never throw for a damaged or unconvertible
/// entry: it answers as missing.
template<typename CharType>
class catalog_view {
public:
    using string_type = std::basic_string<CharType>;
    using pair_type = std::pair<const CharType*, const CharType*>;

    /// `target`: the locale's encoding (narrow only), `keys`: the domain's
    /// key encoding; `target_writable`: whether iconv can write `target`.
    catalog_view(std::shared_ptr<const catalog> source, const std::string& target, const std::string& keys,
                 bool target_writable);
    catalog_view(const catalog_view&) = delete;
    catalog_view& operator=(const catalog_view&) = delete;
    ~catalog_view();

    /// Every plural form of (context, id), NUL-separated, `second` at the
    /// closing NUL; (null, null) when missing.
    pair_type find(const CharType* context, const CharType* id) const;
    const catalog& source() const { return *source_; }

private:
    pair_type converted(std::int64_t entry) const;
    string_type convert_text(const char* begin, const char* end) const;

    std::shared_ptr<const catalog> source_;
    std::string target_;
    std::string keys_;
    bool in_place_ = false;     // texts are used as the file holds them
    bool convert_keys_ = false; // non-ASCII ids must be brought to the catalog's charset
    bool dead_ = false;         // nothing in it can be shown in this locale
    mutable entry_slots<std::atomic<const string_type*>> texts_;
};

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
