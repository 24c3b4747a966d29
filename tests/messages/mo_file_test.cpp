/*
 * Checks that mo_file finds the right translations in compiled catalogs and refuses damaged ones
 * with the expected message. For most of the damage a test builds a valid image with mo_builder,
 * overwrites words in it, and loads it either straight from the vector or through fake_stream, a C
 * stream over memory. A bad header or table is expected to fail at load, a bad string only when
 * that string is reached, with the other entries still usable. Errors are compared as text through
 * error_of, and lookups through text, which gives a missing translation a text of its own.
 */
#include "catalog_paths.hpp"
#include "mo_builder.hpp"

#include "messages/file_handle.hpp"
#include "messages/mo_file.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using halyx::locale::gnu_gettext::file_handle;
using halyx::locale::gnu_gettext::mo_file;
using halyx_test::catalog_path;
using halyx_test::mo_builder;

namespace {

// The handle is local, and callers search the catalog after this returns, so a mo_file must not
// need its stream once it is constructed.
std::unique_ptr<mo_file> load_from_file(const std::string& path)
{
    file_handle f = file_handle::open_for_reading(path.c_str());
    if (!f)
        throw std::runtime_error("cannot open " + path);
    return std::make_unique<mo_file>(f.get());
}

// The pair is a begin and an end pointer. A null begin means that nothing was found, which is not
// the same as an empty translation: that one gives an empty string.
std::string text(mo_file::pair_type p) { return p.first ? std::string(p.first, p.second) : "<null>"; }

// Runs `f` and returns the runtime_error message it throws, or "<none>".
template<typename F>
std::string error_of(F f)
{
    // Only runtime_error is turned into text. Another exception, such as bad_alloc from an
    // oversized read, passes through and fails the test.
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<none>";
}

// A C stream over memory with a seek that may lie about the length or fail.
struct fake_stream {
    std::vector<char> data;
    // What a seek to the end reports. Reads go by data.size() instead, so a larger value here
    // makes a stream that ends too early.
    std::uint64_t claimed_length;
    bool seekable = true;
    std::uint64_t pos = 0;

