/*
 * Scans a format string once from left to right, collecting the argument numbers of its
 * placeholders and noting whether they are closed and numbered.
 */
#include "format_placeholders.hpp"

namespace tool {

placeholders placeholders_of(std::string_view text)
{
    placeholders found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Doubled braces are skipped as a pair, so "{{1}}" holds no placeholder.
        if ((text[i] == '{' || text[i] == '}') && i + 1 < text.size() && text[i + 1] == text[i]) {
            ++i;
            continue;
        }
        if (text[i] != '{')
            continue;
        // Up to the closing brace, quotes holding anything.
        std::size_t j = i + 1;
        // A '}' between quotes does not close: {1,ftime='}'} ends at the last brace.
        bool quoted = false;
        for (; j < text.size() && (quoted || text[j] != '}'); ++j)
            if (text[j] == '\'')
                quoted = !quoted;
        // Positions found before the unclosed brace are kept.
        if (j >= text.size()) {
            found.parses = false;
            return found;
        }
        const std::string_view inside = text.substr(i + 1, j - i - 1);
        // "{ 2 ,num}" yields "2"; "{}" and "{name}" clear `numbered`.
        std::string_view position = inside.substr(0, inside.find(','));
        while (!position.empty() && (position.front() == ' ' || position.front() == '\t'))
            position.remove_prefix(1);
        while (!position.empty() && (position.back() == ' ' || position.back() == '\t'))
            position.remove_suffix(1);
        const bool digits = !position.empty() && position.find_first_not_of("0123456789") == std::string_view::npos;
        if (digits)
            found.positions.insert(std::string(position));
        else
            found.numbered = false;
        i = j;
    }
    return found;
}

} // namespace tool
