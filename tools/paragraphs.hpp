// Reads input operands in pieces that end after a newline, for subcommands
// whose every rule breaks after a newline (boundaries, normalization): the
// result of each piece is the result the whole text would give there.
#ifndef HALYX_TOOLS_PARAGRAPHS_HPP
#define HALYX_TOOLS_PARAGRAPHS_HPP

#include <functional>
#include <string>
#include <vector>

namespace tool {

/// Where else a piece may end in `text` (only bytes from `from` on are
/// new): a position where the command's result cannot depend on the cut, or
/// 0 for none.
using cut_finder = std::function<std::size_t(const std::string& text, std::size_t from)>;

/// Calls `piece` with the concatenated input of `operands` ("-" or none:
/// standard input), cut after the last newline of each block read or, in a
/// longer line, where `cut` says; without a cut a line is held until its
/// end.
void for_each_piece(const std::vector<std::string>& operands, const std::function<void(const std::string&)>& piece,
                    const cut_finder& cut = nullptr);

/// The last position in text[from, end) between two printable ASCII
/// characters (none a carriage return), or 0.
std::size_t between_ascii(const std::string& text, std::size_t from);

class output;

/// for_each_piece with what `piece` writes going to -o PATH ("-": standard
/// output), closed at the end.
void write_each_piece(const std::vector<std::string>& operands, const std::string& output_path,
                      const std::function<void(const std::string&, output&)>& piece, const cut_finder& cut = nullptr);

} // namespace tool

#endif
