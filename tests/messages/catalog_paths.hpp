/*
 * Turns a layout, language and domain into the path of a compiled test catalog under the directory
 * that HALYX_TEST_CATALOGS names, and reads such a file whole into memory.
 */
#ifndef HALYX_TESTS_MESSAGES_CATALOG_PATHS_HPP
#define HALYX_TESTS_MESSAGES_CATALOG_PATHS_HPP

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace halyx_test {

/// Root of the catalogs that msgfmt compiled for these tests.
inline std::string catalogs_dir() { return HALYX_TEST_CATALOGS; }

/// catalogs/<layout>/<lang>/LC_MESSAGES/<domain>.mo
inline std::string catalog_path(const std::string& layout, const std::string& lang, const std::string& domain)
{
    return catalogs_dir() + "/" + layout + "/" + lang + "/LC_MESSAGES/" + domain + ".mo";
}

inline std::vector<char> read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file throws here, so that it is not mistaken for an empty catalog.
    if (!in)
        throw std::runtime_error("cannot open test catalog " + path);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace halyx_test

#endif