    static ssize_t read(void* cookie, char* buf, size_t size)
    {
        auto* s = static_cast<fake_stream*>(cookie);
        // A seek may have put pos beyond the data, up to the claimed length. Without this test the
        // subtraction below would wrap round to a huge count.
        if (s->pos >= s->data.size())
            return 0;
        const size_t n = std::min<size_t>(size, s->data.size() - s->pos);
        std::memcpy(buf, s->data.data() + s->pos, n);
        s->pos += n;
        return static_cast<ssize_t>(n);
    }
    static int seek(void* cookie, off64_t* offset, int whence)
    {
        auto* s = static_cast<fake_stream*>(cookie);
        const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? std::int64_t(s->pos)
                                                                                : std::int64_t(s->claimed_length);
        // The new position also goes back through offset, as fopencookie requires of a seek
        // function; the return value says only whether the seek worked.
        s->pos = static_cast<std::uint64_t>(base + *offset);
        *offset = static_cast<off64_t>(s->pos);
        return 0;
    }
    // The stream keeps a pointer to this object, so the fake_stream must outlive the handle and
    // stay where it is. The tests declare it before the handle for that reason, since locals are
    // destroyed in reverse order.
    file_handle open()
    {
        cookie_io_functions_t io{};
        io.read = &fake_stream::read;
        // With no seek function, fopencookie gives a stream on which seeking fails.
        io.seek = seekable ? &fake_stream::seek : nullptr;
        return file_handle(fopencookie(this, "r", io));
    }
};

// A null context asks for the key as it is stored; any other context, even an empty one, asks for
// the context, a \4 byte and the key.
struct lookup_case {
    const char* context;
    const char* key;
    const char* expected; // null: absent
};

// Without a printer, gtest would show a failing case as the raw bytes of its three pointers.
void PrintTo(const lookup_case& c, std::ostream* os)
{
    *os << (c.context ? c.context : "<no context>") << " / " << c.key;
}

// Absent rows are mostly near misses: a context or key cut short or one character too long must
// not match on a common prefix.
const lookup_case de_lookups[] = {
    {nullptr, "Hello", "Hallo"},
    {nullptr, "Open", "Öffnen (ohne Kontext)"},
    {"menu", "Open", "Öffnen"},
    {"door", "Open", "Aufmachen"},
    {"", "Open", nullptr}, // the empty context is a context of its own
    {"nope", "Open", nullptr},
    {"men", "Open", nullptr},
    {"menu", "Ope", nullptr},
    {nullptr, "menu\4Open", "Öffnen"}, // the stored key itself
    {nullptr, "Close", "Schließen"},
    {"", "Close", "Schließen (leerer Kontext)"},
    {nullptr, "Größe", "Size (ein Schlüssel, der nicht 7-bit ist)"},
    {nullptr, "Untranslated", nullptr},
    {nullptr, "Hell", nullptr},
    {nullptr, "Hello!", nullptr},
    {nullptr, "", nullptr}, // checked separately: the header
};

class mo_file_fixture_lookup : public ::testing::TestWithParam<lookup_case> {};

TEST_P(mo_file_fixture_lookup, little_and_big_endian_agree)
{
    const lookup_case& c = GetParam();
    // The empty key yields the whole catalog header, which every_form_gives_the_same_entries
    // compares instead.
    if (*c.key == '\0')
        return;
    for (const char* layout : {"le", "be"}) {
        SCOPED_TRACE(layout);
        const auto mo = load_from_file(catalog_path(layout, "de", "simple"));
        EXPECT_EQ(text(mo->find(c.context, c.key)), c.expected ? c.expected : "<null>");
    }
    // find works through the hash table alone, so without one even a stored key such as "Hello"
    // comes back as absent.
    const auto nohash = load_from_file(catalog_path("nohash", "de", "simple"));
    EXPECT_EQ(text(nohash->find(c.context, c.key)), "<null>");
}

INSTANTIATE_TEST_SUITE_P(de, mo_file_fixture_lookup, ::testing::ValuesIn(de_lookups));

TEST(mo_file, every_form_gives_the_same_entries)
{
    const auto le = load_from_file(catalog_path("le", "de", "simple"));
    const auto be = load_from_file(catalog_path("be", "de", "simple"));
    const auto nohash = load_from_file(catalog_path("nohash", "de", "simple"));
    // The constructor takes the bytes out of the vector it is given, so the vector must be empty
    // afterwards. Callers that need their bytes again have to pass a copy.
    std::vector<char> bytes = halyx_test::read_bytes(catalog_path("be", "de", "simple"));
    const mo_file from_vector(bytes);
    EXPECT_TRUE(bytes.empty());

    EXPECT_TRUE(le->has_hash_table());
    EXPECT_TRUE(be->has_hash_table());
    EXPECT_FALSE(nohash->has_hash_table());
    ASSERT_EQ(le->entry_count(), 10u);
    // The entries are compared by index, so the forms must agree on the order of the entries as
    // well as on their contents.
    for (const mo_file* other : std::initializer_list<const mo_file*>{be.get(), nohash.get(), &from_vector}) {
        ASSERT_EQ(other->entry_count(), le->entry_count());
        for (int i = 0; i < static_cast<int>(le->entry_count()); ++i) {
            EXPECT_STREQ(other->key_at(i), le->key_at(i));
            EXPECT_EQ(text(other->value(i)), text(le->value(i)));
        }
    }
    // Entry 0 is the header, under the empty key.
    EXPECT_STREQ(le->key_at(0), "");
    EXPECT_NE(text(le->value(0)).find("charset=UTF-8"), std::string::npos);
    EXPECT_EQ(text(le->find(nullptr, "")), text(le->value(0)));
    EXPECT_EQ(text(from_vector.find("menu", "Open")), "Öffnen");
}

// find does not choose a plural form: it returns all of them, with a NUL between each two, and the
// choice is left to the caller.
TEST(mo_file, plural_translation_is_returned_whole)
{
    const auto ru = load_from_file(catalog_path("le", "ru", "simple"));
    const mo_file::pair_type p = ru->find(nullptr, "%d file");
    ASSERT_NE(p.first, nullptr);
    static const char forms[] = "%d файл\0%d файла\0%d файлов";
    // The size less one drops the array's own closing NUL but keeps the two between the forms,
    // which a plain C-string comparison would stop at.
    EXPECT_EQ(std::string(p.first, p.second), std::string(forms, sizeof forms - 1));
    // The end pointer stands on the closing NUL, so the last form can be read as a C string.
    EXPECT_EQ(*p.second, '\0');
}

// The arguments are the stored key, the context and the id. The whole stored key has to be used
// up: the context must end exactly at the \4 byte, and the id exactly at the NUL.
TEST(mo_file, key_equals)
{
    EXPECT_TRUE(mo_file::key_equals("Open", nullptr, "Open"));
    EXPECT_FALSE(mo_file::key_equals("Open", nullptr, "Ope"));
    EXPECT_TRUE(mo_file::key_equals("menu\4Open", "menu", "Open"));
    EXPECT_FALSE(mo_file::key_equals("menu\4Open", nullptr, "Open"));
    EXPECT_FALSE(mo_file::key_equals("menu\4Open", "menu", "Opened"));
    EXPECT_FALSE(mo_file::key_equals("menu\4Open", "men", "Open"));
    EXPECT_FALSE(mo_file::key_equals("menuXOpen", "menu", "Open"));
    EXPECT_TRUE(mo_file::key_equals("\4Open", "", "Open"));
    EXPECT_FALSE(mo_file::key_equals("Open", "", "Open"));
}

struct bad_image_case {
    std::string name;
    std::vector<char> bytes;
    std::string message;
};

void PrintTo(const bad_image_case& c, std::ostream* os) { *os << c.name; }

// The magic is copied in the host's own byte order and the rest stays zero. The size must be at
// least 4, or the copy would run past the vector.
std::vector<char> magic_then(std::size_t size)
{
    std::vector<char> v(size, '\0');
    const std::uint32_t magic = 0x950412de;
    std::memcpy(v.data(), &magic, 4);
    return v;
}

std::vector<bad_image_case> bad_images()
{
    std::vector<bad_image_case> cases = {
        {"three_bytes", {'\xde', '\x12', '\x04'}, "invalid 'mo' file format - the file is too short"},
        {"empty", {}, "invalid 'mo' file format - the file is too short"},
        {"wrong_magic", {'\x95', '\x04', '\x12', '\xdf', 0, 0, 0, 0}, "Invalid file format - invalid magic number"},
    };
    // A header takes 28 bytes. Sizes 4 to 27 have room for the magic, so the image is recognised
    // as a catalog and must then be refused for its incomplete header.
    for (std::size_t size = 4; size < 28; ++size)
        cases.push_back({"magic_and_" + std::to_string(size) + "_bytes", magic_then(size), "Bad mo-file format"});
    return cases;
}

class mo_file_bad_image : public ::testing::TestWithParam<bad_image_case> {};

TEST_P(mo_file_bad_image, is_rejected)
{
    // The parameter is const, and mo_file empties the vector it is built from, so each run works
    // on a copy.
    std::vector<char> bytes = GetParam().bytes;
    EXPECT_EQ(error_of([&] { mo_file m(bytes); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(images, mo_file_bad_image, ::testing::ValuesIn(bad_images()));

TEST(mo_file, stream_errors)
{
    {
        fake_stream s{{}, 0};
        file_handle f = s.open();
        EXPECT_EQ(error_of([&] { mo_file m(f.get()); }), "Invalid file format");
    }
    {
        fake_stream s{{'\x95', '\x04', '\x12', '\xdf', 0, 0, 0, 0}, 8};
        file_handle f = s.open();
        EXPECT_EQ(error_of([&] { mo_file m(f.get()); }), "Invalid file format");
    }
    {
        // A short read of the magic number leaves the missing bytes zero.
        fake_stream s{{'\xde', '\x12'}, 2};
        file_handle f = s.open();
        EXPECT_EQ(error_of([&] { mo_file m(f.get()); }), "Invalid file format");
    }
    {
        // The image is valid and its magic can be read, so the failing seek is what causes this
        // error.
        fake_stream s{halyx_test::mo_builder{{{"", "charset=UTF-8"}}}.build(), 0, false};
        file_handle f = s.open();
        EXPECT_EQ(error_of([&] { mo_file m(f.get()); }), "Wrong file object");
    }
}

TEST(mo_file, stream_shorter_than_its_length_fails)
{
    // The data is a complete catalog; the stream claims more. A check that
    // keeps only 32 bits of the length would take a short read of 4 GiB and
    // more for the whole file; beyond 1 GiB nothing is read at all.
    std::vector<char> data = halyx_test::mo_builder{{{"", "charset=UTF-8"}}}.build();
    struct claim {
        std::uint64_t extra;
        const char* error;
    };
    // Adding to_limit makes the claim exactly max_image_size, which is still accepted and then
    // fails at the read. One byte more is refused for its size.
    const std::uint64_t to_limit = mo_file::max_image_size - data.size();
    for (const claim& c : {claim{0, "<none>"}, claim{1, "Failed to read file"},
                           claim{to_limit, "Failed to read file"}, claim{to_limit + 1, "Bad mo-file format"},
                           claim{std::uint64_t(1) << 32, "Bad mo-file format"}}) {
        SCOPED_TRACE(c.extra);
        fake_stream s{data, data.size() + c.extra};
        file_handle f = s.open();
        EXPECT_EQ(error_of([&] { mo_file m(f.get()); }), c.error);
    }
}

// Hand-made catalogs: the same answers from a vector and from a stream.
struct source {
    const char* name;
    bool stream;
};

class mo_file_damaged : public ::testing::TestWithParam<source> {
protected:
    // Taking the bytes by value leaves the caller's image intact, although the vector constructor
    // empties its argument. For a stream, both the stream and its data are gone on return, so
    // later lookups also show that the catalog keeps what it needs.
    std::unique_ptr<mo_file> load(std::vector<char> bytes)
    {
        if (!GetParam().stream)
            return std::make_unique<mo_file>(bytes);
        stream_bytes = std::move(bytes);
        fake_stream s{stream_bytes, stream_bytes.size()};
        file_handle f = s.open();
        return std::make_unique<mo_file>(f.get());
    }
    std::vector<char> stream_bytes;
};

void PrintTo(const source& s, std::ostream* os) { *os << s.name; }

// The tables end at 28 + 16 * 3 = 76, where the hash slots begin. With 5 slots the strings start
// at 96: "eins" lies at 124, "zwei" at 129, and the image is 134 bytes long. Other than 0, slots
// must be at least 3 for build to place the entries.
mo_builder three_entries(std::uint32_t slots)
{
    mo_builder b;
    b.entries = {{"", "charset=UTF-8"}, {"one", "eins"}, {"menu\4two", "zwei"}};
    b.hash_slots = slots;
    return b;
}

TEST_P(mo_file_damaged, revision_word_is_not_read)
{
    mo_builder b = three_entries(5);
    // The value reads the same in both byte orders, so big_endian here tests the other header
    // words and the tables.
    b.revision = 0xFFFFFFFF;
    b.big_endian = true;
    const auto mo = load(b.build());
    EXPECT_EQ(text(mo->find(nullptr, "one")), "eins");
    EXPECT_EQ(text(mo->find("menu", "two")), "zwei");
}

TEST_P(mo_file_damaged, translation_length_that_wraps_round)
{
    const mo_builder b = three_entries(5);
    std::vector<char> bytes = b.build();
    // "eins" starts at 124, and 124 + 0xFFFFFFFF is 123 in 32 bits, which lies inside the image.
    // The end has to be worked out in a wider type or by subtraction.
    b.put(bytes, b.translation_record(1), 0xFFFFFFFF);
    const auto mo = load(bytes);
    EXPECT_EQ(error_of([&] { mo->value(1); }), "Bad mo-file format");
    EXPECT_EQ(error_of([&] { mo->find(nullptr, "one"); }), "Bad mo-file format");
    EXPECT_EQ(text(mo->find("menu", "two")), "zwei"); // the rest stays usable
}

// A length that stops short of the NUL would let a C-string reader of the
// translation run on, past the image when the bytes came without a spare zero.
TEST_P(mo_file_damaged, translation_length_must_end_at_its_nul)
{
    const mo_builder b = three_entries(5);
    std::vector<char> bytes = b.build();
    b.put(bytes, b.translation_record(1), 3); // "ein" of "eins"
    const auto mo = load(bytes);
    EXPECT_EQ(error_of([&] { mo->value(1); }), "Bad mo-file format");
    EXPECT_EQ(error_of([&] { mo->find(nullptr, "one"); }), "Bad mo-file format");
    EXPECT_EQ(text(mo->find("menu", "two")), "zwei");
}

TEST_P(mo_file_damaged, translation_must_end_before_the_image_ends)
{
    const mo_builder b = three_entries(5);
    std::vector<char> bytes = b.build();
    // The last string of the image is the translation of entry 2 ("zwei").
    const std::uint32_t last = static_cast<std::uint32_t>(bytes.size() - 5);
    b.put(bytes, b.translation_record(1), 4);
    // 129 + 4 = 133 leaves the last byte of the 134 for the NUL. A length of 5 ends at 134, where
    // no byte is left for one.
    b.put(bytes, b.translation_record(1) + 4, last); // ends one byte before the end
    b.put(bytes, b.translation_record(2), 5);        // ends at the end
    const auto mo = load(bytes);
    EXPECT_EQ(text(mo->value(1)), "zwei");
    EXPECT_EQ(error_of([&] { mo->value(2); }), "Bad mo-file format");
    EXPECT_EQ(error_of([&] { mo->value(-1); }), "Bad mo-file format");
}

TEST_P(mo_file_damaged, key_outside_the_image)
{
    const mo_builder b = three_entries(5);
    std::vector<char> bytes = b.build();
    // One offset is just past the last byte, the other near the top of the 32-bit range.
    b.put(bytes, b.key_record(1) + 4, static_cast<std::uint32_t>(bytes.size()));
    b.put(bytes, b.key_record(2) + 4, 0xFFFFFFF0);
    const auto mo = load(bytes);
    EXPECT_EQ(error_of([&] { mo->key_at(1); }), "Bad mo-file format");
    EXPECT_EQ(error_of([&] { mo->key_at(2); }), "Bad mo-file format");
    // A search that reaches the damaged key has to throw; answering that "one" is absent would
    // hide the damage.
    EXPECT_EQ(error_of([&] { mo->find(nullptr, "one"); }), "Bad mo-file format");
    EXPECT_STREQ(mo->key_at(0), "");
}

TEST_P(mo_file_damaged, key_without_nul_inside_the_image)
{
    const mo_builder b = three_entries(5);
    std::vector<char> bytes = b.build();
    // Overwrite the closing NUL of the image and point key 1 at its last bytes,
    // with a length that claims the key ends there.
    bytes.back() = 'x';
    // In the 134-byte image key 1 becomes bytes 132 and 133, "ix". Offset plus length does not
    // pass the end, so only looking for the NUL shows that the key is bad.
    b.put(bytes, b.key_record(1), 2);
    b.put(bytes, b.key_record(1) + 4, static_cast<std::uint32_t>(bytes.size() - 2));
    const auto mo = load(bytes);
    EXPECT_EQ(error_of([&] { mo->key_at(1); }), "Bad mo-file format");
    EXPECT_EQ(error_of([&] { mo->find(nullptr, "one"); }), "Bad mo-file format");
}

TEST_P(mo_file_damaged, key_length_that_disagrees_with_its_nul)
{
    // The key's NUL, not its recorded length, decides what the key is.
    const mo_builder b = three_entries(5);
    std::vector<char> bytes = b.build();
    b.put(bytes, b.key_record(1), 1);
    // The bytes of the key are untouched, so the lookup must still succeed even with the largest
    // possible length.
    b.put(bytes, b.key_record(2), 0xFFFFFFFF);
    const auto mo = load(bytes);
    EXPECT_EQ(text(mo->find(nullptr, "one")), "eins");
    EXPECT_EQ(text(mo->find("menu", "two")), "zwei");
    EXPECT_EQ(text(mo->find(nullptr, "on")), "<null>");
}

TEST_P(mo_file_damaged, two_slot_hash_table_is_searched)
{
    mo_builder b;
    b.entries = {{"", "charset=UTF-8"}, {"one", "eins"}};
    b.hash_slots = 2;
    const auto mo = load(b.build());
    EXPECT_EQ(text(mo->find(nullptr, "one")), "eins");
    EXPECT_EQ(text(mo->find(nullptr, "")), "charset=UTF-8");
    // Both slots are taken, so no free slot ends the search for an absent key; it has to stop by
    // itself after trying both.
    for (const char* absent : {"two", "three", "four", "five", "six"})
        EXPECT_EQ(text(mo->find(nullptr, absent)), "<null>") << absent;
}

TEST_P(mo_file_damaged, full_hash_table_stops_after_every_slot)
{
    for (std::uint32_t slots : {1u, 3u}) {
        mo_builder b = three_entries(slots);
        // build could not place three entries in one slot and would probe for ever, so only the
        // header entry is kept.
        if (slots == 1)
            b.entries.resize(1);
        const auto mo = load(b.build());
        for (const char* absent : {"two", "three", "four", "five", "six", "seven"})
            EXPECT_EQ(text(mo->find(nullptr, absent)), "<null>") << absent;
        EXPECT_EQ(text(mo->find(nullptr, "")), "charset=UTF-8");
    }
}

// Access by index does not need the hash table, so key_at and value still reach each entry.
TEST_P(mo_file_damaged, without_hash_table_only_find_is_empty)
{
    const auto mo = load(three_entries(0).build());
    EXPECT_FALSE(mo->has_hash_table());
    EXPECT_EQ(mo->entry_count(), 3u);
    EXPECT_EQ(text(mo->find(nullptr, "one")), "<null>");
    EXPECT_STREQ(mo->key_at(2), "menu\4two");
    EXPECT_EQ(text(mo->value(1)), "eins");
}

TEST_P(mo_file_damaged, hash_slot_and_table_outside_the_image)
{
    const mo_builder b = three_entries(3);
    {
        std::vector<char> bytes = b.build();
        for (std::uint32_t s = 0; s < 3; ++s)
            b.put(bytes, b.hash_table() + 4 * s, 1000);
        const auto mo = load(bytes);
        EXPECT_EQ(error_of([&] { mo->find(nullptr, "one"); }), "Bad mo-file format");
    }
}

// Tables are checked against the size before anything is looked up: a table
// beyond the end is a damaged catalog, whatever its entries would say.
TEST_P(mo_file_damaged, tables_beyond_the_end_are_refused_at_load)
{
    const mo_builder b = three_entries(3);
    const std::uint32_t size = static_cast<std::uint32_t>(b.build().size());
    struct damage {
        std::uint32_t at, value;
    };
    // The image is 126 bytes long. A hash table of 12 bytes at size - 11 = 115, or a string table
    // of 24 bytes at size - 23 = 103, ends at 127, one byte too far. The other values catch 32-bit
    // sums: 0xFFFFFFFC + 12 wraps to 8, and both 0x20000000 * 8 and 0x40000000 * 4 wrap to 0.
    for (const damage& d : {damage{24, 0xFFFFFFFC}, damage{24, size - 11}, damage{12, size - 23},
                            damage{16, size - 23}, damage{8, 0x20000000}, damage{20, 0x40000000}}) {
        SCOPED_TRACE(d.at);
        std::vector<char> bytes = b.build();
        b.put(bytes, d.at, d.value);
        EXPECT_EQ(error_of([&] { load(bytes); }), "Bad mo-file format");
    }
    // An empty table is never read, wherever it says it lies.
    mo_builder empty = three_entries(0);
    std::vector<char> bytes = empty.build();
    empty.put(bytes, 24, 0xFFFFFFF0);
    EXPECT_EQ(text(load(bytes)->value(1)), "eins");
}

// Each damaged-catalog test runs once per source. gtest accepts only letters, digits and
// underscores in the names that the lambda returns.
INSTANTIATE_TEST_SUITE_P(sources, mo_file_damaged,
                         ::testing::Values(source{"vector", false}, source{"stream", true}),
                         [](const ::testing::TestParamInfo<source>& i) { return std::string(i.param.name); });

} // namespace
