/*
 * Reads one token per step() into next_token and moves cursor just past it, staying on the
 * terminating NUL once the text is used up.
 */
#include "messages/plural_tokenizer.hpp"

#include <cstdint>
#include <cstdlib>

namespace halyx {
namespace locale {
namespace gnu_gettext {
namespace lambda {

namespace {

struct two_char_token {
    char first, second;
    int code;
};

constexpr two_char_token two_char_tokens[] = {
    {'<', '<', tok_shift_left},   {'>', '>', tok_shift_right}, {'&', '&', tok_logical_and},
    {'|', '|', tok_logical_or},   {'<', '=', tok_less_equal},  {'>', '=', tok_greater_equal},
    {'=', '=', tok_equal},        {'!', '=', tok_not_equal},
};

} // namespace

void tokenizer::step()
{
    const char* p = text + cursor;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    cursor = static_cast<std::size_t>(p - text);
    if (*p == '\0') {
        next_token = tok_end;
        return;
    }
    // Pairs are tried before single characters, or "<=" would come out as '<' and '='. p[1] is
    // readable because p[0] is not the NUL.
    for (const two_char_token& t : two_char_tokens) {
        if (p[0] == t.first && p[1] == t.second) {
            next_token = t.code;
            cursor += 2;
            return;
        }
    }
    if (*p == 'n') {
        next_token = tok_variable;
        cursor += 1;
        return;
    }
    if (*p >= '0' && *p <= '9') {
        // Base 0 follows C prefixes: 0x10 is 16 and 010 is 8.
        char* end = nullptr;
        // A literal beyond the range saturates.
        int_value = std::strtoul(p, &end, 0);
        next_token = tok_number;
        cursor = static_cast<std::size_t>(end - text);
        return;
    }
    // Other characters are their own code, below 256 and so clear of the named tokens.
    next_token = static_cast<signed char>(*p);
    cursor += 1;
}

} // namespace lambda
} // namespace gnu_gettext
} // namespace locale
} // namespace halyx
