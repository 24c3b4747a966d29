// The engine of sort: lines kept as offsets into one buffer with a compact
// collation key each, sorted on several threads, spilled to temporary runs
// when they outgrow the memory budget and merged back.
//
// sort(1) compares lines with the C library's strcoll, and the C library's
// sort keys disagree with it on some pairs: where two strings differ in
// characters that collation ignores at the first levels (blanks,
// punctuation), strcoll may decide at the second, third or fourth level
// against the key ('Altfranzösisch (842 - ca. 1400)' and '...(842-ca.
// 1400)' in de_DE.UTF-8). The primary level never disagreed in millions of
// random pairs, nor did the first three levels between strings made of
// letters and digits only. So a line's key is the locale's sort key cut to
// its first level or, for a line of letters and digits only, to its first
// three levels (dropping each later level's trailing lowest weights: an
// order that never contradicts the full key, only ties more lines); the
// key decides where the primary levels differ or both lines are letters
// and digits, and everything else is settled by the collate facet's own
// comparison, as sort(1) settles it. A line that is not valid text in the
// locale's code set gets no key at all: the C library orders such bytes
// one way in keys and another in strcoll.
#ifndef HALYX_TOOLS_LINE_SORTER_HPP
#define HALYX_TOOLS_LINE_SORTER_HPP

#include "input.hpp"
#include "output.hpp"
#include "progress.hpp"
#include "sort_key_field.hpp"
#include "text_buffer.hpp"

#include <halyx/locale/collator.hpp>

#include <cstdint>
#include <functional>
#include <locale>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tool {

struct sort_settings {
    const std::collate<char>* collate = nullptr;
    /// With a level, lines compare at it (through a level-aware collator).
    const halyx::locale::collator<char>* levels = nullptr;
    halyx::locale::collator_base::level_type level = halyx::locale::collator_base::tertiary;
    /// What text is, in the locale: not valid in its code set, valid, or
    /// letters and digits only.
    enum text_kind { invalid, valid, alphanumeric };
    std::function<text_kind(std::string_view)> classify;
    /// Keys in order; with more than one, or any ordering letter, lines are
    /// compared key by key as sort(1) compares them (`ordering` set).
    std::vector<key_field> keys;
    const ordering_tables* ordering = nullptr;
    char delimiter = '\n';
    bool reverse = false;
    bool unique = false;
    bool stable = false;  ///< no last comparison of whole lines
    std::size_t threads = 8;
    std::size_t memory = std::size_t(1) << 30;  ///< budget for lines, keys and records
    std::string temporary_directory;
};

/// One line in memory: 32 bytes.
struct sort_record {
    // Flags in key_size.
    static constexpr std::uint32_t three_levels = 0x80000000u;  ///< an alphanumeric line's key
    static constexpr std::uint32_t no_key = 0x40000000u;        ///< the line is not valid text
    static constexpr std::uint32_t flags = three_levels | no_key;

    std::uint64_t prefix;  ///< first primary-level bytes, big-endian: most comparisons end here
    const char* line;
    const char* key;
    std::uint32_t line_size;
    std::uint32_t key_size;  ///< with its flags

    std::uint32_t key_bytes() const { return key_size & ~flags; }
};

/// The prefix of a key: its first 8 primary-level bytes.
std::uint64_t key_prefix(const char* key, std::size_t size);

/// Orders records as sort(1) orders lines.
class line_order {
public:
    explicit line_order(const sort_settings& s) : s_(s) {}
    /// <0, 0, >0; 0 means duplicates for -u.
    int compare(const sort_record& a, const sort_record& b) const;
    /// The compact key of one line, appended to `key`; returns its flags.
    std::uint32_t make_key(std::string_view line, std::string& key) const;

    /// Whether lines get compact keys (one plain key at most); otherwise
    /// every comparison goes key by key.
    bool keyed() const { return s_.ordering == nullptr; }

private:
    int by_keys(const sort_record& a, const sort_record& b) const;
    int key_by_key(std::string_view a, std::string_view b) const;
    int compare_key(const key_field& k, std::string_view a, std::string_view b) const;
    int exact(std::string_view a, std::string_view b) const;
    int collate_segments(std::string_view a, std::string_view b) const;
    int collate(std::string_view a, std::string_view b) const;
    std::string transform(std::string_view text) const;
    std::string_view key_text(std::string_view line) const { return s_.keys.empty() ? line : s_.keys[0].of(line); }

    const sort_settings& s_;
};

class line_sorter {
public:
    explicit line_sorter(const sort_settings& s);
    ~line_sorter();
    line_sorter(const line_sorter&) = delete;
    line_sorter& operator=(const line_sorter&) = delete;

    /// Reads every line of `in` (its last line may lack a delimiter),
    /// telling `shown` of each block.
    void read(input& in, progress& shown);
    /// Writes the sorted lines.
    void write(output& out);

private:
    class key_store;
    class spill_file;
    class run_writer;
    class run_reader;
    /// A sorted run: bytes [begin, begin + size) of the spill file.
    struct run {
        std::uint64_t begin, size;
    };

    void sort_chunk(std::size_t lines_end);
    void spill();
    template <typename Emit>
    void merge_sorted(const Emit& emit);
    template <typename Emit>
    void merge_runs(const std::vector<run>& runs, const Emit& emit);
    std::size_t chunk_limit() const;
    /// The buffer of each run written or read, and of each key block.
    std::size_t io_buffer() const;

    const sort_settings& s_;
    line_order order_;
    text_buffer text_;                      // the chunk's lines
    std::vector<sort_record> records_;
    std::vector<std::size_t> bounds_;       // sorted ranges of records_
    std::vector<std::unique_ptr<key_store>> keys_;
    std::unique_ptr<spill_file> spilled_;
    std::vector<run> runs_;
    std::size_t lines_in_text_ = 0;
};

} // namespace tool

#endif
