#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace halyx {
namespace locale {

namespace {

/// The cache of generated locales. Entries are only ever added while
/// generating, under the lock; each is complete before the release store
/// that links it, and is never changed or freed until clear, which the
/// generator's contract keeps apart from generate. So a hit reads the lists
/// with acquire loads only and never takes the lock.
class locale_cache {
public:
    locale_cache() = default;
    locale_cache(const locale_cache&) = delete;
    locale_cache& operator=(const locale_cache&) = delete;
    ~locale_cache() { clear(); }

    /// The locale stored under `name`, or null.
    const std::locale* find(const std::string& name) const
    {
        const summary key(name);
        for (const node* n = bucket(key).load(std::memory_order_acquire); n != nullptr; n = n->next)
            if (n->key.same(key) && n->same_middle(name))
                return &n->value;
        return nullptr;
    }

    /// Stores `value` under `name` unless an entry is there already.
    void insert(const std::string& name, const std::locale& value)
    {
        const summary key(name);
        std::lock_guard<std::mutex> guard(lock_);
        std::atomic<node*>& head = bucket(key);
        for (const node* n = head.load(std::memory_order_relaxed); n != nullptr; n = n->next)
            if (n->key.same(key) && n->same_middle(name))
                return;
        head.store(new node{key, name, value, head.load(std::memory_order_relaxed)}, std::memory_order_release);
    }

    void clear()
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (std::atomic<node*>& head : buckets_) {
            node* n = head.exchange(nullptr, std::memory_order_acq_rel);
            while (n != nullptr)
                delete std::exchange(n, n->next);
        }
    }

private:
    // A name's length and first and last eight bytes: for the usual names of
    // up to 16 bytes that is the whole name, compared without a call.
    struct summary {
        explicit summary(const std::string& name) : size(name.size())
        {
            if (size >= 8) {
                std::memcpy(&first, name.data(), 8);
                std::memcpy(&last, name.data() + size - 8, 8);
            } else {
                std::memcpy(&first, name.data(), size);
            }
        }
        bool same(const summary& o) const { return size == o.size && first == o.first && last == o.last; }

        std::size_t size;
        std::uint64_t first = 0;
        std::uint64_t last = 0;
    };

    struct node {
        summary key;
        std::string name;
        std::locale value;
        node* next;

        bool same_middle(const std::string& other) const
        {
            return name.size() <= 16 || std::memcmp(name.data() + 8, other.data() + 8, name.size() - 16) == 0;
        }
    };

    std::atomic<node*>& bucket(const summary& key) const
    {
        const std::uint64_t h = (key.first * 0x9E3779B97F4A7C15ull) ^ (key.last * 0xC2B2AE3D27D4EB4Full) ^ key.size;
        return buckets_[(h ^ (h >> 32)) % buckets_.size()];
    }

    mutable std::array<std::atomic<node*>, 64> buckets_{};
    std::mutex lock_;
};

} // namespace

struct generator::data {
    explicit data(const localization_backend_manager& mgr) : manager(mgr) {}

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

void generator::categories(category_mask cats) { d->requested_categories = cats; }
category_mask generator::categories() const { return d->requested_categories; }
void generator::characters(char_type_mask chars) { d->requested_chars = chars; }
char_type_mask generator::characters() const { return d->requested_chars; }

void generator::add_messages_domain(const std::string& domain)
{
    auto& domains = d->message_domains;
    if (std::find(domains.begin(), domains.end(), domain) == domains.end())
        domains.push_back(domain);
}

void generator::set_default_messages_domain(const std::string& domain)
{
    auto& domains = d->message_domains;
    const auto found = std::find(domains.begin(), domains.end(), domain);
    if (found != domains.end())
        domains.erase(found);
    domains.insert(domains.begin(), domain);
}

void generator::clear_domains() { d->message_domains.clear(); }
void generator::add_messages_path(const std::string& path) { d->message_paths.push_back(path); }
void generator::clear_paths() { d->message_paths.clear(); }

void generator::clear_cache()
{
    d->cache.clear();
}

void generator::locale_cache_enabled(bool enabled) { d->cache_enabled = enabled; }
bool generator::locale_cache_enabled() const { return d->cache_enabled; }
void generator::use_ansi_encoding(bool enabled) { d->ansi_encoding = enabled; }
bool generator::use_ansi_encoding() const { return d->ansi_encoding; }

std::locale generator::generate(const std::string& name) const
{
    // A hit needs no base: answered here without fetching the classic locale.
    if (d->cache_enabled)
        if (const std::locale* cached = d->cache.find(name))
            return *cached;
    return generate(std::locale::classic(), name);
}

std::locale generator::generate(const std::locale& base, const std::string& name) const
{
    if (d->cache_enabled) {
        // Copied straight into the result: a default std::locale would take
        // the global locale's lock.
        if (const std::locale* cached = d->cache.find(name))
            return *cached;
    }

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
        d->cache.insert(name, result); // keeps an entry another thread stored first
    return result;
}

} // namespace locale
} // namespace halyx
