#include "core/catalog_problem_log.hpp"

#include <halyx/locale/category_names.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace halyx {
namespace locale {

namespace {

/// The cache of generated locales, by name and by the configuration they
/// were made with (a number the generator changes with every setting), so
/// a changed setting never answers with a locale made before it. At most
/// generator::locale_cache_capacity entries: the least recently used goes.
/// Every operation holds the lock, and a hit copies the locale out under
/// it, so clear() beside a concurrent generate() frees nothing a reader
/// still uses.
class locale_cache {
public:
    /// The locale stored for (`configuration`, `name`), now the most recently
    /// used, and the epoch it was found in.
    std::optional<std::locale> find(std::uint64_t configuration, const std::string& name, std::uint64_t& epoch)
    {
        std::lock_guard<std::mutex> guard(lock_);
        const auto it = index_.find(key_view{configuration, name});
        if (it == index_.end())
            return std::nullopt;
        order_.splice(order_.begin(), order_, it->second);
        epoch = epoch_.load(std::memory_order_relaxed);
        return it->second->value;
    }

    /// Stores `value` unless an entry is there already (another thread's);
    /// answers the entry and the epoch it is in.
    std::locale insert(std::uint64_t configuration, const std::string& name, const std::locale& value,
                       std::uint64_t& epoch)
    {
        std::lock_guard<std::mutex> guard(lock_);
        const auto found = index_.find(key_view{configuration, name});
        if (found != index_.end()) {
            epoch = epoch_.load(std::memory_order_relaxed);
            return found->second->value;
        }
        order_.push_front(entry{configuration, name, value});
        index_.emplace(key_view{configuration, order_.front().name}, order_.begin());
        if (order_.size() > generator::locale_cache_capacity) {
            const entry& last = order_.back();
            index_.erase(key_view{last.configuration, last.name});
            order_.pop_back();
            epoch_.fetch_add(1, std::memory_order_release);
        }
        epoch = epoch_.load(std::memory_order_relaxed);
        return value;
    }

    void clear()
    {
        std::list<entry> gone;
        {
            std::lock_guard<std::mutex> guard(lock_);
            index_.clear();
            gone.swap(order_);
            epoch_.fetch_add(1, std::memory_order_release);
        }
        // The locales are released outside the lock.
    }

    /// Changes whenever an entry leaves the cache.
    std::uint64_t epoch() const { return epoch_.load(std::memory_order_acquire); }

private:
    struct entry {
        std::uint64_t configuration;
        std::string name;
        std::locale value;
    };
    // Borrows the name: from the entry itself in the index, from the caller in a lookup.
    struct key_view {
        std::uint64_t configuration;
        std::string_view name;
        bool operator==(const key_view& o) const { return configuration == o.configuration && name == o.name; }
    };
    struct key_hash {
        std::size_t operator()(const key_view& k) const
        {
            return std::hash<std::string_view>()(k.name) ^ (k.configuration * 0x9E3779B97F4A7C15ull);
        }
    };

    std::mutex lock_;
    std::atomic<std::uint64_t> epoch_{0};
    std::list<entry> order_; // most recently used first
    std::unordered_map<key_view, std::list<entry>::iterator, key_hash> index_;
};

/// Each thread's last answer from a cache: repeating it costs a locale copy,
/// no lock. Valid while its cache's epoch is unchanged, so nothing cleared
/// or evicted is answered again; the thread keeps that one locale alive
/// until its next cached call or its exit. Repeats through here do not
/// refresh the entry's place in the cache's order.
struct last_hit {
    std::uint64_t owner = 0; // never a live generator's id
    std::uint64_t epoch = 0;
    std::uint64_t configuration = 0;
    std::string name;
    std::optional<std::locale> value;
};

thread_local last_hit this_thread_hit;

/// Whether `a` and `b` hold the same text; a locale name's few bytes
/// compared in place, without a call.
inline bool same_text(const std::string& a, const std::string& b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    const char* x = a.data();
    const char* y = b.data();
    if (n < 8 || n > 16)
        return std::memcmp(x, y, n) == 0;
    std::uint64_t x1, x2, y1, y2;
    std::memcpy(&x1, x, 8);
    std::memcpy(&x2, x + n - 8, 8);
    std::memcpy(&y1, y, 8);
    std::memcpy(&y2, y + n - 8, 8);
    return ((x1 ^ y1) | (x2 ^ y2)) == 0;
}

std::uint64_t new_generator_id()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

struct generator::data {
    explicit data(const localization_backend_manager& mgr) : manager(mgr) {}

    /// The cached locale for (`configuration`, `name`), or null; valid until
    /// this thread's next call here.
    const std::locale* cached(std::uint64_t configuration, const std::string& name)
    {
        if (const std::locale* hit = repeated(configuration, name))
            return hit;
        return cached_in_cache(configuration, name);
    }

    /// This thread's last answer when it is the one for (`configuration`, `name`), or null.
    const std::locale* repeated(std::uint64_t configuration, const std::string& name) const
    {
        const last_hit& hit = this_thread_hit;
        if (hit.owner == id && hit.configuration == configuration && hit.epoch == cache.epoch()
            && same_text(hit.name, name))
            return &*hit.value;
        return nullptr;
    }

    const std::locale* cached_in_cache(std::uint64_t configuration, const std::string& name)
    {
        std::uint64_t epoch = 0;
        std::optional<std::locale> found = cache.find(configuration, name, epoch);
        if (!found)
            return nullptr;
        remember(configuration, name, *found, epoch);
        return &*this_thread_hit.value;
    }

