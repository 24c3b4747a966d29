/*
 * Checks the digit groups read from a number against a grouping string, going from the rightmost
 * group leftwards and repeating the last grouping entry once the string runs out.
 */
#include "formatting/number_text.hpp"

namespace halyx {
namespace locale {
namespace util {
namespace impl {

bool grouping_matches(const std::string& grouping, const digit_groups& groups)
{
    if (groups.size() < 2)
        return true;
    if (grouping.empty())
        return false;
    const std::size_t last = grouping.size() - 1;
    const std::size_t k = groups.size() - 1;
    for (std::size_t j = 0; j < k; ++j) {
        const auto want = static_cast<unsigned char>(grouping[j < last ? j : last]);
        if (want == 0 || want >= 127) // a separator where grouping has ended
            return false;
        // With grouping "\3", 1,234,567 passes 567 and 234 here, while 12,34 fails on its
        // two-digit right group.
        if (groups[k - j] != want)
            return false;
    }
    const auto leftmost = static_cast<unsigned char>(grouping[k < last ? k : last]);
    return leftmost == 0 || leftmost >= 127 || groups[0] <= leftmost;
}

} // namespace impl
} // namespace util
} // namespace locale
} // namespace halyx
