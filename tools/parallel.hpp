// Work spread over threads, with failures brought back to the caller: an
// exception in any job (out of memory, most likely) is rethrown once every
// thread has been joined, instead of ending the process.
#ifndef HALYX_TOOLS_PARALLEL_HPP
#define HALYX_TOOLS_PARALLEL_HPP

#include <algorithm>
#include <cstddef>
#include <exception>
#include <mutex>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <vector>

namespace tool {

/// Threads worth starting for `items` items of work, at most 8. Under an
/// address-space limit fewer: each thread's malloc arena reserves 64 MiB,
/// and an arena that cannot grow makes every allocation retry a failing
/// mmap (minutes of system time) instead of reporting out of memory.
inline std::size_t worker_count(std::size_t items, std::size_t items_per_worker)
{
    std::size_t most = std::min<std::size_t>(8, std::max(1u, std::thread::hardware_concurrency()));
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        most = std::min<std::size_t>(most, static_cast<std::size_t>(limit.rlim_cur / (std::size_t(256) << 20)));
    return std::max<std::size_t>(1, std::min(most, items / std::max<std::size_t>(1, items_per_worker)));
}

/// Calls job(i) for i in [0, n), each on its own thread (job 0 on this one).
template <typename Job>
void run_parallel(std::size_t n, const Job& job)
{
    std::exception_ptr failure;
    std::mutex lock;
    auto guarded = [&](std::size_t i) {
        try {
            job(i);
        } catch (...) {
            const std::lock_guard<std::mutex> hold(lock);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> pool;
    std::size_t started = 1;
    try {
        pool.reserve(n > 0 ? n - 1 : 0);
        for (; started < n; ++started)
            pool.emplace_back(guarded, started);
    } catch (const std::exception&) {
        // no more threads (or no memory for them): the rest runs here
    }
    guarded(0);
    for (std::size_t i = started; i < n; ++i)
        guarded(i);
    for (auto& t : pool)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tool

#endif
