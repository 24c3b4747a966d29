// A program's own static initialisers may run before the library's (in a
// static link they usually do): what they reach must already be set up.
#include <halyx/locale/formatting.hpp>
#include <halyx/locale/generator.hpp>
#include <halyx/locale/info.hpp>
#include <halyx/locale/localization_backend.hpp>

#include "formatting/ios_prop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hl = halyx::locale;

namespace {

struct seen_by_a_static_initialiser {
    std::vector<std::string> backends = hl::localization_backend_manager::global().get_all_backends();
    int slot = hl::impl::ios_prop<hl::ios_info>::get_id();
    bool info_installed = std::has_facet<hl::info>(hl::generator()("C"));
};

const seen_by_a_static_initialiser seen;

TEST(load_time, a_static_initialiser_finds_the_built_in_backends_and_the_slot)
{
    // posix and std, then icu where the library is built with it.
    ASSERT_GE(seen.backends.size(), 2u);
    EXPECT_EQ(seen.backends[0], "posix");
    EXPECT_EQ(seen.backends[1], "std");
    EXPECT_EQ(seen.backends, hl::localization_backend_manager::global().get_all_backends());
    EXPECT_EQ(seen.slot, hl::impl::ios_prop<hl::ios_info>::get_id());
    EXPECT_TRUE(seen.info_installed);
}

} // namespace
