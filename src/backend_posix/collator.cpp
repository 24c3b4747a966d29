#include "backend_posix/collator.hpp"

#include "backend_posix/factories.hpp"
#include "messages/pjw_hash.hpp"

#include <halyx/locale/categories.hpp>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <stdexcept>
#include <string.h>
#include <wchar.h>

namespace halyx {
namespace locale {
namespace impl_posix {
namespace {

int coll(const char* a, const char* b, locale_t l) { return strcoll_l(a, b, l); }
int coll(const wchar_t* a, const wchar_t* b, locale_t l) { return wcscoll_l(a, b, l); }
std::size_t xfrm(char* out, const char* in, std::size_t n, locale_t l) { return strxfrm_l(out, in, n, l); }
std::size_t xfrm(wchar_t* out, const wchar_t* in, std::size_t n, locale_t l) { return wcsxfrm_l(out, in, n, l); }

/// A NUL-terminated copy of [b, e) that lives on the stack when short, so the
/// common comparison of two words does not allocate.
template<typename CharType>
class terminated_copy {
public:
    terminated_copy(const CharType* b, const CharType* e)
    {
        const std::size_t n = static_cast<std::size_t>(e - b);
        CharType* p = local_;
        if (n >= sizeof(local_) / sizeof(CharType)) {
            heap_.reset(new CharType[n + 1]);
            p = heap_.get();
        }
        if (n != 0)
            std::memcpy(p, b, n * sizeof(CharType));
        p[n] = CharType();
        str_ = p;
    }
    terminated_copy(const terminated_copy&) = delete;
    terminated_copy& operator=(const terminated_copy&) = delete;

    const CharType* c_str() const { return str_; }

private:
    CharType local_[256 / sizeof(CharType)];
    std::unique_ptr<CharType[]> heap_;
    const CharType* str_;
};

posix_locale checked(posix_locale lc)
{
    if (!lc)
        throw std::invalid_argument("collator needs an open POSIX locale");
    return lc;
}

} // namespace

template<typename CharType>
collator<CharType>::collator(posix_locale lc, std::size_t refs)
    : std::collate<CharType>(refs), lc_(checked(std::move(lc)))
{
}

template<typename CharType>
int collator<CharType>::do_compare(const CharType* b1, const CharType* e1, const CharType* b2,
                                   const CharType* e2) const
{
    const terminated_copy<CharType> left(b1, e1);
    const terminated_copy<CharType> right(b2, e2);
    const int r = coll(left.c_str(), right.c_str(), *lc_);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

template<typename CharType>
typename collator<CharType>::string_type collator<CharType>::do_transform(const CharType* b,
                                                                          const CharType* e) const
{
    const string_type in(b, e);
    // glibc's keys run to about seven units per character: a first buffer
    // that size saves the second, equally slow call.
    string_type key(8 * in.size() + 16, CharType());
    std::size_t n = xfrm(&key[0], in.c_str(), key.size(), *lc_);
    if (n >= key.size()) {
        key.assign(n + 1, CharType());
        n = xfrm(&key[0], in.c_str(), key.size(), *lc_);
        if (n >= key.size()) // the C library changed its mind: keep what fits
            n = key.size() - 1;
    }
    key.resize(n);
    key.shrink_to_fit();
    return key;
}

template<typename CharType>
long collator<CharType>::do_hash(const CharType* b, const CharType* e) const
{
    const string_type key = this->do_transform(b, e);
    const char* p = reinterpret_cast<const char*>(key.data());
    return static_cast<long>(gnu_gettext::pjw_hash(p, p + key.size() * sizeof(CharType)));
}

template class collator<char>;
template class collator<wchar_t>;

std::locale create_collate(const std::locale& in, posix_locale lc, unsigned type)
{
    switch (type) {
    case chars_narrow: return std::locale(in, new collator<char>(std::move(lc)));
    case chars_wide: return std::locale(in, new collator<wchar_t>(std::move(lc)));
    default: return in;
    }
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
