#ifndef HALYX_LOCALE_SRC_FORMATTING_CACHED_FACET_HPP
#define HALYX_LOCALE_SRC_FORMATTING_CACHED_FACET_HPP

#include <cstring>
#include <locale>

namespace halyx {
namespace locale {
namespace impl {

/// The Facet of `loc` (null when it has none), remembered per thread for
/// the last few locales asked about: has_facet and use_facet each cost a
/// dynamic_cast, more than many of the calls that need the facet. The
/// thread keeps a copy of each of those locales until others displace them,
/// so that a remembered locale is never freed and its storage reused by
/// another one.
template<typename Facet>
const Facet* cached_facet(const std::locale& loc);

namespace facet_cache_detail {

// libstdc++ and libc++ hold one pointer to the shared implementation: two
// locales with the same bits have the same facets.
#if defined(__GLIBCXX__) || defined(_LIBCPP_VERSION)
constexpr bool bits_identify = sizeof(std::locale) == sizeof(const void*);
#else
constexpr bool bits_identify = false;
#endif

inline const void* identity(const std::locale& loc)
{
    const void* p = nullptr;
    std::memcpy(&p, reinterpret_cast<const unsigned char*>(&loc), sizeof p);
    return p;
}

template<typename Facet>
const Facet* looked_up(const std::locale& loc)
{
    return std::has_facet<Facet>(loc) ? &std::use_facet<Facet>(loc) : nullptr;
}

constexpr unsigned slots = 4;

// What each call reads: no destructor, so it is still there while the
// thread's other destructors run (and may use facets).
template<typename Facet>
struct recent {
    const void* identity[slots];
    const Facet* facet[slots];
    unsigned next;
    bool retired;
};

template<typename Facet>
recent<Facet>& this_thread()
{
    thread_local recent<Facet> r{};
    return r;
}

// The copies that keep the remembered locales alive.
template<typename Facet>
struct kept_locales {
    std::locale loc[slots];
    ~kept_locales()
    {
        recent<Facet>& r = this_thread<Facet>();
        r.retired = true;
        for (const void*& i : r.identity)
            i = nullptr;
    }
};

} // namespace facet_cache_detail

template<typename Facet>
const Facet* cached_facet(const std::locale& loc)
{
    namespace d = facet_cache_detail;
    if (!d::bits_identify)
        return d::looked_up<Facet>(loc);
    d::recent<Facet>& r = d::this_thread<Facet>();
    const void* const id = d::identity(loc);
    for (unsigned i = 0; i < d::slots; ++i)
        if (r.identity[i] == id)
            return r.facet[i];
    if (r.retired)
        return d::looked_up<Facet>(loc);
    thread_local d::kept_locales<Facet> kept;
    const unsigned i = r.next;
    r.next = (i + 1) % d::slots;
    r.identity[i] = nullptr; // the displaced locale may run facet destructors
    kept.loc[i] = loc;
    r.facet[i] = d::looked_up<Facet>(loc);
    r.identity[i] = id;
    return r.facet[i];
}

} // namespace impl
} // namespace locale
} // namespace halyx

#endif
