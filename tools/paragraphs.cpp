#include "paragraphs.hpp"

#include "input.hpp"
#include "output.hpp"

namespace tool {

void for_each_piece(const std::vector<std::string>& operands, const std::function<void(const std::string&)>& piece)
{
    std::string pending;
    std::vector<char> block(1 << 16);
    for (const std::string& path : operands_or_stdin(operands)) {
        input in(path);
        for (std::size_t n; (n = in.read(block.data(), block.size())) > 0;) {
            pending.append(block.data(), n);
            const std::size_t nl = pending.rfind('\n');
            if (nl == std::string::npos)
                continue;
            piece(pending.substr(0, nl + 1));
            pending.erase(0, nl + 1);
        }
    }
    if (!pending.empty())
        piece(pending);
}

void write_each_piece(const std::vector<std::string>& operands, const std::string& output_path,
                      const std::function<void(const std::string&, output&)>& piece)
{
    output_choice target(output_path);
    output& out = target.get();
    for_each_piece(operands, [&](const std::string& text) { piece(text, out); });
    target.close();
}

} // namespace tool
