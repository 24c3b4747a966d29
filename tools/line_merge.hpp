// sort -m and sort -c: inputs that are sorted already, read line by line
// in bounded memory.
#ifndef HALYX_TOOLS_LINE_MERGE_HPP
#define HALYX_TOOLS_LINE_MERGE_HPP

#include "line_sorter.hpp"

#include <string>
#include <vector>

namespace tool {

/// Merges the sorted files (none: standard input) into -o `output`.
int merge_inputs(const sort_settings& s, const std::vector<std::string>& files, const std::string& output_path);

/// Whether the one file (none: standard input) is sorted: 0, or 1 with
/// sort(1)'s "FILE:N: disorder: LINE" unless `quiet`.
int check_order(const sort_settings& s, const std::vector<std::string>& files, bool quiet);

} // namespace tool

#endif
