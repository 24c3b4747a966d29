#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_FORMATTER_POOL_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_FORMATTER_POOL_HPP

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
/// shared by threads never makes one per value. At most `keep` idle copies
/// stay, bounding memory after a burst of threads.
template<typename T>
class formatter_pool {
public:
    using maker = std::function<std::unique_ptr<T>()>;

    explicit formatter_pool(maker make, std::size_t keep = 16) : make_(std::move(make)), keep_(keep) {}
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
    void give_back(std::unique_ptr<T> item)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (idle_.size() < keep_)
            idle_.push_back(std::move(item));
    }

    maker make_;
    std::size_t keep_;
    std::mutex lock_;
    std::unique_ptr<T> prototype_;
    std::vector<std::unique_ptr<T>> idle_;
};

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
