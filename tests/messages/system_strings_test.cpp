// Catalogs with system-dependent strings (messages using <inttypes.h> format
// macros), as msgfmt writes them: expanded for this platform by the reader,
// found by the catalog facet, and every table of them bound-checked.
#include "catalog_paths.hpp"

#include "messages/mo_file.hpp"

#include <halyx/locale/gnu_gettext.hpp>

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstring>
#include <functional>
#include <locale>
#include <ostream>
#include <string>
#include <vector>

namespace hl = halyx::locale;
using hl::gnu_gettext::mo_file;

namespace {

std::string text(mo_file::pair_type p) { return p.first ? std::string(p.first, p.second) : "<null>"; }

template<typename F>
std::string error_of(F f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<none>";
}

struct expansion {
    const char* context;
    std::string key;
    std::string translation; // forms separated by NUL
};

const expansion expansions[] = {
    {nullptr, "%" PRIu64 " bytes copied", "%" PRIu64 " Bytes kopiert"},
    {nullptr, "%" PRId32 " of %" PRIx64 " done", "%" PRId32 " von %" PRIx64 " erledigt, sch\xc3\xb6n"},
    {nullptr, "%" PRIdMAX " file", std::string("%" PRIdMAX " Datei") + '\0' + "%" PRIdMAX " Dateien"},
    {"size", "%" PRIuFAST16 " KiB at %" PRIxPTR, "%" PRIuFAST16 " KiB bei %" PRIxPTR},
    {nullptr, "%" PRIoLEAST8 "%" PRIXLEAST64, "%" PRIXLEAST64 "%" PRIoLEAST8 " (vertauscht)"},
    {nullptr, "%d items", "%Id Dinge"},
    {nullptr, "%" PRIu64 " Gr\xc3\xb6\xc3\x9f" "e", "%" PRIu64 " size"},
    // A name that is no macro stays as written: msgfmt stores it as it is.
    {nullptr, "%<PRIfoo> is no macro", "%<PRIfoo> ist kein Makro"},
    {nullptr, "Hello", "Hallo"},
};

std::unique_ptr<mo_file> load(const char* layout)
{
    std::vector<char> bytes = halyx_test::read_bytes(halyx_test::catalog_path(layout, "de", "sysdep"));
    return std::make_unique<mo_file>(bytes);
}

class system_strings : public ::testing::TestWithParam<const char*> {};

TEST_P(system_strings, are_expanded_for_this_platform)
{
    const auto mo = load(GetParam());
    ASSERT_EQ(mo->entry_count(), 10u); // three stored as they are, seven expanded
    for (const expansion& e : expansions) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(text(mo->find(e.context, e.key.c_str())), e.translation);
    }
    EXPECT_EQ(text(mo->find(nullptr, "%<PRIu64> bytes copied")), "<null>");
    EXPECT_EQ(text(mo->find(nullptr, "%" PRIu64 " bytes copie")), "<null>");
    // Every entry is reachable by index too, the expanded ones after the others.
    int found = 0;
    for (int i = 0; i < static_cast<int>(mo->entry_count()); ++i)
        for (const expansion& e : expansions) {
            const std::string key = e.context ? std::string(e.context) + "\4" + e.key : e.key;
            if (mo->key_at(i) == key && text(mo->value(i)) == e.translation)
                ++found;
        }
    EXPECT_EQ(found, static_cast<int>(std::size(expansions)));
    EXPECT_STREQ(mo->key_at(3), "%" PRIu64 " bytes copied");
}

INSTANTIATE_TEST_SUITE_P(byte_orders, system_strings, ::testing::Values("le", "be"));

// The facet finds them in place and in catalogs it converts, for both
// character types.
TEST(system_strings, facet_translates_them)
{
    struct facet_case {
        const char* encoding;
        std::string bytes; // "von ... erledigt, schön" in that encoding
    };
    const std::string done = "%" PRId32 " of %" PRIx64 " done";
    const std::string von = "%" PRId32 " von %" PRIx64 " erledigt, sch";
    for (const facet_case& c : {facet_case{"UTF-8", von + "\xc3\xb6n"}, facet_case{"ISO-8859-1", von + "\xf6n"}}) {
        SCOPED_TRACE(c.encoding);
        hl::gnu_gettext::messages_info info;
        info.locale_language = "de";
        info.locale_encoding = c.encoding;
        info.domain_list.emplace_back("sysdep");
        info.search_paths.push_back(halyx_test::catalogs_dir() + "/le");
        const std::locale l(std::locale::classic(), hl::gnu_gettext::create_messages_facet<char>(info));
        const auto& f = std::use_facet<hl::message_format<char>>(l);
        const char* t = f.get(0, nullptr, done.c_str());
        EXPECT_EQ(std::string(t ? t : "<null>"), c.bytes);
        const std::string file = "%" PRIdMAX " file";
        EXPECT_STREQ(f.get(0, nullptr, file.c_str(), 1), ("%" PRIdMAX " Datei"));
        EXPECT_STREQ(f.get(0, nullptr, file.c_str(), 2), ("%" PRIdMAX " Dateien"));
        const std::string kib = "%" PRIuFAST16 " KiB at %" PRIxPTR;
        EXPECT_STREQ(f.get(0, "size", kib.c_str()), ("%" PRIuFAST16 " KiB bei %" PRIxPTR));

        const std::locale w(std::locale::classic(), hl::gnu_gettext::create_messages_facet<wchar_t>(info));
        const auto& wf = std::use_facet<hl::message_format<wchar_t>>(w);
        const std::wstring wide_done(done.begin(), done.end());
        const wchar_t* wt = wf.get(0, nullptr, wide_done.c_str());
        EXPECT_EQ(std::wstring(wt ? wt : L"<null>"), std::wstring(von.begin(), von.end()) + L"\u00f6n");
    }
}

