/*
 * Turns the text of a plural rule into a tree of nodes and evaluates that tree for a count.
 * compile reads the first token, then the parser descends from cond_expr through one method per
 * precedence level down to un_expr, building nodes on the way back up. Each parsing method starts
 * with its first token already in next_token and, on success, leaves there the first token it did
 * not use. A failure travels up as an empty parsed, with no backtracking. max_nesting bounds both
 * the parser's recursion and the height of the finished tree.
 */
#include "messages/plural.hpp"
#include "messages/plural_tokenizer.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace halyx {
namespace locale {
namespace gnu_gettext {
namespace lambda {

// clone() hands out nodes as plain plural pointers, so destruction has to go through this virtual
// destructor to release a node's operands.
plural::~plural() = default;

namespace {

// Base of the one-operand nodes. Derived clone() methods copy the operand too, so a copy shares no
// node with its source.
class unary : public plural {
public:
    explicit unary(plural_ptr operand) : operand(std::move(operand)) {}

protected:
    plural_ptr operand;
};

class binary : public plural {
public:
    binary(plural_ptr left, plural_ptr right) : left(std::move(left)), right(std::move(right)) {}

protected:
    plural_ptr left;
    plural_ptr right;
};

class number final : public plural {
public:
    explicit number(value_type value) : value(value) {}
    value_type operator()(value_type) const override { return value; }
    plural* clone() const override { return new number(value); }

private:
    value_type value;
};

class identity final : public plural {
public:
    value_type operator()(value_type n) const override { return n; }
    plural* clone() const override { return new identity(); }
};

// Evaluates the condition and then just the chosen branch. For n == 1 ? 0 : 1, a count of 1 gives
// 0 and a count of 5 gives 1.
class conditional final : public plural {
public:
    conditional(plural_ptr condition, plural_ptr if_true, plural_ptr if_false)
        : condition(std::move(condition)), if_true(std::move(if_true)), if_false(std::move(if_false))
    {
    }
    value_type operator()(value_type n) const override { return (*condition)(n) != 0 ? (*if_true)(n) : (*if_false)(n); }
    plural* clone() const override
    {
        return new conditional(plural_ptr(condition->clone()), plural_ptr(if_true->clone()),
                               plural_ptr(if_false->clone()));
    }

private:
    plural_ptr condition;
    plural_ptr if_true;
    plural_ptr if_false;
};

#define HALYX_UNARY_NODE(name, expr)                                                       \
    class name final : public unary {                                                      \
    public:                                                                                \
        using unary::unary;                                                                \
        value_type operator()(value_type n) const override                                               \
        {                                                                                  \
            const value_type v = (*operand)(n);                                                   \
            return expr;                                                                   \
        }                                                                                  \
        plural* clone() const override { return new name(plural_ptr(operand->clone())); } \
    };

// Negation wraps in unsigned long, so -1 is the largest value and -1 > 0 yields 1.
HALYX_UNARY_NODE(minus, 0 - v)
HALYX_UNARY_NODE(l_not, v == 0 ? 1 : 0)
HALYX_UNARY_NODE(bin_not, ~v)

// Operands are evaluated left, then right, before the operator applies.
// Unsigned arithmetic wraps; a shift takes its count modulo the width.
#define HALYX_BINARY_NODE(name, expr)                                                                    \
    class name final : public binary {                                                                   \
    public:                                                                                              \
        using binary::binary;                                                                            \
        value_type operator()(value_type n) const override                                               \
        {                                                                                                \
            const value_type a = (*left)(n);                                                             \
            const value_type b = (*right)(n);                                                            \
            return expr;                                                                                 \
        }                                                                                                \
        plural* clone() const override { return new name(plural_ptr(left->clone()), plural_ptr(right->clone())); } \
    };

constexpr unsigned shift_mask = sizeof(plural::value_type) * 8 - 1;

// Each expression sees both operand values as a and b. The zero test comes before the division, so
// n / 0 and n % 0 give 0 instead of trapping. With a 64-bit unsigned long shift_mask is 63, so 1
// << 65 shifts by 1 and gives 2. For a count of 0, n - 1 wraps to the largest value.
HALYX_BINARY_NODE(mul, a * b)
HALYX_BINARY_NODE(div, b == 0 ? 0 : a / b)
HALYX_BINARY_NODE(mod, b == 0 ? 0 : a % b)
HALYX_BINARY_NODE(add, a + b)
HALYX_BINARY_NODE(sub, a - b)
HALYX_BINARY_NODE(shl, a << (b & shift_mask))
HALYX_BINARY_NODE(shr, a >> (b & shift_mask))
HALYX_BINARY_NODE(gt, a > b ? 1 : 0)
HALYX_BINARY_NODE(lt, a < b ? 1 : 0)
HALYX_BINARY_NODE(gte, a >= b ? 1 : 0)
HALYX_BINARY_NODE(lte, a <= b ? 1 : 0)
HALYX_BINARY_NODE(eq, a == b ? 1 : 0)
HALYX_BINARY_NODE(neq, a != b ? 1 : 0)
HALYX_BINARY_NODE(bin_and, a & b)
HALYX_BINARY_NODE(bin_xor, a ^ b)
HALYX_BINARY_NODE(bin_or, a | b)

#undef HALYX_UNARY_NODE
#undef HALYX_BINARY_NODE

class l_and final : public binary {
public:
    using binary::binary;
    // Written out instead of using the macro, which evaluates both operands first: here the right
    // side is skipped when the left is 0. The result is 1 or 0, so 5 && 2 gives 1.
    value_type operator()(value_type n) const override { return (*left)(n) != 0 && (*right)(n) != 0 ? 1 : 0; }
    plural* clone() const override { return new l_and(plural_ptr(left->clone()), plural_ptr(right->clone())); }
};

class l_or final : public binary {
public:
    using binary::binary;
    // The right side is skipped when the left is nonzero; 0 || 7 gives 1, not 7.
    value_type operator()(value_type n) const override { return (*left)(n) != 0 || (*right)(n) != 0 ? 1 : 0; }
    plural* clone() const override { return new l_or(plural_ptr(left->clone()), plural_ptr(right->clone())); }
};

// Maps an operator's token code to its node and takes over both operands. An operator added to a
// level's list below also needs a case here, or every expression using it fails to compile.
plural_ptr bin_factory(int op, plural_ptr left, plural_ptr right)
{
    switch (op) {
    case '/': return std::make_shared<div>(std::move(left), std::move(right));
    case '*': return std::make_shared<mul>(std::move(left), std::move(right));
    case '%': return std::make_shared<mod>(std::move(left), std::move(right));
    case '+': return std::make_shared<add>(std::move(left), std::move(right));
    case '-': return std::make_shared<sub>(std::move(left), std::move(right));
    case tok_shift_left: return std::make_shared<shl>(std::move(left), std::move(right));
    case tok_shift_right: return std::make_shared<shr>(std::move(left), std::move(right));
    case '>': return std::make_shared<gt>(std::move(left), std::move(right));
    case '<': return std::make_shared<lt>(std::move(left), std::move(right));
    case tok_greater_equal: return std::make_shared<gte>(std::move(left), std::move(right));
    case tok_less_equal: return std::make_shared<lte>(std::move(left), std::move(right));
    case tok_equal: return std::make_shared<eq>(std::move(left), std::move(right));
    case tok_not_equal: return std::make_shared<neq>(std::move(left), std::move(right));
    case '&': return std::make_shared<bin_and>(std::move(left), std::move(right));
    case '^': return std::make_shared<bin_xor>(std::move(left), std::move(right));
    case '|': return std::make_shared<bin_or>(std::move(left), std::move(right));
    case tok_logical_and: return std::make_shared<l_and>(std::move(left), std::move(right));
    case tok_logical_or: return std::make_shared<l_or>(std::move(left), std::move(right));
    // The empty pointer is turned into a failed parse by make.
    default: return plural_ptr();
    }
}

// A subtree with its height: evaluating, copying and freeing a tree recurse
// along its height, so that is bounded as well as the parser's own nesting.
struct parsed {
    plural_ptr node;
    // A leaf has height 1; 0 belongs to the empty result.
    int height = 0;
    explicit operator bool() const { return node != nullptr; }
};

// Applies the height limit to each new node. A chain such as n+n+n grows to the left in a loop
// without deepening the parser's recursion, so this check is what bounds it: 200 operands give
// height 200 and pass, one more fails.
parsed make(plural_ptr node, int height)
{
    if (node == nullptr || height > max_nesting)
        return {};
    return {std::move(node), height};
}

// Recursive descent over a tokenizer it does not own, which must outlive it and must already hold
// the first token.
class parser {
public:
    explicit parser(tokenizer& t) : t(t) {}

