/*
 * Opens compiled message catalogs and answers lookups in them. A path goes to `read_catalog_file`,
 * whose callback asks a process-wide table whether the same state of the file is already open; if
 * not, the image is parsed, its header judged by the constructor, and a usable result stored in
 * the table. A lookup takes two steps: `find` turns context and id into an entry number, and
 * `text` turns that number into bytes, keeping a verdict for each entry. The verdicts are atomics
 * and the fallback index is built under a once flag, because one catalog serves several threads.
 */
#include "messages/catalog.hpp"

#include "encodings/utf8_codec.hpp"
#include "messages/catalog_file.hpp"
#include "messages/catalog_header.hpp"
#include "messages/pjw_hash.hpp"

#include <halyx/locale/encoding.hpp>
#include <halyx/locale/encoding_errors.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

namespace halyx {
namespace locale {
namespace gnu_gettext {

namespace {

enum : std::uint8_t { unchecked = 0, sound = 1, damaged = 2 };

// Every usable catalog file opened in the process, by the state of the
// file, held weakly: it goes with the last locale using it. An unusable one
// is judged afresh each time (that costs its header only).
class open_catalogs {
public:
    // Null means either that the identity was never stored or that the last owner has let go;
    // callers treat both as a miss. The strong pointer is taken under the lock, so a hit stays
    // alive after the lock is released.
    std::shared_ptr<const catalog> find(const file_identity& id)
    {
        std::lock_guard<std::mutex> guard(lock_);
        const auto it = table_.find(id);
        return it == table_.end() ? nullptr : it->second.lock();
    }

