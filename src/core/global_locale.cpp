#include <halyx/locale/global_locale.hpp>

#include <atomic>
#include <mutex>

namespace halyx {
namespace locale {

namespace {

// The copy set last, and its generation (0: never set). Each thread keeps a
// copy of its own and compares generations: a read of one shared word, where
// copying a shared locale would write its reference count.
struct global_copy {
    std::mutex lock;
    std::locale loc;
    std::atomic<unsigned long> generation{0};
};

global_copy& global()
{
    static global_copy g;
    return g;
}

struct thread_copy {
    unsigned long generation = 0;
    std::locale loc;
};

} // namespace

std::locale set_global_locale(const std::locale& loc)
{
    global_copy& g = global();
    const std::lock_guard<std::mutex> guard(g.lock);
    std::locale previous = std::locale::global(loc);
    g.loc = loc;
    g.generation.store(g.generation.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    return previous;
}

namespace details {

const std::locale& default_locale()
{
    thread_local thread_copy mine;
    global_copy& g = global();
    const unsigned long now = g.generation.load(std::memory_order_acquire);
    if (now == 0) {
        mine.loc = std::locale();
    } else if (now != mine.generation) {
        const std::lock_guard<std::mutex> guard(g.lock);
        mine.loc = g.loc;
        mine.generation = g.generation.load(std::memory_order_relaxed);
    }
    return mine.loc;
}

} // namespace details

} // namespace locale
} // namespace halyx
