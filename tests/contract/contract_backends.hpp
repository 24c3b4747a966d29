#ifndef HALYX_TESTS_CONTRACT_CONTRACT_BACKENDS_HPP
#define HALYX_TESTS_CONTRACT_CONTRACT_BACKENDS_HPP

// Contract tables: one table of rows per behaviour, run over every backend
// this build has. A row carries one expected value; a per-backend value is
// allowed only where the README's backend table documents the difference.

#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

namespace halyx_contract {

/// Every backend the library registers in this build, in registry order.
inline std::vector<std::string> backends()
{
    return halyx::locale::localization_backend_manager::global().get_all_backends();
}

/// A locale made by `backend` alone for every category.
inline std::locale make_locale(const std::string& backend, const std::string& name)
{
    halyx::locale::localization_backend_manager manager = halyx::locale::localization_backend_manager::global();
    manager.select(backend);
    halyx::locale::generator gen(manager);
    gen.locale_cache_enabled(false);
    return gen(name);
}

/// The fixture every contract suite derives from: the parameter is the backend name.
class backend_test : public ::testing::TestWithParam<std::string> {
protected:
    const std::string& backend() const { return GetParam(); }
    std::locale make(const std::string& name) const { return make_locale(GetParam(), name); }
};

inline std::string backend_param_name(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

} // namespace halyx_contract

/// Runs every TEST_P of `suite` once per backend of this build. A new backend
/// gets every contract table by being registered.
#define HALYX_CONTRACT_SUITE(suite) \
    INSTANTIATE_TEST_SUITE_P(every_backend, suite, ::testing::ValuesIn(::halyx_contract::backends()), \
                             ::halyx_contract::backend_param_name)

#endif