    // Parses a whole expression; without a '?' it is just the || level. The false branch comes
    // back here, so ?: groups to the right: n==1 ? 0 : n==2 ? 1 : 2 reads as n==1 ? 0 : (n==2 ? 1
    // : 2), and a count of 2 gives 1.
    parsed cond_expr()
    {
        parsed chain = binary_level(&parser::l2, {tok_logical_or});
        if (!chain || t.next_token != '?')
            return chain;
        t.step();
        parsed if_true = nested(&parser::cond_expr);
        if (!if_true)
            return {};
        // The token is saved because step() overwrites it. Stepping at the end of the text is
        // harmless, as the tokenizer keeps returning tok_end there.
        const int separator = t.next_token;
        t.step();
        if (separator != ':')
            return {};
        parsed if_false = nested(&parser::cond_expr);
        if (!if_false)
            return {};
        const int height = 1 + std::max({chain.height, if_true.height, if_false.height});
        return make(std::make_shared<conditional>(std::move(chain.node), std::move(if_true.node),
                                                  std::move(if_false.node)),
                    height);
    }

private:
    using level_fn = parsed (parser::*)();

    // The levels run from loosest to tightest, each using the next as its operand parser. As in C,
    // & binds looser than ==, so n & 1 == 1 means n & (1 == 1).
    parsed l2() { return binary_level(&parser::l3, {tok_logical_and}); }
    parsed l3() { return binary_level(&parser::l4, {'|'}); }
    parsed l4() { return binary_level(&parser::l5, {'^'}); }
    parsed l5() { return binary_level(&parser::l6, {'&'}); }
    parsed l6() { return binary_level(&parser::l7, {tok_equal, tok_not_equal}); }
    parsed l7() { return binary_level(&parser::l8, {'<', '>', tok_less_equal, tok_greater_equal}); }
    parsed l8() { return binary_level(&parser::l9, {tok_shift_left, tok_shift_right}); }
    parsed l9() { return binary_level(&parser::l10, {'+', '-'}); }
    parsed l10() { return binary_level(&parser::un_expr, {'*', '/', '%'}); }

