// Reads input operands in pieces that end after a newline, for subcommands
// whose every rule breaks after a newline (boundaries, normalization): the
// result of each piece is the result the whole text would give there.
#ifndef HALYX_TOOLS_PARAGRAPHS_HPP
#define HALYX_TOOLS_PARAGRAPHS_HPP

#include <functional>
#include <string>
#include <vector>

namespace tool {

/// Calls `piece` with the concatenated input of `operands` ("-" or none:
/// standard input), cut after the last newline of each block read; a line
/// longer than a block is held until its end.
void for_each_piece(const std::vector<std::string>& operands, const std::function<void(const std::string&)>& piece);

class output;

/// for_each_piece with what `piece` writes going to -o PATH ("-": standard
/// output), closed at the end.
void write_each_piece(const std::vector<std::string>& operands, const std::string& output_path,
                      const std::function<void(const std::string&, output&)>& piece);

} // namespace tool

#endif
