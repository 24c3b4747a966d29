#ifndef HALYX_BENCH_COMMON_WARM_LOCALE_HPP
#define HALYX_BENCH_COMMON_WARM_LOCALE_HPP

#include <locale.h>

namespace halyx_bench {

/// Keeps the C library's data for a name loaded, as any live locale of that
/// name does: without it every newlocale reads the locale files again, so a
/// row would measure reading files, not opening a locale.
class warm_locale {
public:
    explicit warm_locale(const char* name) : l_(newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0))) {}
    ~warm_locale()
    {
        if (l_ != static_cast<locale_t>(0))
            freelocale(l_);
    }
    warm_locale(const warm_locale&) = delete;
    warm_locale& operator=(const warm_locale&) = delete;

private:
    locale_t l_;
};

} // namespace halyx_bench

#endif
