#ifndef HALYX_LOCALE_SRC_MESSAGES_PLURAL_HPP
#define HALYX_LOCALE_SRC_MESSAGES_PLURAL_HPP

#include <halyx/locale/config.hpp>

#include <memory>

namespace halyx {
namespace locale {
namespace gnu_gettext {
namespace lambda {

/// A compiled plural rule: a tree of nodes evaluated in unsigned long, as
/// GNU gettext evaluates them (wrapping around; division by zero gives 0).
/// Immutable; any number of threads may evaluate it.
class plural {
public:
    plural() = default;
    plural(const plural&) = default;
    plural& operator=(const plural&) = delete;
    virtual ~plural();

    using value_type = unsigned long;

    /// The rule's value for the count `n`.
    virtual value_type operator()(value_type n) const = 0;
    /// A deep copy.
    virtual plural* clone() const = 0;
};

using plural_ptr = std::shared_ptr<plural>;

/// Deepest nesting of parentheses, prefixes or operators that compile accepts.
constexpr int max_nesting = 200;

/// Compiles the C-like expression of a Plural-Forms "plural=" field over n;
/// an empty pointer when the text is not one complete valid expression or
/// nests deeper than max_nesting.
plural_ptr compile(const char* text);

} // namespace lambda
} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
