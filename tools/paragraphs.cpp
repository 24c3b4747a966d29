#include "paragraphs.hpp"

#include "input.hpp"
#include "output.hpp"

#include <algorithm>

namespace tool {

std::size_t between_ascii(const std::string& text, std::size_t from)
{
    auto printable = [](char c) { return c >= ' ' && c < 0x7F; };
    for (std::size_t i = text.size(); i > from && i >= 2; --i)
        if (printable(text[i - 1]) && printable(text[i - 2]))
            return i - 1;
    return 0;
}

std::string piece_origin::where(std::size_t at) const
{
    std::size_t i = starts_.size();
    while (i > 1 && starts_[i - 1].at > at)
        --i;
    const start& s = starts_[i - 1];
    const auto from = text_->begin() + static_cast<std::ptrdiff_t>(s.at);
    const std::size_t lines = static_cast<std::size_t>(
        std::count(from, text_->begin() + static_cast<std::ptrdiff_t>(std::min(at, text_->size())), '\n'));
    return s.name + ": line " + std::to_string(s.line + lines) + ", byte " + std::to_string(s.byte + at - s.at);
}

void piece_origin::consume(std::size_t end)
{
    std::size_t keep = 0;
    while (keep + 1 < starts_.size() && starts_[keep + 1].at <= end)
        ++keep;
    starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(keep));
    start& s = starts_.front();
    s.line += static_cast<std::size_t>(std::count(text_->begin() + static_cast<std::ptrdiff_t>(s.at),
                                                  text_->begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    s.byte += end - s.at;
    s.at = 0;
    for (std::size_t i = 1; i < starts_.size(); ++i)
        starts_[i].at -= end;
}

void for_each_piece(const std::vector<std::string>& operands,
                    const std::function<void(const std::string&, const piece_origin&)>& piece,
                    const cut_finder& cut)
{
    std::string pending;
    std::vector<char> block(1 << 16);
    piece_origin origin;
    origin.text_ = &pending;
    for (const std::string& path : operands_or_stdin(operands)) {
        input in(path);
        origin.starts_.push_back({pending.size(), in.name(), 1, 0});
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
            const std::string text = pending.substr(0, end);
            piece(text, origin);
            origin.consume(end);
            pending.erase(0, end);
        }
    }
    if (!pending.empty())
        piece(pending, origin);
}

void write_each_piece(const std::vector<std::string>& operands, const std::string& output_path,
                      const std::function<void(const std::string&, output&, const piece_origin&)>& piece,
                      const cut_finder& cut)
{
    output_choice target(output_path);
    output& out = target.get();
    for_each_piece(
        operands, [&](const std::string& text, const piece_origin& origin) { piece(text, out, origin); }, cut);
    target.close();
}

} // namespace tool
