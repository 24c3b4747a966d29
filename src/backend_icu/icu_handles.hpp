#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_ICU_HANDLES_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_ICU_HANDLES_HPP

#include <unicode/ubrk.h>
#include <unicode/ucasemap.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unicode/utext.h>

#include <memory>

namespace halyx {
namespace locale {
namespace impl_icu {

/// Closes one ICU C handle; a null handle is left alone.
template<typename Handle, void (*Close)(Handle*)>
struct icu_closer {
    void operator()(Handle* h) const noexcept
    {
        if (h != nullptr)
            Close(h);
    }
};

/// Sole ownership of one ICU C handle each.
using collator_handle = std::unique_ptr<UCollator, icu_closer<UCollator, ucol_close>>;
using casemap_handle = std::unique_ptr<UCaseMap, icu_closer<UCaseMap, ucasemap_close>>;
using converter_handle = std::unique_ptr<UConverter, icu_closer<UConverter, ucnv_close>>;
using break_iterator_handle = std::unique_ptr<UBreakIterator, icu_closer<UBreakIterator, ubrk_close>>;

/// utext_close returns its argument, so it needs a closer of its own.
struct text_closer {
    void operator()(UText* t) const noexcept
    {
        if (t != nullptr)
            utext_close(t);
    }
};
using text_handle = std::unique_ptr<UText, text_closer>;

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
