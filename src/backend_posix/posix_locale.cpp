#include "backend_posix/posix_locale.hpp"

#include <langinfo.h>

#include <cstdlib>
#include <new>

namespace halyx {
namespace locale {
namespace impl_posix {

void posix_locale::free_locale_by_ptr(locale_t* cell) noexcept
{
    if (cell == nullptr)
        return;
    freelocale(*cell);
    delete cell;
}

posix_locale::posix_locale(locale_t adopted)
{
    locale_t* cell = new (std::nothrow) locale_t(adopted);
    if (cell == nullptr) {
        freelocale(adopted);
        throw std::bad_alloc();
    }
    // shared_ptr calls the deleter itself when its control block cannot be allocated.
    cell_ = std::shared_ptr<const locale_t>(cell, &free_locale_by_ptr);
}

posix_locale posix_locale::open(const std::string& name)
{
    locale_t l = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
    if (l == static_cast<locale_t>(0))
        return posix_locale();
    return posix_locale(l);
}

const char* posix_locale::codeset() const
{
    return nl_langinfo_l(CODESET, get());
}

int posix_locale::max_char_length() const
{
    // MB_CUR_MAX answers for the calling thread's locale only.
    const thread_locale_scope scope(get());
    return static_cast<int>(MB_CUR_MAX);
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
