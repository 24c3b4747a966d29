#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_FORMATTER_POOL_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_FORMATTER_POOL_HPP

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace halyx {
namespace locale {
namespace impl_icu {

/// Copies of an ICU object that is not safe to use from two threads at once
/// (date formats, rule-based number formats, parsers). The first is made on
/// first use by `make`; each use borrows a copy for its duration, so a facet
/// shared by threads never makes one per value. A thread keeps the copies
/// of the last few pools it used and borrows them again without the lock
/// that every thread would otherwise take twice per value; at most `keep`
/// other idle copies stay, bounding memory after a burst of threads.
template<typename T>
class formatter_pool {
public:
    using maker = std::function<std::unique_ptr<T>()>;

    explicit formatter_pool(maker make, std::size_t keep = 16)
        : make_(std::move(make)), keep_(keep), serial_(next_serial().fetch_add(1, std::memory_order_relaxed) + 1)
    {
    }
    formatter_pool(const formatter_pool&) = delete;
    formatter_pool& operator=(const formatter_pool&) = delete;

    class lease {
    public:
        lease(formatter_pool& pool, std::unique_ptr<T> item) : pool_(&pool), item_(std::move(item)) {}
        lease(lease&& other) noexcept : pool_(other.pool_), item_(std::move(other.item_)) {}
        lease& operator=(lease&&) = delete;
        ~lease()
        {
            if (item_)
                pool_->give_back(std::move(item_));
        }
        T& operator*() const { return *item_; }
        T* operator->() const { return item_.get(); }

    private:
        formatter_pool* pool_;
        std::unique_ptr<T> item_;
    };

    /// A copy for this caller alone; returned to the pool when the lease ends.
    lease borrow()
    {
        if (thread_copies* mine = thread_copies::of_this_thread())
            if (std::unique_ptr<T> kept = mine->take(serial_))
                return lease(*this, std::move(kept));
        std::unique_ptr<T> item;
        {
            const std::lock_guard<std::mutex> guard(lock_);
            if (!idle_.empty()) {
                item = std::move(idle_.back());
                idle_.pop_back();
            } else if (!prototype_) {
                prototype_ = make_();
            }
            if (!item)
                item.reset(prototype_->clone());
        }
        return lease(*this, std::move(item));
    }

private:
    // A thread's copies by the serial of their pool, which is never reused:
    // a copy kept for a pool that is gone is never lent again, only freed
    // when displaced or when the thread ends.
    class thread_copies {
    public:
        explicit thread_copies(bool* retired) : retired_(retired) {}
        thread_copies(const thread_copies&) = delete;
        thread_copies& operator=(const thread_copies&) = delete;
        ~thread_copies() { *retired_ = true; }

        // Null once the thread's copies are destroyed (its last destructors).
        static thread_copies* of_this_thread()
        {
            thread_local bool retired = false;
            if (retired)
                return nullptr;
            thread_local thread_copies mine(&retired);
            return &mine;
        }

        std::unique_ptr<T> take(std::uint64_t serial)
        {
            for (std::size_t i = 0; i < slots; ++i)
                if (serial_[i] == serial)
                    return std::move(item_[i]);
            return nullptr;
        }

        // False when the thread holds a copy of that pool already (a nested use).
        bool keep(std::uint64_t serial, std::unique_ptr<T>& item)
        {
            for (std::size_t i = 0; i < slots; ++i) {
                if (serial_[i] == serial) {
                    if (item_[i])
                        return false;
                    item_[i] = std::move(item);
                    return true;
                }
            }
            const std::size_t i = next_;
            next_ = (next_ + 1) % slots;
            serial_[i] = serial;
            item_[i] = std::move(item);
            return true;
        }

    private:
        static constexpr std::size_t slots = 4;
        std::uint64_t serial_[slots] = {};
        std::unique_ptr<T> item_[slots];
        std::size_t next_ = 0;
        bool* retired_;
    };

    static std::atomic<std::uint64_t>& next_serial()
    {
        static std::atomic<std::uint64_t> n{0};
        return n;
    }

    void give_back(std::unique_ptr<T> item)
    {
        if (thread_copies* mine = thread_copies::of_this_thread())
            if (mine->keep(serial_, item))
                return;
        const std::lock_guard<std::mutex> guard(lock_);
        if (idle_.size() < keep_)
            idle_.push_back(std::move(item));
    }

    maker make_;
    std::size_t keep_;
    std::uint64_t serial_;
    std::mutex lock_;
    std::unique_ptr<T> prototype_;
    std::vector<std::unique_ptr<T>> idle_;
};

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
