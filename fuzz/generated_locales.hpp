#ifndef HALYX_FUZZ_GENERATED_LOCALES_HPP
#define HALYX_FUZZ_GENERATED_LOCALES_HPP

// A few locales made once per process by each backend, for targets that
// fuzz the facets rather than the opening of locales (which glibc makes slow
// and leaky when repeated thousands of times).

#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace halyx_fuzz {

/// The backends this build has: posix, std and, with ICU, icu.
inline const std::vector<std::string>& backends()
{
    static const std::vector<std::string> b = halyx::locale::localization_backend_manager::global().get_all_backends();
    return b;
}

/// `name` with every category made by `backend`.
inline const std::locale& generated(const std::string& backend, const std::string& name)
{
    static std::map<std::pair<std::string, std::string>, std::locale> made;
    const auto key = std::make_pair(backend, name);
    auto it = made.find(key);
    if (it == made.end()) {
        halyx::locale::localization_backend_manager m = halyx::locale::localization_backend_manager::global();
        m.select(backend);
        it = made.emplace(key, halyx::locale::generator(m)(name)).first;
    }
    return it->second;
}

/// One of `names` and one of the backends, picked by a byte.
template<std::size_t N>
const std::locale& pick(std::uint8_t selector, const char* const (&names)[N], std::string* name = nullptr,
                        std::string* backend = nullptr)
{
    const std::string& b = backends()[selector % backends().size()];
    const char* n = names[(selector / backends().size()) % N];
    if (name)
        *name = n;
    if (backend)
        *backend = b;
    return generated(b, n);
}

} // namespace halyx_fuzz

#endif
