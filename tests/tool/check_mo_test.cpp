#include "run_command.hpp"
#include "test_locales.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using halyx_test::run_tool;

std::string catalog(const std::string& name)
{
    return halyx_test::binary_path("tool/catalogs/" + name + ".mo");
}

std::string read_bytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::uint32_t word(const std::string& mo, std::size_t at)
{
    std::uint32_t w = 0;
    for (int i = 3; i >= 0; --i)
        w = (w << 8) | static_cast<unsigned char>(mo[at + static_cast<std::size_t>(i)]);
    return w;
}

void set_word(std::string& mo, std::size_t at, std::uint32_t w)
{
    for (int i = 0; i < 4; ++i)
        mo[at + static_cast<std::size_t>(i)] = static_cast<char>((w >> (8 * i)) & 0xFF);
}

struct catalog_case {
    const char* name;
    std::function<std::string()> file;  // path of the catalog to check
    int status;
    std::vector<const char*> report;    // lines the report must hold
};

void PrintTo(const catalog_case& c, std::ostream* os)
{
    *os << c.name;
}

// A copy of the good catalog with one deliberate fault.
std::function<std::string()> damaged(const char* name, std::function<void(std::string&)> damage)
{
    return [name, damage] {
        std::string mo = read_bytes(catalog("good"));
        damage(mo);
        return halyx_test::scratch_file(std::string(name) + ".mo", mo);
    };
}

std::function<std::string()> compiled(const char* name)
{
    return [name] { return catalog(name); };
}

class check_mo : public ::testing::TestWithParam<catalog_case> {};

TEST_P(check_mo, reports_what_the_library_would_meet)
{
    const auto r = run_tool({"check-mo", GetParam().file()});
    EXPECT_EQ(r.status, GetParam().status) << r.out << r.err;
    for (const char* line : GetParam().report)
        EXPECT_NE(r.out.find(line), std::string::npos) << "missing: " << line << "\n" << r.out;
}

const std::string plural_rule = "  plural rule: (n != 1) (compiles; forms 0..1 for n in 0..1000)";

INSTANTIATE_TEST_SUITE_P(cases, check_mo, ::testing::Values(
    catalog_case{"good", compiled("good"), 0,
                 {"  entries: 5\n", "  byte order: little-endian\n", "  hash table: ", "  charset: UTF-8\n",
                  "(n != 1) (compiles; forms 0..1 for n in 0..1000)", "  library: loads it\n", "  ok\n"}},
    catalog_case{"big_endian", compiled("good_be"), 0, {"  entries: 5\n", "  byte order: big-endian\n", "  ok\n"}},
    catalog_case{"no_hash_table", compiled("good_nohash"), 0,
                 {"  hash table: none (every entry is converted at load time)\n", "  ok\n"}},
    catalog_case{"missing_plural_forms", compiled("few_forms"), 1,
                 {"forms 0..2 for n in 0..1000",
                  "  problem: entry \"{1} file\" has 2 plural forms, the rule needs 3 (n = 0 shows the original)\n",
                  "  1 problem\n"}},
    catalog_case{"rule_that_does_not_compile", compiled("bad_rule"), 1,
                 {"  problem: the plural rule does not compile: n == 1 ? 0 : 1 is used instead\n"}},
    catalog_case{"rule_and_nplurals_beyond_int", compiled("huge_rule"), 1,
                 {"forms 2147483647..2147483647 for n in 0..1000",
                  "  problem: entry \"{1} file\" has 2 plural forms, the rule needs 2147483648 (n = 0 shows the "
                  "original)\n",
                  "  1 problem\n"}},
    catalog_case{"no_charset", compiled("no_charset"), 1,
                 {"  charset: (none)\n", "  problem: no charset in the header",
                  "  problem: the library refuses it: Invalid mo-format, encoding is not specified\n", "  2 problems\n"}},
    catalog_case{"truncated", damaged("truncated", [](std::string& mo) { mo.resize(20); }), 1,
                 {"  problem: not a usable catalog: Bad mo-file format\n"}},
    catalog_case{"bad_magic", damaged("bad_magic", [](std::string& mo) { mo[0] = 'X'; }), 1,
                 {"  problem: not a usable catalog: Invalid file format"}},
    catalog_case{"translation_outside_the_file",
                 damaged("outside", [](std::string& mo) { set_word(mo, word(mo, 16) + 8 * 2 + 4, 0xFFFFFF00u); }), 1,
                 {"  problem: entry 2: Bad mo-file format\n"}},
    catalog_case{"invalid_utf8_in_a_translation",
                 damaged("invalid_utf8", [](std::string& mo) { mo[mo.find("Hallo") + 1] = '\xff'; }), 1,
                 {"  problem: entry \"Hello\" is not valid UTF-8\n", "  problem: the library refuses it: "}},
    catalog_case{"empty_hash_table", damaged("empty_hash", [](std::string& mo) {
                     for (std::uint32_t i = 0; i < word(mo, 20); ++i)
                         set_word(mo, word(mo, 24) + 4 * i, 0);
                 }), 1,
                 {"  problem: entry \"menu | Open\" cannot be found through the hash table\n"}}));

TEST(check_mo_files, each_file_gets_its_report_and_any_problem_sets_status_1)
{
    const auto good = run_tool({"check-mo", catalog("good"), catalog("good_be")});
    EXPECT_EQ(good.status, 0);
    const auto mixed = run_tool({"check-mo", catalog("good"), "/nonexistent/x.mo", catalog("good_be")});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_NE(mixed.out.find(catalog("good") + "\n"), std::string::npos);
    EXPECT_NE(mixed.out.find("/nonexistent/x.mo\n  problem: cannot be opened\n"), std::string::npos) << mixed.out;
    EXPECT_NE(mixed.out.find(catalog("good_be") + "\n"), std::string::npos);
    EXPECT_EQ(run_tool({"check-mo"}).status, 2);
}

} // namespace