    // Parses a prefix operator, a parenthesised expression, n or a number. Prefixes apply before
    // any binary operator, so -n % 10 is (-n) % 10, and they may repeat, as in !!n.
    parsed un_expr()
    {
        const int tok = t.next_token;
        if (tok == '!' || tok == '~' || tok == '-') {
            t.step();
            parsed operand = nested(&parser::un_expr);
            if (!operand)
                return {};
            plural_ptr node;
            if (tok == '!')
                node = std::make_shared<l_not>(std::move(operand.node));
            else if (tok == '~')
                node = std::make_shared<bin_not>(std::move(operand.node));
            else
                node = std::make_shared<minus>(std::move(operand.node));
            return make(std::move(node), operand.height + 1);
        }
        if (tok == '(') {
            t.step();
            parsed inner = nested(&parser::cond_expr);
            if (!inner)
                return {};
            const int close = t.next_token;
            t.step();
            // Parentheses add no node and no height; they count only toward the parser's depth.
            return close == ')' ? inner : parsed{};
        }
        if (tok == tok_variable) {
            t.step();
            return make(std::make_shared<identity>(), 1);
        }
        if (tok == tok_number) {
            // Copied before stepping, since a following number would overwrite int_value.
            const plural::value_type value = t.int_value;
            t.step();
            return make(std::make_shared<number>(value), 1);
        }
        // Reached for the end of the text as well, so an empty rule or a trailing operator as in
        // "n +" fails here.
        return {};
    }

    // Parses operands of the next tighter level joined by any of ops, which share one precedence.
    // Folding into left makes them group to the left: 10 - 4 - 3 is (10 - 4) - 3 = 3.
    parsed binary_level(level_fn next, std::initializer_list<int> ops)
    {
        parsed left = (this->*next)();
        if (!left)
            return {};
        while (std::find(ops.begin(), ops.end(), t.next_token) != ops.end()) {
            const int op = t.next_token;
            t.step();
            parsed right = (this->*next)();
            if (!right)
                return {};
            // In n % 10 == 1 the remainder has height 2 and the comparison height 3.
            const int height = 1 + std::max(left.height, right.height);
            left = make(bin_factory(op, std::move(left.node), std::move(right.node)), height);
            if (!left)
                return {};
        }
        return left;
    }

    // One level deeper: parentheses, a prefix operator or a branch of ?:.
    parsed nested(level_fn fn)
    {
        // Checked before recursing, so 200 nested parentheses around n are accepted and 201 are
        // not.
        if (depth >= max_nesting)
            return {};
        ++depth;
        parsed result = (this->*fn)();
        --depth;
        return result;
    }

    tokenizer& t;
    int depth = 0;
};

} // namespace

// A null text gives an empty pointer, as a failed parse does.
plural_ptr compile(const char* text)
{
    if (text == nullptr)
        return plural_ptr();
    tokenizer t(text);
    t.step();
    parser p(t);
    parsed root = p.cond_expr();
    // Tokens left over, as in "n n" or "n)", reject the whole text even though a valid expression
    // came first.
    if (!root || t.next_token != tok_end)
        return plural_ptr();
    return std::move(root.node);
}

} // namespace lambda
} // namespace gnu_gettext
} // namespace locale
} // namespace halyx
