/*
 * Runs check-mo on message catalogs and checks the exit status and the lines of its report. The
 * table's cases get their file from a function: compiled() points to a catalog made beforehand,
 * while damaged() changes bytes in a copy of the good one and writes that to a scratch file.
 * word() and set_word() reach the header and tables of such a copy, and so rely on the good
 * catalog being little-endian. Further tests cover several files in one run, files that are not
 * regular, standard input and catalogs installed on the system.
 */
#include "run_command.hpp"
#include "test_locales.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using halyx_test::run_tool;

std::string catalog(const std::string& name)
{
    return halyx_test::binary_path("tool/catalogs/" + name + ".mo");
}

// Reads four bytes with the lowest first, going from the last to the first: 01 02 00 00 gives 2 *
// 256 + 1 = 513. The cast to unsigned char keeps bytes from 0x80 up from spreading their sign bit
// over the word. All four bytes must lie inside the string.
std::uint32_t word(const std::string& mo, std::size_t at)
{
    std::uint32_t w = 0;
    for (int i = 3; i >= 0; --i)
        w = (w << 8) | static_cast<unsigned char>(mo[at + static_cast<std::size_t>(i)]);
    return w;
}

// The inverse of word(): 513 is stored as 01 02 00 00. It overwrites in place and never grows the
// string.
void set_word(std::string& mo, std::size_t at, std::uint32_t w)
{
    for (int i = 0; i < 4; ++i)
        mo[at + static_cast<std::size_t>(i)] = static_cast<char>((w >> (8 * i)) & 0xFF);
}

struct catalog_case {
    const char* name;
    // A function and not a path, so that reading and damaging the catalog waits until the test
    // runs, not when the table is built.
    std::function<std::string()> file;  // path of the catalog to check
    int status;
    // Each is searched for on its own, so neither their order nor further lines in the report
    // matter.
    std::vector<const char*> report;    // lines the report must hold
};

void PrintTo(const catalog_case& c, std::ostream* os)
{
    *os << c.name;
}

// A copy of the good catalog with one deliberate fault.
std::function<std::string()> damaged(const char* name, std::function<void(std::string&)> damage)
{
    // Captures by value, because the returned function runs long after this call has ended. Each
    // run starts from a fresh copy of the good catalog.
    return [name, damage] {
        std::string mo = halyx_test::read_file(catalog("good"));
        damage(mo);
        return halyx_test::scratch_file(std::string(name) + ".mo", mo);
    };
}

std::function<std::string()> compiled(const char* name)
{
    return [name] { return catalog(name); };
}

class check_mo : public ::testing::TestWithParam<catalog_case> {};

// The status is 0 for a catalog without problems and 1 as soon as one is reported.
TEST_P(check_mo, reports_what_the_library_would_meet)
{
    const auto r = run_tool({"check-mo", GetParam().file()});
    EXPECT_EQ(r.status, GetParam().status) << r.out << r.err;
    for (const char* line : GetParam().report)
        EXPECT_NE(r.out.find(line), std::string::npos) << "missing: " << line << "\n" << r.out;
}

const std::string plural_rule = "  plural rule: (n != 1) (compiles; forms 0..1 for n in 0..1000)";

