// The key field of sort -k POS1[,POS2] with -t SEP, as sort(1) finds it:
// fields are separated by SEP, or without it each field is a run of
// non-blanks with the blanks before it; character offsets count bytes.
#ifndef HALYX_TOOLS_SORT_KEY_FIELD_HPP
#define HALYX_TOOLS_SORT_KEY_FIELD_HPP

#include "sort_ordering.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tool {

class key_field {
public:
    /// Parses POS1[,POS2], each F[.C][LETTERS] (C of POS2 may be 0: the
    /// field's end); throws tool::error naming what is wrong. A key without
    /// letters takes `global`.
    key_field(const std::string& key, const key_options& global);
    /// The whole line, with the global options.
    explicit key_field(const key_options& global) : options_(global) {}

    const key_options& options() const { return options_; }

    /// The separator byte, or none (blanks separate fields).
    void separator(int byte) { separator_ = byte; }
    /// Which bytes are blanks, in the locale that sorts.
    void blanks(const std::array<bool, 256>& table) { blanks_ = table; }

    std::string_view of(std::string_view line) const;

private:
    const char* skip_fields(const char* p, const char* end, std::size_t fields, bool past_last_separator) const;
    bool blank(char c) const { return blanks_[static_cast<unsigned char>(c)]; }

    std::size_t start_field_ = 1, start_char_ = 1;
    std::size_t end_field_ = 0, end_char_ = 0;  // end_field_ 0: the line's end
    int separator_ = -1;
    key_options options_;
    std::array<bool, 256> blanks_{};
};

} // namespace tool

#endif
