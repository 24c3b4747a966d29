// Checks of one locale's numbers and currency amounts through a backend,
// shared by the test suite (a fixture of locales) and by the survey program
// that scripts/survey_locales.sh runs over every locale glibc has.
#ifndef HALYX_TESTS_FORMATTING_LOCALE_ROUND_TRIPS_HPP
#define HALYX_TESTS_FORMATTING_LOCALE_ROUND_TRIPS_HPP

#include <string>
#include <vector>

namespace halyx_test {

/// Locale numbers written in number mode against the C library's %'ld and
/// %'.2f under uselocale, and read back. One line per problem.
std::vector<std::string> number_problems(const std::string& backend, const std::string& locale);

/// Currency amounts, national and ISO, positive and negative, written in
/// currency mode and read back (narrow and, for posix, wide). One line per
/// problem.
std::vector<std::string> currency_problems(const std::string& backend, const std::string& locale);

} // namespace halyx_test

#endif
