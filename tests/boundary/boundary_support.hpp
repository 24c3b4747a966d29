#ifndef HALYX_TEST_BOUNDARY_SUPPORT_HPP
#define HALYX_TEST_BOUNDARY_SUPPORT_HPP

#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <locale>
#include <string>

namespace boundary_test {

// A locale whose boundaries come from "icu"; everything else stays with posix.
inline std::locale icu_boundaries(const std::string& name)
{
    namespace hl = halyx::locale;
    hl::localization_backend_manager m = hl::localization_backend_manager::global();
    m.select("icu", hl::cat_boundary);
    hl::generator gen(m);
    return gen(name);
}

} // namespace boundary_test

#endif
