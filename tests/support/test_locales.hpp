#ifndef HALYX_TESTS_SUPPORT_TEST_LOCALES_HPP
#define HALYX_TESTS_SUPPORT_TEST_LOCALES_HPP

#include <gtest/gtest.h>

#include <string>

namespace halyx_test {

/// Whether the C library can open `name` (under LOCPATH as CTest sets it).
bool locale_available(const std::string& name);

/// The message a test prints when a generated locale is missing.
std::string missing_locale_message(const std::string& name);

/// Path of a file below the tests' source or binary directory.
std::string source_path(const std::string& relative);
std::string binary_path(const std::string& relative);

} // namespace halyx_test

/// Fails the current test (it does not skip) when a test locale is missing.
#define HALYX_REQUIRE_LOCALE(name) \
    ASSERT_TRUE(::halyx_test::locale_available(name)) << ::halyx_test::missing_locale_message(name)

#endif
