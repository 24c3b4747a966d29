// The placeholders of the library's format strings ({1}, {2,num},
// {1,ftime='%d'}), as check-mo compares a translation with its message id.
#ifndef HALYX_TOOLS_FORMAT_PLACEHOLDERS_HPP
#define HALYX_TOOLS_FORMAT_PLACEHOLDERS_HPP

#include <set>
#include <string>
#include <string_view>

namespace tool {

struct placeholders {
    std::set<std::string> positions;  ///< "1", "2": the arguments named
    bool parses = true;               ///< every '{' opens a closed placeholder
    bool numbered = true;             ///< each names its argument by number
};

/// The placeholders of `text`; "{{" and "}}" are literal braces.
placeholders placeholders_of(std::string_view text);

} // namespace tool

#endif
