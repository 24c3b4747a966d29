// Every backend of this build is listed and makes a locale that knows its name.
#include "contract_backends.hpp"

#include <halyx/locale/info.hpp>

namespace {

using halyx_contract::backend_test;

TEST(contract_backends, the_build_lists_posix_and_std_and_icu_where_built)
{
    const auto names = halyx_contract::backends();
    std::vector<std::string> expected{"posix", "std"};
#if HALYX_TEST_WITH_ICU
    expected.push_back("icu");
#endif
    EXPECT_EQ(names, expected);
}

class contract_info : public backend_test {};

TEST_P(contract_info, describes_the_name_asked_for)
{
    const std::locale loc = make("de_DE.UTF-8");
    const auto& inf = std::use_facet<halyx::locale::info>(loc);
    EXPECT_EQ(inf.language(), "de");
    EXPECT_EQ(inf.country(), "DE");
    EXPECT_TRUE(inf.utf8());
}

HALYX_CONTRACT_SUITE(contract_info);

} // namespace
