// Plural-Forms expressions come from catalog headers written by translators:
// compiling and evaluating them must take any text and any count.
#include "fuzz_input.hpp"

#include "messages/plural.hpp"

#include <climits>

namespace lambda = halyx::locale::gnu_gettext::lambda;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halyx_fuzz::fuzz_input in(data, size);
    const int extra[] = {in.integer<int>(), in.integer<int>()};
    const std::string text = in.rest(); // a C string: it ends at the first NUL
    const lambda::plural_ptr rule = lambda::compile(text.c_str());
    if (!rule)
        return 0;
    const std::unique_ptr<lambda::plural> copy(rule->clone());
    const int counts[] = {0,       1,       2,       3,  4,  5,  10,     11,     12,      21,       100,
                          101,     111,     1000001, -1, -2, -11, INT_MAX, INT_MIN, INT_MIN + 1, INT_MAX - 1,
                          extra[0], extra[1]};
    for (int n : counts)
        HALYX_FUZZ_CHECK((*rule)(n) == (*copy)(n));
    return 0;
}
