#ifndef HALYX_LOCALE_SRC_MESSAGES_PLURAL_TOKENIZER_HPP
#define HALYX_LOCALE_SRC_MESSAGES_PLURAL_TOKENIZER_HPP

#include <cstddef>

namespace halyx {
namespace locale {
namespace gnu_gettext {
namespace lambda {

/// Token codes above the range of single characters.
enum token_code : int {
    tok_end = 0,
    tok_shift_left = 256,
    tok_shift_right,
    tok_greater_equal,
    tok_less_equal,
    tok_equal,
    tok_not_equal,
    tok_logical_and,
    tok_logical_or,
    tok_number,
    tok_variable,
};

/// Splits a plural expression into tokens with one token of lookahead.
class tokenizer {
public:
    explicit tokenizer(const char* text) : text(text) {}

    /// Reads the next token into next_token (and int_value for a number).
    void step();

    const char* text;
    std::size_t cursor = 0;
    int next_token = tok_end;
    unsigned long int_value = 0;
};

} // namespace lambda
} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
