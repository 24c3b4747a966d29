#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_COLLATOR_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_COLLATOR_HPP

#include "backend_icu/icu_handles.hpp"
#include "backend_icu/icu_locale.hpp"

#include <halyx/locale/collator.hpp>

#include <array>
#include <atomic>
#include <mutex>
#include <string>

namespace halyx {
namespace locale {
namespace impl_icu {

/// std::collate and the collation levels through ICU's collator for the
/// locale: the standard order is ICU's default for it; the levels are that
/// collator at the level's strength with punctuation and spaces shifted to
/// the quaternary level. Collators are shared by threads for comparing only;
/// each level's is made once, when first asked for. Ill-formed UTF-8
/// compares as U+FFFD, as ICU compares it; invalid legacy or wide text is
/// compared without the invalid units.
template<typename CharType>
class collator : public halyx::locale::collator<CharType> {
public:
    using string_type = std::basic_string<CharType>;
    using level_type = collator_base::level_type;

    explicit collator(icu_locale data, std::size_t refs = 0);

protected:
    int do_compare(const CharType* b1, const CharType* e1, const CharType* b2, const CharType* e2) const override;
    string_type do_transform(const CharType* b, const CharType* e) const override;
    long do_hash(const CharType* b, const CharType* e) const override;

    int do_compare(level_type level, const CharType* b1, const CharType* e1, const CharType* b2,
                   const CharType* e2) const override;
    string_type do_transform(level_type level, const CharType* b, const CharType* e) const override;
    long do_hash(level_type level, const CharType* b, const CharType* e) const override;

private:
    const UCollator* at(level_type level) const
    {
        const auto i = static_cast<std::size_t>(level);
        if (i < ready_.size())
            if (const UCollator* c = ready_[i].load(std::memory_order_acquire))
                return c;
        return make_level(level);
    }
    const UCollator* make_level(level_type level) const;
    int compare_with(const UCollator* c, const CharType* b1, const CharType* e1, const CharType* b2,
                     const CharType* e2) const;
    std::string key_with(const UCollator* c, const CharType* b, const CharType* e) const;

    icu_locale data_;
    bool utf8_;
    collator_handle standard_;
    // Made on first use of each level; the pointers are published once made.
    mutable std::array<collator_handle, 5> levels_;
    mutable std::array<std::atomic<const UCollator*>, 5> ready_{};
    mutable std::mutex making_;
};

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
