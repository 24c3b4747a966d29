// The catalog facet of a locale, found once per locale and thread: every
// gettext-style call asks for it, and has_facet plus use_facet cost two
// dynamic_casts, more than the lookup in the catalog itself.
#include <halyx/locale/message.hpp>

#include <cstring>
#include <locale>

namespace halyx {
namespace locale {
namespace details {

namespace {

// libstdc++ and libc++ hold one pointer to the shared implementation: two
// locales with the same bits have the same facets.
#if defined(__GLIBCXX__) || defined(_LIBCPP_VERSION)
constexpr bool bits_identify = sizeof(std::locale) == sizeof(const void*);
#else
constexpr bool bits_identify = false;
#endif

const void* identity(const std::locale& loc)
{
    const void* p = nullptr;
    std::memcpy(&p, reinterpret_cast<const unsigned char*>(&loc), sizeof p);
    return p;
}

template<typename CharType>
const message_format<CharType>* looked_up(const std::locale& loc)
{
    return std::has_facet<message_format<CharType>>(loc) ? &std::use_facet<message_format<CharType>>(loc) : nullptr;
}

constexpr unsigned slots = 4;

// What each call reads: no destructor, so it is still there while the
// thread's other destructors run (and may translate).
template<typename CharType>
struct recent {
    const void* identity[slots];
    const message_format<CharType>* facet[slots];
    unsigned next;
    bool retired;
};

template<typename CharType>
recent<CharType>& this_thread()
{
    thread_local recent<CharType> r{};
    return r;
}

// The copies that keep the remembered locales, and so their identities,
// from being freed and reused.
template<typename CharType>
struct kept_locales {
    std::locale loc[slots];
    ~kept_locales()
    {
        recent<CharType>& r = this_thread<CharType>();
        r.retired = true;
        for (const void*& i : r.identity)
            i = nullptr;
    }
};

template<typename CharType>
const message_format<CharType>* cached(const std::locale& loc)
{
    if (!bits_identify)
        return looked_up<CharType>(loc);
    recent<CharType>& r = this_thread<CharType>();
    const void* const id = identity(loc);
    for (unsigned i = 0; i < slots; ++i)
        if (r.identity[i] == id)
            return r.facet[i];
    if (r.retired)
        return looked_up<CharType>(loc);
    thread_local kept_locales<CharType> kept;
    const unsigned i = r.next;
    r.next = (i + 1) % slots;
    r.identity[i] = nullptr; // the displaced locale may run facet destructors
    kept.loc[i] = loc;
    r.facet[i] = looked_up<CharType>(loc);
    r.identity[i] = id;
    return r.facet[i];
}

} // namespace

template<>
const message_format<char>* catalogs_of<char>(const std::locale& loc)
{
    return cached<char>(loc);
}

template<>
const message_format<wchar_t>* catalogs_of<wchar_t>(const std::locale& loc)
{
    return cached<wchar_t>(loc);
}

} // namespace details
} // namespace locale
} // namespace halyx
