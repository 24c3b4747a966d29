// Columns of UTF-8 text, aligned by terminal width.
#ifndef HALYX_TOOLS_TABLE_HPP
#define HALYX_TOOLS_TABLE_HPP

#include "tool.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace tool {

// Collects all rows before printing, because a column's width is known only once its widest cell
// is. Rows may differ in length.
class table {
public:
    void row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
    // A rule is stored as a row without cells, so an empty row added through row() prints as a
    // rule too.
    void rule() { rows_.emplace_back(); }
    /// Numbers read better aligned to the right, as cal(1) does.
    void align_right(bool right) { right_ = right; }

    void print(std::ostream& out) const
    {
        std::vector<std::size_t> widths;
        for (const auto& r : rows_)
            for (std::size_t i = 0; i < r.size(); ++i) {
                if (widths.size() <= i)
                    widths.push_back(0);
                // Widths are terminal columns, not bytes, so accented and wide characters still
                // line up.
                widths[i] = std::max(widths[i], display_width(r[i]));
            }
        for (const auto& r : rows_) {
            if (r.empty()) {
                std::size_t total = 0;
                for (std::size_t w : widths)
                    total += w + 2;
                // Each column adds its width and a gap of two, and the last gap is taken off:
                // widths 3 and 5 give 5 + 7 - 2 = 10 dashes.
                out << std::string(total > 2 ? total - 2 : 0, '-') << '\n';
                continue;
            }
            std::string line;
            for (std::size_t i = 0; i < r.size(); ++i) {
                // Cannot go below zero, since the width is the largest of this column's cells.
                const std::string pad(widths[i] - display_width(r[i]), ' ');
                line += right_ ? pad + r[i] : r[i];
                if (i + 1 < r.size())
                    line += right_ ? std::string("  ") : pad + "  ";
            }
            // Removes what padding or empty last cells leave at the line's end.
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            out << line << '\n';
        }
    }

private:
    std::vector<std::vector<std::string>> rows_;
    bool right_ = false;
};

} // namespace tool

#endif
