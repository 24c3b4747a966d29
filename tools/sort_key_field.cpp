/*
 * Turns one sort key into start and end positions, then cuts the bytes they select out of each
 * line. The constructor reads the key left to right with one cursor that the number reader and the
 * letter reader both advance, so the order of its steps is the grammar. Extraction walks the line
 * by fields first and counts bytes second. It depends on the separator and the table of blanks,
 * which are set after construction: with neither, no byte counts as a blank and the whole line is
 * one field.
 */
#include "sort_key_field.hpp"

#include "tool.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace tool {
namespace {

// The decimal number in `key` at `at`; advances `at` past it.
std::size_t number(const std::string& key, std::size_t& at, const std::string& what)
{
    std::size_t end = at;
    while (end < key.size() && key[end] >= '0' && key[end] <= '9')
        ++end;
    if (end == at)
        throw error(std::string("sort: ") + what);
    // strtoull sets errno on overflow but does not clear it on success, so an older ERANGE would
    // otherwise be taken for this number's.
    errno = 0;
    const unsigned long long v = std::strtoull(key.substr(at, end - at).c_str(), nullptr, 10);
    at = end;
    // Beyond any line: the key is then empty, as it would be.
    return errno == ERANGE || v > (std::size_t(1) << 40) ? std::size_t(1) << 40 : static_cast<std::size_t>(v);
}

} // namespace

key_field::key_field(const std::string& key, const key_options& global)
{
    const std::string invalid_field = "invalid key field '" + key + "'";
    key_options own;
    std::size_t at = 0;
    auto letters = [&](bool at_end) {
        // Stops at the first byte that is no option letter without complaining; the check that the
        // whole key was consumed reports it.
        while (at < key.size() && key[at] != ',' && own.set(key[at], at_end))
            ++at;
    };
    start_field_ = number(key, at, invalid_field);
    if (start_field_ == 0)
        throw error("sort: field number is zero: " + invalid_field);
    if (at < key.size() && key[at] == '.') {
        ++at;
        start_char_ = number(key, at, invalid_field);
        if (start_char_ == 0)
            throw error("sort: character offset is zero: " + invalid_field);
    }
    letters(false);
    if (at < key.size() && key[at] == ',') {
        ++at;
        end_field_ = number(key, at, invalid_field);
        if (end_field_ == 0)
            throw error("sort: field number is zero: " + invalid_field);
        if (at < key.size() && key[at] == '.') {
            ++at;
            // Zero is accepted here, unlike in the start position: "2,3.0" ends where "2,3" does,
            // at the end of field 3.
            end_char_ = number(key, at, invalid_field);
        }
        letters(true);
    }
    if (at != key.size())
        throw error("sort: stray character in key field: " + invalid_field);
    const std::string clash = own.incompatible();
    if (!clash.empty())
        throw error(clash);
    // One letter of its own cuts the key off from all global options: with a global -n, the key
    // "2r" compares text in reverse, not numbers.
    options_ = own.any() ? own : global;
}

const char* key_field::skip_fields(const char* p, const char* end, std::size_t fields, bool past_last_separator) const
{
    for (; p < end && fields > 0; --fields) {
        if (separator_ >= 0) {
            p = std::find(p, end, static_cast<char>(separator_));
            // In "a:b:c", skipping one field stops at "b" when the last separator is passed, as a
            // start needs, and on the first ":" when it is not, as an end needs.
            if (p < end && (fields > 1 || past_last_separator))
                ++p;
        } else {
            while (p < end && blank(*p))
                ++p;
            while (p < end && !blank(*p))
                ++p;
        }
    }
    return p;
}

std::string_view key_field::of(std::string_view line) const
{
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* first = skip_fields(begin, end, start_field_ - 1, true);
    if (options_.skip_start_blanks)
        while (first < end && blank(*first))
            ++first;
    // Clamped to the bytes left, so an offset past the line's end gives an empty key and not a
    // pointer out of range.
    first += std::min<std::size_t>(static_cast<std::size_t>(end - first), start_char_ - 1);
    const char* last = end;
    if (end_field_ > 0) {
        if (end_char_ == 0) {
            last = skip_fields(begin, end, end_field_, false);
        } else {
            // Goes to the start of the end field and counts bytes from there: for "abc:defg" with
            // ":" and the key "2,2.2", the end is 4 + 2 = 6 and the key is "de".
            last = skip_fields(begin, end, end_field_ - 1, true);
            if (options_.skip_end_blanks)
                while (last < end && blank(*last))
                    ++last;
            last += std::min<std::size_t>(static_cast<std::size_t>(end - last), end_char_);
        }
    }
    // An end at or before the start, as in "3,2", gives an empty key. Otherwise the view points
    // into the caller's line and lasts only as long as its bytes.
    return last <= first ? std::string_view() : std::string_view(first, static_cast<std::size_t>(last - first));
}

} // namespace tool
