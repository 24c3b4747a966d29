#ifndef HALYX_LOCALE_SRC_FORMATTING_STANDARD_FACETS_HPP
#define HALYX_LOCALE_SRC_FORMATTING_STANDARD_FACETS_HPP

#include <locale>

namespace halyx {
namespace locale {
namespace util {
namespace impl {

// The standard number facets as the classic locale holds them. They keep no
// state and take all punctuation from the stream they are given, so calling
// them is the standard implementation for any stream; it also runs the
// standard library's own compiled code rather than a copy instantiated here.

template<typename CharType>
const std::num_put<CharType>& standard_num_put()
{
    static const std::num_put<CharType>& f = std::use_facet<std::num_put<CharType>>(std::locale::classic());
    return f;
}

template<typename CharType>
const std::num_get<CharType>& standard_num_get()
{
    static const std::num_get<CharType>& f = std::use_facet<std::num_get<CharType>>(std::locale::classic());
    return f;
}

} // namespace impl
} // namespace util
} // namespace locale
} // namespace halyx

#endif
