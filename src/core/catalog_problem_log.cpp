/*
 * Collects problems with catalog files per thread and scope. A catalog_problem_scope makes its log
 * the thread's current one, report_catalog_problem writes to that log, and the destructor restores
 * the outer log and generation, so scopes must end in reverse order on their own thread.
 */
#include "core/catalog_problem_log.hpp"

#include <algorithm>
#include <atomic>

namespace halyx {
namespace locale {
namespace details {

namespace {

thread_local catalog_problem_log* current_log = nullptr;
thread_local std::uint64_t generation = 0;
std::atomic<std::uint64_t> generations{0};

} // namespace

void catalog_problem_log::add(const std::string& file_name, const std::string& problem)
{
    std::lock_guard<std::mutex> guard(lock_);
    const auto same = std::find_if(entries_.begin(), entries_.end(),
                                   [&](const std::pair<std::string, std::string>& e) { return e.first == file_name; });
    // A file keeps only its latest problem, which moves to the end, so the front is the oldest
    // entry.
    if (same != entries_.end())
        entries_.erase(same);
    entries_.emplace_back(file_name, problem);
    if (entries_.size() > capacity)
        entries_.pop_front();
}

std::vector<std::pair<std::string, std::string>> catalog_problem_log::entries() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return {entries_.begin(), entries_.end()};
}

catalog_problem_scope::catalog_problem_scope(catalog_problem_log* log)
    : outer_(current_log), outer_generation_(generation)
{
    current_log = log;
    // The shared counter gives scopes in all threads distinct numbers from 1 on; 0 means no scope
    // is open.
    generation = generations.fetch_add(1, std::memory_order_relaxed) + 1;
}

catalog_problem_scope::~catalog_problem_scope()
{
    current_log = outer_;
    generation = outer_generation_;
}

std::uint64_t current_generation()
{
    return generation;
}

void report_catalog_problem(const std::string& file_name, const std::string& problem)
{
    if (current_log != nullptr)
        current_log->add(file_name, problem);
}

} // namespace details
} // namespace locale
} // namespace halyx