    /// Stores `value` unless another thread stored one first; answers the stored one.
    std::locale store(std::uint64_t configuration, const std::string& name, const std::locale& value)
    {
        std::uint64_t epoch = 0;
        std::locale stored = cache.insert(configuration, name, value, epoch);
        remember(configuration, name, stored, epoch);
        return stored;
    }

    void remember(std::uint64_t configuration, const std::string& name, const std::locale& value,
                  std::uint64_t epoch)
    {
        last_hit& hit = this_thread_hit;
        // Owned last: a name copy that throws leaves no half-made answer.
        hit.owner = 0;
        hit.name = name;
        hit.value = value;
        hit.epoch = epoch;
        hit.configuration = configuration;
        hit.owner = id;
    }

    const std::uint64_t id = new_generator_id();

    /// Tells `backend` the locale and the catalogs to make it with.
    void set_all_options(localization_backend& backend, const std::string& name) const
    {
        backend.set_option("locale", name);
        if (ansi_encoding)
            backend.set_option("use_ansi_encoding", "true");
        for (const auto& domain : message_domains)
            backend.set_option("message_application", domain);
        for (const auto& path : message_paths)
            backend.set_option("message_path", path);
    }

    locale_cache cache;
    details::catalog_problem_log catalog_problems;
    // Changed by every setting that changes what generate() makes.
    std::uint64_t configuration = 0;
    category_mask requested_categories = cat_all;
    char_type_mask requested_chars = chars_all;
    bool cache_enabled = false;
    bool ansi_encoding = false;
    std::vector<std::string> message_paths;
    std::vector<std::string> message_domains;
    localization_backend_manager manager;
};

generator::generator() : d(new data(localization_backend_manager::global())) {}

generator::generator(const localization_backend_manager& manager) : d(new data(manager)) {}

generator::~generator() = default;

void generator::categories(category_mask cats)
{
    d->requested_categories = cats;
    ++d->configuration;
}
category_mask generator::categories() const { return d->requested_categories; }
void generator::characters(char_type_mask chars)
{
    d->requested_chars = chars;
    ++d->configuration;
}
char_type_mask generator::characters() const { return d->requested_chars; }

void generator::add_messages_domain(const std::string& domain)
{
    auto& domains = d->message_domains;
    if (std::find(domains.begin(), domains.end(), domain) == domains.end())
        domains.push_back(domain);
    ++d->configuration;
}

void generator::set_default_messages_domain(const std::string& domain)
{
    auto& domains = d->message_domains;
    const auto found = std::find(domains.begin(), domains.end(), domain);
    if (found != domains.end())
        domains.erase(found);
    domains.insert(domains.begin(), domain);
    ++d->configuration;
}

void generator::clear_domains()
{
    d->message_domains.clear();
    ++d->configuration;
}
void generator::add_messages_path(const std::string& path)
{
    d->message_paths.push_back(path);
    ++d->configuration;
}
void generator::clear_paths()
{
    d->message_paths.clear();
    ++d->configuration;
}

void generator::clear_cache()
{
    d->cache.clear();
    if (this_thread_hit.owner == d->id)
        this_thread_hit.value.reset();
}

void generator::locale_cache_enabled(bool enabled) { d->cache_enabled = enabled; }
bool generator::locale_cache_enabled() const { return d->cache_enabled; }
void generator::use_ansi_encoding(bool enabled)
{
    d->ansi_encoding = enabled;
    ++d->configuration;
}
bool generator::use_ansi_encoding() const { return d->ansi_encoding; }

namespace {

// Out of line: what a miss needs stays off the path of a repeat.
__attribute__((noinline)) std::locale generate_in_classic(const generator& g, const std::string& name)
{
    return g.generate(std::locale::classic(), name);
}

} // namespace

std::locale generator::generate(const std::string& name) const
{
    // A repeat needs no base: answered here without fetching the classic locale.
    if (d->cache_enabled)
        if (const std::locale* repeated = d->repeated(d->configuration, name))
            return *repeated;
    return generate_in_classic(*this, name);
}

std::locale generator::generate(const std::locale& base, const std::string& name) const
{
    // The configuration as this call reads it: a setting changed meanwhile
    // (which the contract forbids) cannot file the result under the new one.
    const std::uint64_t configuration = d->configuration;
    if (d->cache_enabled) {
        // Copied straight into the result: a default std::locale would take
        // the global locale's lock.
        if (const std::locale* cached = d->cached(configuration, name))
            return *cached;
    }

    const details::catalog_problem_scope problems(&d->catalog_problems);
    const std::unique_ptr<localization_backend> backend = d->manager.get();
    d->set_all_options(*backend, name);

    std::locale result = base;
    const category_mask cats = d->requested_categories;
    const char_type_mask chars = d->requested_chars;
    for (category_mask cat = cat_convert; cat <= cat_boundary; cat <<= 1) {
        if (!(cats & cat))
            continue;
        for (char_type_mask type = chars_narrow; type <= chars_utf32; type <<= 1) {
            if (chars & type)
                result = backend->install(result, cat, type);
        }
    }
    if (cats & cat_calendar)
        result = backend->install(result, cat_calendar, 0);
    if (cats & cat_information)
        result = backend->install(result, cat_information, 0);

    if (d->cache_enabled)
        return d->store(configuration, name, result); // keeps an entry another thread stored first
    return result;
}

std::locale generator::generate(const category_names& names) const
{
    return generate(names.str());
}

std::locale generator::generate(const std::locale& base, const category_names& names) const
{
    return generate(base, names.str());
}

std::vector<generator::catalog_problem> generator::catalog_problems() const
{
    std::vector<catalog_problem> result;
    for (auto& e : d->catalog_problems.entries())
        result.push_back({std::move(e.first), std::move(e.second)});
    return result;
}

} // namespace locale
} // namespace halyx
