// The round trip of every display mode over every locale the C library
// supports in a code set other than UTF-8.
#include "legacy_round_trip.hpp"

#include <gtest/gtest.h>

#include <exception>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> legacy_locale_names()
{
    std::vector<std::string> names;
    std::ifstream in(HALYX_LEGACY_LOCALE_NAMES);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

TEST(icu_every_legacy_locale, writes_what_it_reads_back)
{
    const std::vector<std::string> names = legacy_locale_names();
    ASSERT_FALSE(names.empty()) << "no locale names in " HALYX_LEGACY_LOCALE_NAMES;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        try {
            legacy_round_trip::expect_round_trip(name);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

} // namespace
