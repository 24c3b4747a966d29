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

/// Where the bytes of the current piece came from, for messages.
class piece_origin {
public:
    /// "FILE: line L, byte B" of byte `at` of the current piece (B counted
    /// from 0 at the file's start).
    std::string where(std::size_t at) const;

private:
    friend void for_each_piece(const std::vector<std::string>&,
                               const std::function<void(const std::string&, const piece_origin&)>&, const cut_finder&);
    struct start {
        std::size_t at;  // in the pending text
        std::string name;
        std::size_t line, byte;
    };
    /// Past the first `end` bytes, which have gone out.
    void consume(std::size_t end);

    std::vector<start> starts_;  // one for each file the pending text holds
    const std::string* text_ = nullptr;
};

/// Calls `piece` with the concatenated input of `operands` ("-" or none:
/// standard input), cut after the last newline of each block read or, in a
/// longer line, where `cut` says; without a cut a line is held until its
/// end.
void for_each_piece(const std::vector<std::string>& operands,
                    const std::function<void(const std::string&, const piece_origin&)>& piece,
                    const cut_finder& cut = nullptr);

/// The last position in text[from, end) between two printable ASCII
/// characters (none a carriage return), or 0.
std::size_t between_ascii(const std::string& text, std::size_t from);

class output;

/// for_each_piece with what `piece` writes going to -o PATH ("-": standard
/// output), closed at the end.
void write_each_piece(const std::vector<std::string>& operands, const std::string& output_path,
                      const std::function<void(const std::string&, output&, const piece_origin&)>& piece,
                      const cut_finder& cut = nullptr);

} // namespace tool

#endif
