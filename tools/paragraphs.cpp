/*
 * Cuts the concatenated operands into pieces that can be processed one at a time and hands each to
 * a callback. Bytes wait in one string that outlives both blocks and files, so a file lacking a
 * final newline joins the next file's first line. write_each_piece() adds an output and closes it
 * after the last piece.
 */
#include "paragraphs.hpp"

#include "input.hpp"
#include "output.hpp"

namespace tool {

std::size_t between_ascii(const std::string& text, std::size_t from)
{
    auto printable = [](char c) { return c >= ' ' && c < 0x7F; };
    // In "ab" with from 1, i is 2 and the result 1: the character before the cut may be an old
    // one, the one after it must be new.
    for (std::size_t i = text.size(); i > from && i >= 2; --i)
        if (printable(text[i - 1]) && printable(text[i - 2]))
            return i - 1;
    return 0;
}

void for_each_piece(const std::vector<std::string>& operands, const std::function<void(const std::string&)>& piece,
                    const cut_finder& cut)
{
    std::string pending;
    std::vector<char> block(1 << 16);
    for (const std::string& path : operands_or_stdin(operands)) {
        input in(path);
        for (std::size_t n; (n = in.read(block.data(), block.size())) > 0;) {
            const std::size_t from = pending.size();
            pending.append(block.data(), n);
            // Only the new bytes are searched, so a long line costs its
            // length once.
            std::size_t end = 0;
            for (std::size_t i = pending.size(); i > from && end == 0; --i)
                if (pending[i - 1] == '\n')
                    end = i;
            if (end == 0 && cut)
                end = cut(pending, from);
            if (end == 0)
                continue;
            piece(pending.substr(0, end));
            pending.erase(0, end);
        }
    }
    if (!pending.empty())
        piece(pending);
}

void write_each_piece(const std::vector<std::string>& operands, const std::string& output_path,
                      const std::function<void(const std::string&, output&)>& piece, const cut_finder& cut)
{
    output_choice target(output_path);
    output& out = target.get();
    for_each_piece(operands, [&](const std::string& text) { piece(text, out); }, cut);
    target.close();
}

} // namespace tool
