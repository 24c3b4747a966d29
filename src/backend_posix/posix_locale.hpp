#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_POSIX_LOCALE_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_POSIX_LOCALE_HPP

#include <halyx/locale/config.hpp>

#include <locale.h>

#include <memory>
#include <string>

namespace halyx {
namespace locale {
namespace impl_posix {

/// Shared ownership of one C library locale_t: the last copy frees it.
/// Every facet that calls a *_l function keeps a copy, so one newlocale
/// serves a whole generated locale and outlives the backend that opened it.
class posix_locale {
public:
    /// Empty: holds no locale.
    posix_locale() = default;

    /// Takes ownership of `adopted` (which must not be null); it is freed
    /// even when this constructor fails to allocate.
    explicit posix_locale(locale_t adopted);

    /// newlocale(LC_ALL_MASK, name); empty when the C library rejects the name.
    static posix_locale open(const std::string& name);

    locale_t get() const noexcept { return cell_ ? *cell_ : static_cast<locale_t>(0); }
    locale_t operator*() const noexcept { return get(); }
    explicit operator bool() const noexcept { return cell_ != nullptr; }

    /// The C library's name of the locale's code set (nl_langinfo CODESET).
    const char* codeset() const;

    /// The longest character of that code set in bytes (MB_CUR_MAX).
    int max_char_length() const;

    /// Number of owners, for tests of lifetime.
    long use_count() const noexcept { return cell_.use_count(); }

private:
    static void free_locale_by_ptr(locale_t* cell) noexcept;

    std::shared_ptr<const locale_t> cell_;
};

/// Makes a locale_t the calling thread's locale while it lives, for the C
/// functions that have no *_l form (mbrtowc, wcrtomb, MB_CUR_MAX).
class thread_locale_scope {
public:
    explicit thread_locale_scope(locale_t l) noexcept : previous_(uselocale(l)) {}
    ~thread_locale_scope() { uselocale(previous_); }
    thread_locale_scope(const thread_locale_scope&) = delete;
    thread_locale_scope& operator=(const thread_locale_scope&) = delete;

private:
    locale_t previous_;
};

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
