#ifndef HALYX_LOCALE_SRC_MESSAGES_CATALOG_HPP
#define HALYX_LOCALE_SRC_MESSAGES_CATALOG_HPP

#include "messages/catalog_file.hpp"
#include "messages/entry_slots.hpp"
#include "messages/mo_file.hpp"
#include "messages/plural.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// One MO catalog as every locale that names it shares it: opened once per
/// state of the file, its header read, checked only as far as a constant
/// cost allows; entries are checked when first looked up. Read only after
/// construction except for its lazily filled caches, which are thread-safe.
class catalog {
public:
    /// How opening went: a catalog, or none with `problem` saying why when
    /// there is a file the library cannot use (empty: no file there).
    struct opened {
        std::shared_ptr<const catalog> usable;
        std::string problem;
        catalog_file_status status = catalog_file_status::absent; ///< how reading the file went
        int error = 0;                                             ///< its errno, when it failed
    };

    /// The catalog at `path`, shared through the process-wide table of
    /// opened files: a file whose device, inode, size and modification time
    /// are unchanged is not opened again, and gets the same verdict.
    static opened open(const std::string& path);
    /// A catalog from bytes the application read itself; not shared.
    static opened from_bytes(std::vector<char> bytes);

    explicit catalog(std::shared_ptr<const mo_file> file);
    catalog(const catalog&) = delete;
    catalog& operator=(const catalog&) = delete;

    const mo_file& file() const { return *file_; }
    /// The header's charset; empty when it names none (or the template's
    /// "CHARSET"): the bytes are then used as they are.
    const std::string& charset() const { return charset_; }
    /// Why the library cannot use the catalog, or empty.
    const std::string& problem() const { return problem_; }
    /// The compiled plural rule, null when the header has none or it does not compile.
    const lambda::plural* plural_rule() const { return plural_.get(); }
    /// nplurals of the header; 0 when absent.
    lambda::plural::value_type plural_count() const { return nplurals_; }

    /// The entry of (context, id) (null context: none), or -1. Never throws:
    /// a damaged hash slot or key answers as missing.
    std::int64_t find(const char* context, const char* id) const;
    /// The translation of `entry` with every plural form, (null, null) when
    /// it lies outside the file or, in a UTF-8 catalog, is not valid UTF-8.
    /// The verdict is kept.
    std::pair<const char*, const char*> text(std::int64_t entry) const;
    std::size_t entry_count() const { return file_->entry_count(); }
    /// Whether the file's words are big-endian.
    bool big_endian() const { return big_endian_; }

private:
    std::int64_t find_in_index(const char* context, const char* id) const;
    void build_index() const;

    std::shared_ptr<const mo_file> file_;
    std::string charset_;
    std::string problem_;
    lambda::plural_ptr plural_;
    lambda::plural::value_type nplurals_ = 0;
    bool utf8_ = false;
    bool big_endian_ = false;
    // 0 unchecked, 1 sound, 2 damaged.
    entry_slots<std::atomic<std::uint8_t>> verdicts_;
    // Without a hash table of its own: entry + 1 by key, built at the
    // first lookup.
    mutable std::once_flag index_once_;
    mutable std::vector<std::uint32_t> index_;
};

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