// Damage to the tables of system-dependent strings, made on the catalog
// msgfmt wrote. Offsets come from its own header (little-endian).
class damaged_system_strings : public ::testing::Test {
protected:
    std::vector<char> bytes = halyx_test::read_bytes(halyx_test::catalog_path("le", "de", "sysdep"));

    std::uint32_t word(std::uint64_t at) const
    {
        std::uint32_t w;
        std::memcpy(&w, bytes.data() + at, 4);
        return w;
    }
    void put(std::uint64_t at, std::uint32_t w) { std::memcpy(bytes.data() + at, &w, 4); }

    std::uint32_t segment_record(std::uint32_t i) const { return word(32) + 8 * i; }
    std::uint32_t key_descriptor(std::uint32_t i) const { return word(word(40) + 4 * i); }
    std::uint32_t value_descriptor(std::uint32_t i) const { return word(word(44) + 4 * i); }

    std::string load_error()
    {
        std::vector<char> copy = bytes;
        return error_of([&] { mo_file m(copy); });
    }
};

TEST_F(damaged_system_strings, every_bound_is_checked)
{
    ASSERT_EQ(word(36), 7u);
    ASSERT_EQ(load_error(), "<none>");
    const std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
    struct damage {
        const char* what;
        std::function<void()> apply;
    };
    const damage damages[] = {
        {"segment table beyond the end", [&] { put(32, size - 8); }},
        {"descriptor table beyond the end", [&] { put(44, size - 4); }},
        {"descriptor beyond the end", [&] { put(word(44) + 8, size); }},
        {"static text beyond the end", [&] { put(key_descriptor(0), size - 2); }},
        {"static segment longer than the file", [&] { put(key_descriptor(0) + 4, 0xFFFFFFF0); }},
        {"segment number out of range", [&] { put(value_descriptor(1) + 8, 9); }},
        {"segment name without its NUL", [&] { put(segment_record(2), 3); }},
        {"segment name of no bytes", [&] { put(segment_record(2), 0); }},
        {"segment name beyond the end", [&] { put(segment_record(2) + 4, size - 1); }},
        // A descriptor at the very end whose pairs run out of the file
        // before their end mark.
        {"pairs without an end", [&] {
             bytes.resize(size + 12, '\0'); // static text at 0, then the pair (0, segment 0)
             put(word(44) + 4 * 6, size);
         }},
        {"expansion without its NUL", [&] { put(value_descriptor(0) + 12, 14); }},
        {"no hash slot left", [&] {
             for (std::uint32_t s = 0; s < word(20); ++s)
                 put(word(24) + 4 * s, 1);
         }},
        // Every descriptor expands the whole file: far beyond what any
        // catalog of this size can hold.
        {"descriptors that all expand the whole file", [&] {
             const std::uint32_t d = key_descriptor(5); // one static segment, no macro
             put(d, 0);
             put(d + 4, size);
             for (std::uint32_t i = 0; i < 7; ++i) {
                 put(word(40) + 4 * i, d);
                 put(word(44) + 4 * i, d);
             }
         }},
        {"revision 1 header cut short", [&] { bytes.resize(40); }},
    };
    for (const damage& d : damages) {
        SCOPED_TRACE(d.what);
        const std::vector<char> original = bytes;
        d.apply();
        EXPECT_EQ(load_error(), "Bad mo-file format");
        bytes = original;
    }
}

TEST_F(damaged_system_strings, unknown_macro_drops_only_its_strings)
{
    // PRIx64 becomes a name no platform defines: the one string using it goes.
    const std::uint32_t name = word(segment_record(2) + 4);
    std::memcpy(bytes.data() + name, "PRIq64", 6);
    std::vector<char> copy = bytes;
    const mo_file mo(copy);
    EXPECT_EQ(mo.entry_count(), 9u);
    const std::string done = "%" PRId32 " of %" PRIx64 " done";
    EXPECT_EQ(text(mo.find(nullptr, done.c_str())), "<null>");
    const std::string copied = "%" PRIu64 " bytes copied";
    EXPECT_EQ(text(mo.find(nullptr, copied.c_str())), "%" PRIu64 " Bytes kopiert");
}

TEST_F(damaged_system_strings, other_revisions_keep_them_unread)
{
    // Major revisions beyond 1 and minor revision 0 have no such tables.
    for (std::uint32_t revision : {0x00000000u, 0x00020001u, 0xFFFF0001u}) {
        SCOPED_TRACE(revision);
        put(4, revision);
        put(32, 0xFFFFFFF0); // would be out of bounds if it were read
        std::vector<char> copy = bytes;
        const mo_file mo(copy);
        EXPECT_EQ(mo.entry_count(), 3u);
        EXPECT_EQ(text(mo.find(nullptr, "Hello")), "Hallo");
    }
}

} // namespace
