#include "run_command.hpp"
#include "test_locales.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace {

using halyx_test::run_command;
using halyx_test::run_tool;

std::string german_words()
{
    std::ifstream f(halyx_test::source_path("tool/data/german_words.txt"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::size_t position(const std::vector<std::string>& v, const std::string& word)
{
    return static_cast<std::size_t>(std::find(v.begin(), v.end(), word) - v.begin());
}

TEST(tool_sort, german_words_sort_as_the_c_library_collates_them)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::string input = german_words();
    const auto r = run_tool({"sort", "de_DE.UTF-8"}, input);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto sorted = lines(r.out);

    // Umlauts sort with their base letters, not after z as bytes would have it.
    const std::pair<const char*, const char*> before[] = {
        {"Apfel", "Äpfel"}, {"Äpfel", "Arm"}, {"Ärger", "Bahn"}, {"Bär", "Ehre"}, {"Ofen", "Öl"},
        {"Öl", "Pause"}, {"Übel", "Uhr"}, {"Zoo", "Zürich"}, {"Zuber", "Zürich"}, {"Haus", "Häuser"}};
    for (const auto& p : before)
        EXPECT_LT(position(sorted, p.first), position(sorted, p.second)) << p.first << " < " << p.second;

    // The same order and bytes as sort(1) in that locale.
    const auto peer = run_command({"env", "LC_ALL=de_DE.UTF-8", "sort"}, input);
    ASSERT_EQ(peer.status, 0) << peer.err;
    EXPECT_EQ(r.out, peer.out);
    EXPECT_EQ(std::multiset<std::string>(sorted.begin(), sorted.end()).size(), lines(input).size());
}

TEST(tool_sort, reverse_and_unique_match_sort_1)
{
    HALYX_REQUIRE_LOCALE("de_DE.UTF-8");
    const std::string input = german_words() + german_words() + "Apfel";  // duplicates, last line unterminated
    const struct {
        std::vector<std::string> ours, peer;
    } cases[] = {
        {{"--reverse"}, {"-r"}},
        {{"--unique"}, {"-u"}},
        {{"-u", "-r"}, {"-u", "-r"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> ours{"sort", "de_DE.UTF-8"}, peer{"env", "LC_ALL=de_DE.UTF-8", "sort"};
        ours.insert(ours.end(), c.ours.begin(), c.ours.end());
        peer.insert(peer.end(), c.peer.begin(), c.peer.end());
        const auto r = run_tool(ours, input);
        const auto p = run_command(peer, input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, p.out) << ours.back();
    }
}

TEST(tool_sort, the_c_locale_sorts_bytes)
{
    const auto r = run_tool({"sort", "C"}, "b\n\xc3\x84\nB\na\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "B\na\nb\n\xc3\x84\n");
}

} // namespace
