#ifndef HALYX_LOCALE_SRC_CORE_CATALOG_PROBLEM_LOG_HPP
#define HALYX_LOCALE_SRC_CORE_CATALOG_PROBLEM_LOG_HPP

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace halyx {
namespace locale {
namespace details {

/// The catalog files a generator's locales skipped, each once with its
/// latest reason, the most recent `capacity` files. Thread-safe.
class catalog_problem_log {
public:
    static constexpr std::size_t capacity = 64;

    void add(const std::string& file_name, const std::string& problem);
    std::vector<std::pair<std::string, std::string>> entries() const;

private:
    mutable std::mutex lock_;
    std::deque<std::pair<std::string, std::string>> entries_;
};

/// Marks one generate() on this thread: what the catalog facets built in it
/// report goes to `log`, and current_generation() tells this call from any
/// other. Nested scopes restore the outer.
class catalog_problem_scope {
public:
    explicit catalog_problem_scope(catalog_problem_log* log);
    catalog_problem_scope(const catalog_problem_scope&) = delete;
    catalog_problem_scope& operator=(const catalog_problem_scope&) = delete;
    ~catalog_problem_scope();

private:
    catalog_problem_log* outer_;
    std::uint64_t outer_generation_;
};

/// A number of the generate() running on this thread, never the same for
/// two calls; 0 outside one.
std::uint64_t current_generation();

/// Records a skipped catalog in the log of the generation running on this
/// thread; nothing outside one.
void report_catalog_problem(const std::string& file_name, const std::string& problem);

} // namespace details
} // namespace locale
} // namespace halyx

#endif
