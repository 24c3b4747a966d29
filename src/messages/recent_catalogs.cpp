/*
 * Remembers per path what the last look at the file system found. open_recent asks the shared
 * table first and, on a miss, opens the catalog and stores the outcome, failures included.
 * Catalogs are held through weak pointers, so the table does not keep them alive. One mutex guards
 * the table, while the interval is a separate atomic.
 */
#include "messages/recent_catalogs.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace halyx {
namespace locale {
namespace gnu_gettext {

namespace {

using clock_type = std::chrono::steady_clock;

std::atomic<clock_type::rep> interval_ticks{std::chrono::duration_cast<clock_type::duration>(std::chrono::seconds(1)).count()};

struct remembered {
    clock_type::time_point checked;
    std::weak_ptr<const catalog> usable; // expired: opened afresh
    catalog::opened none;                // no catalog there: why (an empty problem: no file)
    bool had_catalog = false;
};

class recent_paths {
public:
    // What is remembered for `path` if it is recent enough.
    bool find(const std::string& path, clock_type::time_point now, catalog::opened& out)
    {
        std::lock_guard<std::mutex> guard(lock_);
        const auto it = table_.find(path);
        if (it == table_.end() || now - it->second.checked >= recheck_interval())
            return false;
        if (!it->second.had_catalog) {
            out = it->second.none;
            return true;
        }
        // If the last user has released the catalog, even a recent entry is a miss.
        if (std::shared_ptr<const catalog> c = it->second.usable.lock()) {
            out = {std::move(c), std::string(), catalog_file_status::read, 0};
            return true;
        }
        return false;
    }

    void store(const std::string& path, clock_type::time_point now, const catalog::opened& found)
    {
        std::lock_guard<std::mutex> guard(lock_);
        remembered& r = table_[path];
        r.checked = now;
        r.had_catalog = found.usable != nullptr;
        r.usable = found.usable;
        r.none = r.had_catalog ? catalog::opened{} : found;
        // Dropping stale entries only past a threshold keeps most stores cheap. If 300 entries
        // survive, the next sweep waits until there are more than 600.
        if (table_.size() > sweep_at_) {
            const clock_type::duration interval = recheck_interval();
            for (auto it = table_.begin(); it != table_.end();)
                it = now - it->second.checked >= interval ? table_.erase(it) : std::next(it);
            sweep_at_ = std::max<std::size_t>(256, 2 * table_.size());
        }
    }

private:
    std::mutex lock_;
    std::unordered_map<std::string, remembered> table_;
    std::size_t sweep_at_ = 256;
};

recent_paths& process_paths()
{
    // Never destroyed: locales held by static objects may outlive it.
    static recent_paths* table = new recent_paths();
    return *table;
}

} // namespace

clock_type::duration recheck_interval() { return clock_type::duration(interval_ticks.load(std::memory_order_relaxed)); }

void set_recheck_interval(clock_type::duration interval)
{
    interval_ticks.store(interval.count(), std::memory_order_relaxed);
}

catalog::opened open_recent(const std::string& path)
{
    // Taken before the file is opened, so time spent opening counts toward the entry's age.
    const clock_type::time_point now = clock_type::now();
    catalog::opened found;
    if (process_paths().find(path, now, found))
        return found;
    // Runs without the table's lock, so a slow open does not block other paths; two threads may
    // open the same path, and the later store wins.
    found = catalog::open(path);
    process_paths().store(path, now, found);
    return found;
}

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx
