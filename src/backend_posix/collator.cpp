#include "backend_posix/collator.hpp"
#include "formatting/cached_facet.hpp"

#include "backend_posix/factories.hpp"
#include "messages/pjw_hash.hpp"

#include <halyx/locale/categories.hpp>
#include <halyx/locale/collator.hpp>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>
#include <stdexcept>
#include <typeinfo>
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

/// A NUL-terminated copy of [b, e) that lives on the stack when short, so
/// comparing two words does not allocate. Its NUL-separated pieces are C
/// strings in place.
template<typename CharType>
class terminated_copy {
public:
    terminated_copy(const CharType* b, const CharType* e) : size_(static_cast<std::size_t>(e - b))
    {
        CharType* p = local_;
        if (size_ >= sizeof(local_) / sizeof(CharType)) {
            heap_.reset(new CharType[size_ + 1]);
            p = heap_.get();
        }
        if (size_ != 0)
            std::memcpy(p, b, size_ * sizeof(CharType));
        p[size_] = CharType();
        str_ = p;
    }
    terminated_copy(const terminated_copy&) = delete;
    terminated_copy& operator=(const terminated_copy&) = delete;

    const CharType* c_str() const { return str_; }
    const CharType* end() const { return str_ + size_; }

private:
    CharType local_[256 / sizeof(CharType)];
    std::unique_ptr<CharType[]> heap_;
    const CharType* str_;
    std::size_t size_;
};

/// The C library's key of the C string `s` of `n` units appended to `key`.
template<typename CharType>
void append_key(std::basic_string<CharType>& key, const CharType* s, std::size_t n, locale_t l)
{
    // glibc's keys run to about seven units per character: a first buffer
    // that size saves the second, equally slow call.
    const std::size_t start = key.size();
    std::size_t room = 8 * n + 16;
    key.resize(start + room);
    std::size_t len = xfrm(&key[start], s, room, l);
    if (len >= room) {
        room = len + 1;
        key.resize(start + room);
        len = xfrm(&key[start], s, room, l);
        if (len >= room) // the C library changed its mind: keep what fits
            len = room - 1;
    }
    key.resize(start + len);
}

posix_locale checked(posix_locale lc)
{
    if (!lc)
        throw std::invalid_argument("collator needs an open POSIX locale");
    return lc;
}

// The C functions stop at a NUL, so text is compared, and keyed, piece by
// NUL-separated piece, as std::collate_byname does over the same functions:
// the first piece that differs decides, and a text that runs out of pieces
// first sorts first. Only texts equal so far pay for finding their NULs.
template<typename CharType>
int compare_pieces(const CharType* p, const CharType* end1, const CharType* q, const CharType* end2, locale_t l)
{
    for (;;) {
        const int r = coll(p, q, l);
        if (r != 0)
            return r < 0 ? -1 : 1;
        p += std::char_traits<CharType>::length(p);
        q += std::char_traits<CharType>::length(q);
        if (p == end1 || q == end2)
            return p == end1 ? (q == end2 ? 0 : -1) : 1;
        ++p;
        ++q;
    }
}

template<typename CharType>
const CharType* empty_if_null(const CharType* s)
{
    static const CharType none[1] = {};
    return s != nullptr ? s : none;
}

} // namespace

template<typename CharType>
collator<CharType>::collator(posix_locale lc, std::size_t refs)
    : std::collate<CharType>(refs), lc_(checked(std::move(lc))), l_(lc_.get())
{
}

template<typename CharType>
int collator<CharType>::compare_terminated(const CharType* a, std::size_t na, const CharType* b, std::size_t nb) const
{
    a = empty_if_null(a);
    b = empty_if_null(b);
    return compare_pieces(a, a + na, b, b + nb, l_);
}

template<typename CharType>
int collator<CharType>::do_compare(const CharType* b1, const CharType* e1, const CharType* b2,
                                   const CharType* e2) const
{
    const std::size_t n1 = static_cast<std::size_t>(e1 - b1);
    const std::size_t n2 = static_cast<std::size_t>(e2 - b2);
    // Words fit one stack buffer, copied and terminated both at once.
    CharType local[256 / sizeof(CharType)];
    std::unique_ptr<CharType[]> heap;
    CharType* p = local;
    if (n1 + n2 + 2 > sizeof(local) / sizeof(CharType)) {
        heap.reset(new CharType[n1 + n2 + 2]);
        p = heap.get();
    }
    CharType* q = p + n1 + 1;
    if (n1 != 0)
        std::memcpy(p, b1, n1 * sizeof(CharType));
    p[n1] = CharType();
    if (n2 != 0)
        std::memcpy(q, b2, n2 * sizeof(CharType));
    q[n2] = CharType();
    return compare_pieces<CharType>(p, p + n1, q, q + n2, l_);
}

// The pieces' keys joined by a NUL: no key holds one, so a shorter run of
// pieces sorts first here too.
template<typename CharType>
typename collator<CharType>::string_type collator<CharType>::do_transform(const CharType* b,
                                                                          const CharType* e) const
{
    const locale_t l = l_;
    const terminated_copy<CharType> text(b, e);
    string_type key;
    for (const CharType* p = text.c_str();; ++p) {
        const std::size_t n = std::char_traits<CharType>::length(p);
        append_key(key, p, n, l);
        p += n;
        if (p == text.end())
            break;
        key.push_back(CharType());
    }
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

namespace {

template<typename CharType>
int compare_in_place(const std::collate<CharType>& facet, const CharType* a, std::size_t na, const CharType* b,
                     std::size_t nb)
{
    // The class is final and its type_info this library's own: one address
    // tells it apart, where a dynamic_cast would cost as much as the compare.
    if (&typeid(facet) == &typeid(collator<CharType>))
        return static_cast<const collator<CharType>&>(facet).compare_terminated(a, na, b, nb);
    return facet.compare(a, a + na, b, b + nb);
}

} // namespace
} // namespace impl_posix

namespace details {

int compare_terminated(const std::collate<char>& facet, const char* a, std::size_t na, const char* b, std::size_t nb)
{
    return impl_posix::compare_in_place(facet, a, na, b, nb);
}

int compare_terminated(const std::collate<wchar_t>& facet, const wchar_t* a, std::size_t na, const wchar_t* b,
                       std::size_t nb)
{
    return impl_posix::compare_in_place(facet, a, na, b, nb);
}

int compare_terminated(const std::locale& loc, const char* a, std::size_t na, const char* b, std::size_t nb)
{
    return impl_posix::compare_in_place(*impl::cached_facet<std::collate<char>>(loc), a, na, b, nb);
}

int compare_terminated(const std::locale& loc, const wchar_t* a, std::size_t na, const wchar_t* b, std::size_t nb)
{
    return impl_posix::compare_in_place(*impl::cached_facet<std::collate<wchar_t>>(loc), a, na, b, nb);
}

} // namespace details
} // namespace locale
} // namespace halyx
