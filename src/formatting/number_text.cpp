#include "formatting/number_text.hpp"

namespace halyx {
namespace locale {
namespace util {
namespace impl {

bool grouping_matches(const std::string& grouping, const std::vector<unsigned>& groups)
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
        if (groups[k - j] != want)
            return false;
    }
    const auto leftmost = static_cast<unsigned char>(grouping[k < last ? k : last]);
    return leftmost == 0 || leftmost >= 127 || groups[0] <= leftmost;
}

std::string localize_number(const char* begin, const char* end, const number_texts& texts, std::size_t& sign)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(end - begin) + 16);
    const char* p = begin;
    sign = 0;
    if (p != end && (*p == '+' || *p == '-')) {
        out += *p++;
        sign = 1;
    }
    const char* digits = p;
    while (p != end && is_ascii_digit(*p))
        ++p;
    const std::size_t n = static_cast<std::size_t>(p - digits);
    if (texts.thousands_sep.empty()) {
        out.append(digits, p);
    } else {
        // Cuts come from the right; write left to right between them.
        std::size_t cuts[64];
        std::size_t count = 0;
        for_each_group_cut(texts.grouping, n, [&](std::size_t from_right) {
            if (count < 64)
                cuts[count++] = from_right;
        });
        const char* q = digits;
        for (std::size_t i = count; i-- > 0;) {
            const char* cut = digits + (n - cuts[i]);
            out.append(q, cut);
            out += texts.thousands_sep;
            q = cut;
        }
        out.append(q, p);
    }
    if (p != end && *p == '.') {
        out += texts.decimal_point;
        ++p;
    }
    out.append(p, end);
    return out;
}

} // namespace impl
} // namespace util
} // namespace locale
} // namespace halyx
