#ifndef HALYX_LOCALE_SRC_MESSAGES_ENTRY_SLOTS_HPP
#define HALYX_LOCALE_SRC_MESSAGES_ENTRY_SLOTS_HPP

#include <atomic>
#include <cstddef>
#include <memory>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// One atomic slot per catalog entry, zero until first set, allocated in
/// chunks as entries are touched: memory follows the entries used, not the
/// catalog. at() never locks; two threads touching a new chunk at once both
/// build it and the loser frees its own.
template<typename Slot>
class entry_slots {
public:
    explicit entry_slots(std::size_t entries)
        : count_((entries + chunk_size - 1) / chunk_size), chunks_(new std::atomic<Slot*>[count_]())
    {
    }
    entry_slots(const entry_slots&) = delete;
    entry_slots& operator=(const entry_slots&) = delete;
    ~entry_slots()
    {
        for (std::size_t i = 0; i < count_; ++i)
            delete[] chunks_[i].load(std::memory_order_relaxed);
    }

    /// The slot of entry `j` (j below the count given at construction).
    Slot& at(std::size_t j) const
    {
        std::atomic<Slot*>& chunk = chunks_[j / chunk_size];
        Slot* c = chunk.load(std::memory_order_acquire);
        if (c == nullptr) {
            Slot* fresh = new Slot[chunk_size]();
            if (chunk.compare_exchange_strong(c, fresh, std::memory_order_acq_rel, std::memory_order_acquire))
                c = fresh;
            else
                delete[] fresh;
        }
        return c[j % chunk_size];
    }

    /// Calls `f` with every slot of the chunks built so far.
    template<typename F>
    void for_each_built(F f) const
    {
        for (std::size_t i = 0; i < count_; ++i)
            if (Slot* c = chunks_[i].load(std::memory_order_acquire))
                for (std::size_t k = 0; k < chunk_size; ++k)
                    f(c[k]);
    }

private:
    static constexpr std::size_t chunk_size = 256;
    std::size_t count_;
    std::unique_ptr<std::atomic<Slot*>[]> chunks_;
};

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