// The offsets are those of the MO header: 8 holds the number of entries, 16 the position of the
// translation table, 20 and 24 the size and position of the hash table. A table entry is a length
// and an offset of four bytes each, so 8 * 2 + 4 reaches the offset of entry 2, counted from zero.
// In the row beyond int, the rule yields form 2147483647, which needs 2147483648 forms because
// forms count from zero.
INSTANTIATE_TEST_SUITE_P(cases, check_mo, ::testing::Values(
    catalog_case{"good", compiled("good"), 0,
                 {"  entries: 5\n", "  byte order: little-endian\n", "  hash table: ", "  charset: UTF-8\n",
                  "(n != 1) (compiles; forms 0..1 for n in 0..1000)", "  library: loads it\n", "  ok\n"}},
    catalog_case{"big_endian", compiled("good_be"), 0, {"  entries: 5\n", "  byte order: big-endian\n", "  ok\n"}},
    catalog_case{"no_hash_table", compiled("good_nohash"), 0,
                 {"  hash table: none (the library indexes the entries at the first lookup)\n", "  ok\n"}},
    catalog_case{"missing_plural_forms", compiled("few_forms"), 1,
                 {"forms 0..2 for n in 0..1000",
                  "  problem: plural entries with fewer forms than the rule needs (n = 0 shows the first form): 1 entry, "
                  "\"{1} file\" with 2 of 3\n",
                  "  1 problem\n"}},
    catalog_case{"rule_that_does_not_compile", compiled("bad_rule"), 1,
                 {"  problem: the plural rule does not compile: n == 1 ? 0 : 1 is used instead\n"}},
    catalog_case{"rule_and_nplurals_beyond_int", compiled("huge_rule"), 1,
                 {"forms 2147483647..2147483647 for n in 0..1000",
                  "  problem: plural entries with fewer forms than the rule needs (n = 0 shows the first form): 1 entry, "
                  "\"{1} file\" with 2 of 2147483648\n",
                  "  1 problem\n"}},
    // The ids' numbered placeholders, kept in every translation; text that
    // is not written for the library's format strings is left alone.
    catalog_case{"placeholders", compiled("placeholders"), 1,
                 {"  problem: translations whose placeholders differ from the message id's: 2 entries, first \"Bye {2} "
                  "and {1}\": missing: {2}\n",
                  "  problem: translations with placeholders the library cannot parse: 1 entry, \"{1} file\" form 1: "
                  "\"{2} Dateien {1\"\n",
                  "  2 problems\n"}},
    // Served as it is, as GNU gettext serves it.
    catalog_case{"no_charset", compiled("no_charset"), 0,
                 {"  charset: (none: the texts are served as they are)\n", "  library: loads it\n", "  ok\n"}},
    catalog_case{"truncated", damaged("truncated", [](std::string& mo) { mo.resize(20); }), 1,
                 {"  problem: not a usable catalog: Bad mo-file format (shorter than the header of an MO catalog)\n"}},
    catalog_case{"bad_magic", damaged("bad_magic", [](std::string& mo) { mo[0] = 'X'; }), 1,
                 {"  problem: not a usable catalog: Invalid file format"}},
    catalog_case{"translation_outside_the_file",
                 damaged("outside", [](std::string& mo) { set_word(mo, word(mo, 16) + 8 * 2 + 4, 0xFFFFFF00u); }), 1,
                 {"  problem: entries that cannot be read: 1 entry, entry 2: Bad mo-file format\n"}},
    catalog_case{"invalid_utf8_in_a_translation",
                 damaged("invalid_utf8", [](std::string& mo) { mo[mo.find("Hallo") + 1] = '\xff'; }), 1,
                 {"  problem: entries that are not valid UTF-8: 1 entry, \"Hello\"\n", "  1 problem\n"}},
    catalog_case{"two_invalid_translations", damaged("invalid_twice", [](std::string& mo) {
                     // The byte ff never occurs in UTF-8. Both translations are spoiled, but the
                     // report names just the first, Goodbye, which sorts before Hello.
                     mo[mo.find("Hallo") + 1] = '\xff';
                     mo[mo.find("Wiedersehen") + 1] = '\xff';
                 }), 1,
                 {"  problem: entries that are not valid UTF-8: 2 entries, first \"Goodbye\"\n"}},
    // 2^31 entries in a small file: one line, not one per missing entry.
    catalog_case{"entry_count_beyond_the_file", damaged("huge_count", [](std::string& mo) { set_word(mo, 8, 0x80000000u); }),
                 1, {"  problem: not a usable catalog: Bad mo-file format ("}},
    catalog_case{"empty_hash_table", damaged("empty_hash", [](std::string& mo) {
                     // Zero marks a free slot, so clearing each four-byte slot leaves a table of
                     // the right size in which every lookup fails.
                     for (std::uint32_t i = 0; i < word(mo, 20); ++i)
                         set_word(mo, word(mo, 24) + 4 * i, 0);
                 }), 1,
                 {"  problem: entries the hash table cannot find: 4 entries, first "}}));

// The report of a catalog has a bounded number of lines however damaged it is.
TEST(check_mo_files, a_huge_entry_count_gives_a_short_report)
{
    std::string mo = halyx_test::read_file(catalog("good"));
    // The header now claims 4,294,967,280 entries in a small file; a report with a line for each
    // would never end.
    set_word(mo, 8, 0xFFFFFFF0u);
    const auto r = run_tool({"check-mo", halyx_test::scratch_file("count.mo", mo)});
    EXPECT_EQ(r.status, 1);
    // The bound is loose on purpose of wording: it limits the number of lines, not what they say.
    EXPECT_LT(std::count(r.out.begin(), r.out.end(), '\n'), 20) << r.out;
}

TEST(check_mo_files, each_file_gets_its_report_and_any_problem_sets_status_1)
{
    const auto good = run_tool({"check-mo", catalog("good"), catalog("good_be")});
    EXPECT_EQ(good.status, 0);
    // The file that cannot be opened stands between two good ones, so the report on the last shows
    // that the run continued.
    const auto mixed = run_tool({"check-mo", catalog("good"), "/nonexistent/x.mo", catalog("good_be")});
    EXPECT_EQ(mixed.status, 1);
    EXPECT_NE(mixed.out.find(catalog("good") + "\n"), std::string::npos);
    EXPECT_NE(mixed.out.find("/nonexistent/x.mo\n  problem: cannot be opened: No such file or directory\n"),
              std::string::npos)
        << mixed.out;
    EXPECT_NE(mixed.out.find(catalog("good_be") + "\n"), std::string::npos);
    // No file at all is a wrong call, with status 2, as opposed to the 1 for a problem in a
    // catalog.
    EXPECT_EQ(run_tool({"check-mo"}).status, 2);
}

// Files that are not catalogs are each a problem of their own: nothing
// blocks, reads without end or stops the files after them.
TEST(check_mo_files, that_are_not_regular_files_neither_hang_nor_end_the_run)
{
    const std::string fifo = halyx_test::scratch_file("check_mo.fifo", "");
    // scratch_file() is used here for its path; mkfifo fails if the name already exists, so the
    // file has to go first.
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string dir = halyx_test::binary_path("tool/catalogs");
    // Each of these is a trap for a plain read: /dev/zero has no end, and opening a FIFO that has
    // no writer blocks. The good catalog comes last to show that the run gets past them all.
    const auto r = run_tool({"check-mo", dir, "/dev/zero", fifo, "/dev/null", catalog("good")});
    unlink(fifo.c_str());
    EXPECT_EQ(r.status, 1);
    for (const std::string& expected : std::vector<std::string>
         {dir + "\n  problem: not a regular file: the library reads no catalog from it\n  1 problem\n",
          "/dev/zero\n  problem: not a regular file", fifo + "\n  problem: not a regular file",
          "/dev/null\n  problem: not a regular file", catalog("good") + "\n  entries: 5\n"})
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
}

TEST(check_mo_files, reads_standard_input_for_dash_and_writes_the_report_to_o)
{
    const std::string report = halyx_test::scratch_file("report.txt", "");
    // The second argument is fed to standard input, and with -o nothing may be left on standard
    // output.
    const auto r = run_tool({"check-mo", "-o", report, "-"}, halyx_test::read_file(catalog("good")));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string text = halyx_test::read_file(report);
    // In place of a path the report is headed "standard input", and it must begin with that
    // heading.
    EXPECT_EQ(text.rfind("standard input\n  entries: 5\n", 0), 0u) << text;
    EXPECT_NE(text.find("  ok\n"), std::string::npos) << text;
}

} // namespace

namespace {

// Real catalogs whose system-dependent strings (%<PRIu64>) expand to the key
// of a plain entry: a lookup finds that entry, as GNU gettext's does.
TEST(check_mo_files, system_dependent_twins_of_plain_entries_are_no_problem)
{
    // Counts the catalogs found, since which of them exist depends on the machine.
    int checked = 0;
    for (const char* lang : {"fr", "bg", "ro", "uk"}) {
        const std::string path = std::string("/usr/share/locale/") + lang + "/LC_MESSAGES/binutils.mo";
        // An empty text means that there is nothing to check for this language; the others are
        // still tried.
        if (halyx_test::read_file(path).empty())
            continue;
        ++checked;
        const auto r = halyx_test::run_tool({"check-mo", path});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out.find("hash table cannot find"), std::string::npos) << r.out;
    }
    // Without this the test would count as passed on a machine where it had checked nothing.
    if (checked == 0)
        GTEST_SKIP() << "no binutils catalogs here";
}

} // namespace
