#ifndef HALYX_LOCALE_SRC_ENCODINGS_KEPT_PER_NAME_HPP
#define HALYX_LOCALE_SRC_ENCODINGS_KEPT_PER_NAME_HPP

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace halyx {
namespace locale {
namespace impl {

/// Values made from a name (an encoding, a locale) out of data that does
/// not change while the process runs, such as ICU's or iconv's tables:
/// each is made once and shared, and the values of the last `Capacity`
/// names are kept (names come from callers, so the store is bounded).
/// Safe from any thread; two threads asking for a new name at once may
/// both make it, and one of the two is kept.
template<typename Value, std::size_t Capacity>
class kept_per_name {
public:
    template<typename Make>
    std::shared_ptr<const Value> get(const std::string& name, Make make)
    {
        {
            const std::lock_guard<std::mutex> guard(lock_);
            for (const auto& k : kept_)
                if (k.first == name)
                    return k.second;
        }
        std::shared_ptr<const Value> made = make();
        const std::lock_guard<std::mutex> guard(lock_);
        if (kept_.size() == Capacity)
            kept_.pop_front();
        kept_.emplace_back(name, made);
        return made;
    }

private:
    std::mutex lock_;
    std::deque<std::pair<std::string, std::shared_ptr<const Value>>> kept_;
};

} // namespace impl
} // namespace locale
} // namespace halyx

#endif
