// Catalog paths that hold something other than a plain catalog file: what
// the reader makes of each, and what the catalog facet does with it.
#include "catalog_paths.hpp"

#include "messages/catalog_file.hpp"

#include <halyx/locale/gnu_gettext.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <locale>
#include <ostream>
#include <string>

namespace hl = halyx::locale;
namespace fs = std::filesystem;
using hl::gnu_gettext::catalog_file_status;

namespace {

// A fresh directory holding DIR/de/LC_MESSAGES/, removed afterwards.
class catalog_dir {
public:
    catalog_dir()
    {
        // An empty TMPDIR counts as unset.
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/halyx-catalog-XXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and root_
        // is taken from the pattern only afterwards.
        if (::mkdtemp(&pattern[0]) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        fs::create_directories(root_ + "/de/LC_MESSAGES");
    }
    ~catalog_dir()
    {
        // The error_code overloads report failure without throwing, which matters in a destructor;
        // mo() may well name nothing by now.
        std::error_code ignored;
        fs::permissions(mo(), fs::perms::owner_all, ignored);
        fs::remove_all(root_, ignored);
    }
    // A copy would remove the same directory a second time, or while the other object still uses
    // it.
    catalog_dir(const catalog_dir&) = delete;
    catalog_dir& operator=(const catalog_dir&) = delete;

    const std::string& root() const { return root_; }
    std::string mo() const { return root_ + "/de/LC_MESSAGES/app.mo"; }

private:
    std::string root_;
};

void write_file(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::vector<char> real_catalog() { return halyx_test::read_bytes(halyx_test::catalog_path("le", "de", "simple")); }

// Overwrites four bytes in the host's byte order. The caller must make sure that at + 4 does not
// exceed the size; nothing checks it here.
void put_word(std::vector<char>& bytes, std::size_t at, std::uint32_t w) { std::memcpy(&bytes[at], &w, 4); }

// A real catalog stretched by a hole to `size` bytes: the header stays valid.
void sparse_catalog(const std::string& path, off_t size)
{
    write_file(path, real_catalog());
    // Growing a file with truncate fills it with zeros, which take no disk blocks where the file
    // system supports holes, so even the 4 GiB case is cheap. That size is 2 to the power 32,
    // which would turn into 0 in a 32-bit variable; the other case is a single byte over the
    // limit.
    if (::truncate(path.c_str(), size) != 0)
        throw std::runtime_error("truncate failed");
}

struct path_case {
    const char* name;
    // Puts the thing under test at the given path; the directory around it already exists.
    std::function<void(const std::string& mo)> make;
    catalog_file_status status;
    const char* problem;  // rejected: the reader's words
    const char* facet;    // "Hallo", "no catalog", or why the facet skips it
    bool needs_non_root;  // root reads a file whatever its mode says
};

void PrintTo(const path_case& c, std::ostream* os) { *os << c.name; }

// The rows fall into four outcomes. Paths that cannot be opened are absent, things that exist but
// are no files are not_regular, and the facet passes over both without a word. Files that are read
// but malformed are rejected, and there the facet reports the reader's words through its problem
// handler.
const path_case path_cases[] = {
    {"regular_file", [](const std::string& mo) { write_file(mo, real_catalog()); }, catalog_file_status::read,
     nullptr, "Hallo", false},
    {"directory", [](const std::string& mo) { fs::create_directory(mo); }, catalog_file_status::not_regular,
     nullptr, "no catalog", false},
    {"fifo", [](const std::string& mo) { ::mkfifo(mo.c_str(), 0600); }, catalog_file_status::not_regular,
     nullptr, "no catalog", false},
    {"character_device", [](const std::string& mo) { fs::create_symlink("/dev/zero", mo); },
     catalog_file_status::not_regular, nullptr, "no catalog", false},
    {"symlink_loop", [](const std::string& mo) { fs::create_symlink(mo, mo); }, catalog_file_status::absent,
     nullptr, "no catalog", false},
    {"dangling_symlink", [](const std::string& mo) { fs::create_symlink(mo + ".gone", mo); },
     catalog_file_status::absent, nullptr, "no catalog", false},
    {"unreadable",
     [](const std::string& mo) {
         // Written first, because the mode set next would keep it from being opened for writing.
         write_file(mo, real_catalog());
         fs::permissions(mo, fs::perms::none);
     },
     catalog_file_status::absent, nullptr, "no catalog", true},
    {"sparse_4_gib", [](const std::string& mo) { sparse_catalog(mo, off_t(4) << 30); },
     catalog_file_status::rejected, "larger than 1 GiB", "skipped: Bad mo-file format (larger than 1 GiB)", false},
    {"sparse_just_over_1_gib", [](const std::string& mo) { sparse_catalog(mo, (off_t(1) << 30) + 1); },
     catalog_file_status::rejected, "larger than 1 GiB", "skipped: Bad mo-file format (larger than 1 GiB)", false},
    {"tables_beyond_the_end",
     [](const std::string& mo) {
         // Only the entry count is changed, so the magic number still passes and the size check on
         // the tables has to catch it.
         std::vector<char> bytes = real_catalog();
         put_word(bytes, 8, 0x01000000); // 16 M entries: tables of 128 MiB
         write_file(mo, bytes);
     },
     catalog_file_status::rejected, "key table beyond the end of the file", "skipped: Bad mo-file format (key table beyond the end of the file)", false},
    {"hash_table_beyond_the_end",
     [](const std::string& mo) {
         std::vector<char> bytes = real_catalog();
         // The word at offset 20 is the size of the hash table. 0x00100000 is 1048576 entries of
         // four bytes, a table of 4 MiB.
         put_word(bytes, 20, 0x00100000);
         write_file(mo, bytes);
     },
     catalog_file_status::rejected, "hash table beyond the end of the file", "skipped: Bad mo-file format (hash table beyond the end of the file)", false},
    {"not_a_catalog", [](const std::string& mo) { write_file(mo, {'h', 'e', 'l', 'l', 'o', '\n'}); },
     catalog_file_status::rejected, "not an MO catalog (no magic number)", "skipped: Invalid file format (not an MO catalog (no magic number))", false},
    {"empty_file", [](const std::string& mo) { write_file(mo, {}); }, catalog_file_status::rejected,
     "not an MO catalog (no magic number)", "skipped: Invalid file format (not an MO catalog (no magic number))", false},
    {"header_cut_short",
     [](const std::string& mo) {
         std::vector<char> bytes = real_catalog();
         // Twenty bytes keep the magic number but end before the 28-byte header does, so the
         // answer must differ from the one for a file that is no catalog at all.
         bytes.resize(20);
         write_file(mo, bytes);
     },
     catalog_file_status::rejected, "shorter than the header of an MO catalog", "skipped: Bad mo-file format (shorter than the header of an MO catalog)", false},
};

class catalog_paths : public ::testing::TestWithParam<path_case> {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so nothing is
        // created for a skipped case.
        if (GetParam().needs_non_root && ::geteuid() == 0)
            GTEST_SKIP() << "root reads files whatever their mode";
        GetParam().make(dir.mo());
    }

    // What a catalog facet over the directory makes of the path: the
    // translation of "Hello", "no catalog", or the message it throws. A
    // generation that blocks is reported and then released.
    std::string facet_outcome()
    {
        hl::gnu_gettext::messages_info info;
        info.locale_language = "de";
        info.locale_encoding = "UTF-8";
        info.domain_list.emplace_back("app");
        info.search_paths.push_back(dir.root());
        // Runs on a thread of its own so that a hang can be noticed; with a deferred launch the
        // wait below would never report a timeout. The lambda owns a copy of info and is mutable
        // because it installs its handler in that copy.
        auto outcome = std::async(std::launch::async, [info]() mutable -> std::string {
            std::string problem;
            info.problem_handler = [&](const std::string&, const std::string& p) { problem = p; };
            try {
                const std::locale l(std::locale::classic(), hl::gnu_gettext::create_messages_facet<char>(info));
                // get() returns null when it has no translation. Only then does the handler's text
                // matter: it tells a catalog that was skipped from one that was not found. The
                // text is copied into the returned string before the locale is destroyed.
                const char* t = std::use_facet<hl::message_format<char>>(l).get(0, nullptr, "Hello");
                return t ? t : problem.empty() ? "no catalog" : "skipped: " + problem;
            } catch (const std::exception& e) {
                return e.what();
            }
        });
        if (outcome.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
            ADD_FAILURE() << "generation blocks on " << GetParam().name;
            // Opening a FIFO for reading blocks until someone opens it for writing, so a brief
            // writer releases the stuck thread, which then sees the end of the file. O_NONBLOCK
            // makes this open fail at once when there is no reader. Without the release, get()
            // below would wait forever.
            const int writer = ::open(dir.mo().c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        return outcome.get();
    }

    // A fixture member, so each test has a directory of its own, made before SetUp and removed
    // after the test.
    catalog_dir dir;
};

TEST_P(catalog_paths, reader_tells_what_is_there)
{
    const path_case& c = GetParam();
    // Looks at the reader alone, without the facet: status, words, contents and error code.
    const hl::gnu_gettext::catalog_file f = hl::gnu_gettext::read_catalog_file(dir.mo());
    EXPECT_EQ(static_cast<int>(f.status), static_cast<int>(c.status));
    // Rows that are not rejected hold a null pointer here, and EXPECT_STREQ takes two null
    // pointers as equal.
    EXPECT_STREQ(f.problem, c.problem);
    if (c.status == catalog_file_status::read) {
        // Has to be an ASSERT, since the next line dereferences the image.
        ASSERT_NE(f.image, nullptr);
        EXPECT_EQ(std::vector<char>(f.image->data(), f.image->data() + f.image->size()), real_catalog());
    } else {
        EXPECT_EQ(f.image, nullptr);
    }
    if (c.status == catalog_file_status::absent) {
        // An absent path must come with a non-zero error code; for the other outcomes the code is
        // not looked at.
        EXPECT_NE(f.error, 0);
    }
}

TEST_P(catalog_paths, facet_treats_it_as_documented)
{
    EXPECT_EQ(facet_outcome(), GetParam().facet);
}

// Names the tests after the rows. GoogleTest wants such names unique and without spaces or
// punctuation, which is why the rows use underscores.
INSTANTIATE_TEST_SUITE_P(kinds, catalog_paths, ::testing::ValuesIn(path_cases),
                         [](const ::testing::TestParamInfo<path_case>& i) { return std::string(i.param.name); });

} // namespace