    // Stores what this thread opened, or answers with what another thread
    // stored for the same file first.
    catalog::opened store(const file_identity& id, catalog::opened result)
    {
        if (!result.usable)
            return result;
        std::lock_guard<std::mutex> guard(lock_);
        std::weak_ptr<const catalog>& slot = table_[id];
        // When two threads open the same file at once, the later one drops its own catalog and
        // takes the stored one, so both share one set of caches. An expired slot locks to null and
        // is overwritten below.
        if (std::shared_ptr<const catalog> earlier = slot.lock())
            return {std::move(earlier), std::string(), catalog_file_status::read, 0};
        slot = result.usable;
        // Expired entries are removed only when the table outgrows its threshold, which then
        // follows the number of survivors: at 65 entries with 50 still alive, the next sweep waits
        // until the table holds more than 100. The entry just stored survives, since `result`
        // still owns its catalog.
        if (table_.size() > sweep_at_) {
            for (auto it = table_.begin(); it != table_.end();)
                it = it->second.expired() ? table_.erase(it) : std::next(it);
            sweep_at_ = std::max<std::size_t>(64, 2 * table_.size());
        }
        return result;
    }

private:
    std::mutex lock_;
    std::map<file_identity, std::weak_ptr<const catalog>> table_;
    std::size_t sweep_at_ = 64;
};

open_catalogs& process_catalogs()
{
    // Never destroyed: locales held by static objects may outlive it.
    static open_catalogs* table = new open_catalogs();
    return *table;
}

// The constructor records an unusable header in `problem()` instead of throwing, so it must be
// asked before the catalog is handed out.
catalog::opened judged(std::shared_ptr<const mo_file> file)
{
    std::shared_ptr<const catalog> c = std::make_shared<catalog>(std::move(file));
    if (!c->problem().empty())
        return {nullptr, c->problem(), catalog_file_status::rejected, 0};
    return {std::move(c), std::string(), catalog_file_status::read, 0};
}

catalog::opened made_from(std::shared_ptr<const file_image> image)
{
    try {
        return judged(std::make_shared<mo_file>(std::move(image)));
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the file, so it must not turn into a rejection;
        // other standard exceptions become the problem text.
        throw;
    } catch (const std::exception& e) {
        return {nullptr, e.what(), catalog_file_status::rejected, 0};
    }
}

std::string file_problem(const catalog_file& f)
{
    if (f.status == catalog_file_status::rejected)
        return f.problem != nullptr ? std::string(f.message) + " (" + f.problem + ")" : std::string(f.message);
    return std::string("cannot be read: ") + (f.error != 0 ? std::strerror(f.error) : "it ends before its size");
}

} // namespace

catalog::opened catalog::open(const std::string& path)
{
    std::shared_ptr<const catalog> known;
    // `known` carries the catalog out of the callback. Holding it strongly from there on keeps it
    // from expiring between the table lookup and the return below.
    catalog_file f = read_catalog_file(path, [&](const file_identity& id) {
        known = process_catalogs().find(id);
        return known != nullptr;
    });
    // A missing or non-regular file leaves `problem` empty, which is how a caller tells it from a
    // file that exists but cannot be used.
    switch (f.status) {
    case catalog_file_status::absent:
    case catalog_file_status::not_regular:
        return {nullptr, std::string(), f.status, f.error};
    case catalog_file_status::rejected:
    case catalog_file_status::failed:
        return {nullptr, file_problem(f), f.status, f.error};
    case catalog_file_status::read:
        break;
    }
    // This has to come before the store: a skipped read has status `read` but a null image.
    if (known)
        return {std::move(known), std::string(), catalog_file_status::read, 0};
    return process_catalogs().store(f.identity, made_from(std::move(f.image)));
}

catalog::opened catalog::from_bytes(std::vector<char> bytes)
{
    // All the bytes are in memory, so the available length and the file size passed here are the
    // same. The two messages match those `read_catalog_file` gives for a wrong magic number and a
    // bad header.
    if (const char* problem = mo_file::header_problem(bytes.data(), bytes.size(), bytes.size()))
        return {nullptr,
                std::string(mo_file::has_magic(bytes.data(), bytes.size()) ? "Bad mo-file format" : "Invalid file format") +
                    " (" + problem + ")",
                catalog_file_status::rejected, 0};
    return made_from(file_image::adopt(bytes));
}

// `file_` is declared before `verdicts_`, so it is already set when its entry count sizes the
// verdicts; swapping the two members would break this. On a problem the constructor returns early
// and leaves the remaining fields at their defaults.
catalog::catalog(std::shared_ptr<const mo_file> file) : file_(std::move(file)), verdicts_(file_->entry_count())
{
    big_endian_ = file_->big_endian();
    // The header ends at its first NUL, never past its recorded length.
    std::string header;
    try {
        if (file_->entry_count() > 0) {
            const mo_file::pair_type h = file_->value(0);
            header.assign(h.first, std::find(h.first, h.second, '\0'));
        }
    } catch (const std::runtime_error& e) {
        problem_ = std::string(e.what()) + " (the header entry)";
        return;
    }
    charset_ = extract(header, "charset=", " \r\n;");
    // Cleared before the probe below, which would otherwise try the placeholder as an encoding
    // name and could reject the catalog.
    if (charset_ == "CHARSET")
        charset_.clear();
    utf8_ = compare_encodings(charset_, "UTF-8") == 0;
    if (!charset_.empty() && !utf8_) {
        // The header itself is ASCII: a charset that does not keep ASCII as
        // it is (UTF-16) cannot be the catalog's.
        static const char probe[] = "Content-Type";
        try {
            // `sizeof probe - 1` leaves out the closing NUL, so 12 bytes are converted and must
            // come back unchanged.
            if (conv::to_utf<char>(probe, probe + sizeof probe - 1, charset_, conv::stop_on_invalid) != probe)
                problem_ = "charset " + charset_ + " does not keep ASCII text as it is";
        } catch (const conv::invalid_charset_error&) {
            problem_ = "charset " + charset_ + " is not supported";
        } catch (const conv::conversion_error&) {
            problem_ = "charset " + charset_ + " does not keep ASCII text as it is";
        }
        if (!problem_.empty())
            return;
    }
    // A space does not end this field, because the expression may contain some: "nplurals=2;
    // plural=n != 1;" gives "n != 1" here and "2" for the count below.
    const std::string rule = extract(header, "plural=", "\r\n;");
    if (!rule.empty())
        plural_ = lambda::compile(rule.c_str());
    const std::string count = extract(header, "nplurals=", " \r\n;");
    // The digit test keeps out signs, since `strtoul` would turn "-1" into a huge count. Anything
    // that does not start with a digit leaves the count at 0.
    if (!count.empty() && count[0] >= '0' && count[0] <= '9')
        nplurals_ = std::strtoul(count.c_str(), nullptr, 10);
}

std::int64_t catalog::find(const char* context, const char* id) const
{
    // The index path needs no handler for damaged keys, because `build_index` leaves them out.
    if (!file_->has_hash_table())
        return find_in_index(context, id);
    try {
        return file_->find_entry(context, id);
    } catch (const std::runtime_error&) {
        return -1;
    }
}

std::pair<const char*, const char*> catalog::text(std::int64_t entry) const
{
    // Takes the -1 of a failed `find` as well, so its result can be passed in unchecked.
    if (entry < 0 || static_cast<std::uint64_t>(entry) >= file_->entry_count())
        return {nullptr, nullptr};
    // Two threads may check the same entry at the same time; they read the same bytes and reach
    // the same verdict, so no lock is needed.
    std::atomic<std::uint8_t>& verdict = verdicts_.at(static_cast<std::size_t>(entry));
    const std::uint8_t v = verdict.load(std::memory_order_acquire);
    if (v == damaged)
        return {nullptr, nullptr};
    try {
        const mo_file::pair_type t = file_->value(static_cast<int>(entry));
        if (v == unchecked)
            verdict.store(!utf8_ || utf8_codec::is_valid(t.first, t.second) ? sound : damaged,
                          std::memory_order_release);
        if (verdict.load(std::memory_order_relaxed) == damaged)
            return {nullptr, nullptr};
        return t;
    } catch (const std::runtime_error&) {
        // Remembering the failure lets later calls return at the test above instead of throwing
        // and catching again.
        verdict.store(damaged, std::memory_order_release);
        return {nullptr, nullptr};
    }
}

namespace {

// The PJW hash leaves its high bits mostly clear: spread them over the index.
std::size_t spread(std::uint32_t h) { return static_cast<std::size_t>((std::uint64_t(h) * 0x9E3779B97F4A7C15ull) >> 32); }

} // namespace

void catalog::build_index() const
{
    const std::size_t n = file_->entry_count();
    std::size_t size = 16;
    // At least twice as many slots as entries, in a power of two so that `mask` can wrap the
    // probe: 100 entries get 256 slots. Some slot is thus free and each probe ends, even with no
    // entries, when 16 empty slots remain.
    while (size < 2 * n)
        size *= 2;
    index_.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t j = 0; j < n; ++j) {
        const char* key;
        try {
            key = file_->key_at(static_cast<int>(j));
        } catch (const std::runtime_error&) {
            continue; // a damaged key is never found
        }
        std::size_t length = 0;
        // This hash and the one in `find_in_index` must agree for the same stored key, or the
        // lookup starts its probe in the wrong place.
        std::size_t i = spread(pjw_hash_c_string(0, key, length)) & mask;
        bool duplicate = false;
        for (; index_[i] != 0; i = (i + 1) & mask) {
            if (std::strcmp(file_->key_at(static_cast<int>(index_[i] - 1)), key) == 0) {
                duplicate = true; // the first entry of a key answers, as through a hash table
                break;
            }
        }
        if (!duplicate)
            index_[i] = static_cast<std::uint32_t>(j + 1);
    }
}

std::int64_t catalog::find_in_index(const char* context, const char* id) const
{
    // The first caller builds the index while others wait; afterwards it is only read, so the
    // probe takes no lock.
    std::call_once(index_once_, [this] { build_index(); });
    const std::size_t mask = index_.size() - 1;
    std::size_t length = 0;
    for (std::size_t i = spread(pjw_hash_stored_key(context, id, length)) & mask; index_[i] != 0; i = (i + 1) & mask) {
        const std::int64_t entry = std::int64_t(index_[i]) - 1;
        // Slots hold no hash, so each occupied one on the way is compared by its key; reaching an
        // empty slot proves the key absent.
        if (mo_file::key_equals(file_->key_at(static_cast<int>(entry)), context, id))
            return entry;
    }
    return -1;
}

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx
