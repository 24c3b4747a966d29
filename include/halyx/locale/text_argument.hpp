#ifndef HALYX_LOCALE_TEXT_ARGUMENT_HPP
#define HALYX_LOCALE_TEXT_ARGUMENT_HPP

#include <string>
#include <string_view>
#include <type_traits>

namespace halyx {
namespace locale {
namespace details {

// The functions that take a text take it as a std::basic_string_view, and
// also whatever a caller has at hand: a pointer to a NUL-terminated string,
// an array, a std::basic_string. These traits find the character type of
// such an argument, so that one template serves them all.

template<typename T>
struct is_char_type : std::integral_constant<bool, std::is_same<T, char>::value || std::is_same<T, wchar_t>::value> {};

/// The character type of a string-like argument (pointer, string, view), or void.
template<typename T>
struct text_char {
    using type = void;
};
template<typename C>
struct text_char<C*> {
    using type = std::conditional_t<is_char_type<std::remove_const_t<C>>::value, std::remove_const_t<C>, void>;
};
template<typename C, typename Traits, typename Alloc>
struct text_char<std::basic_string<C, Traits, Alloc>> {
    using type = std::conditional_t<is_char_type<C>::value, C, void>;
};
template<typename C, typename Traits>
struct text_char<std::basic_string_view<C, Traits>> {
    using type = std::conditional_t<is_char_type<C>::value, C, void>;
};

/// Arrays decay to pointers.
template<typename T>
using text_char_t = typename text_char<std::decay_t<T>>::type;

template<typename T>
struct is_string_view : std::false_type {};
template<typename C, typename Traits>
struct is_string_view<std::basic_string_view<C, Traits>> : std::true_type {};

/// The character type of a call whose arguments Texts are texts of one
/// character type, which must be `Given` unless that is void (the caller
/// named none); no type otherwise, so the template drops out.
template<typename Given, typename First, typename... Rest>
using call_char_t =
    std::enable_if_t<!std::is_void<text_char_t<First>>::value &&
                         (std::is_same<text_char_t<First>, text_char_t<Rest>>::value && ...) &&
                         (std::is_void<Given>::value || std::is_same<Given, text_char_t<First>>::value),
                     text_char_t<First>>;

/// As call_char_t, for a template beside an overload taking views: no type
/// when every argument is a view already.
template<typename Given, typename First, typename... Rest>
using non_view_call_char_t =
    std::enable_if_t<!(is_string_view<std::decay_t<First>>::value && ... && is_string_view<std::decay_t<Rest>>::value),
                     call_char_t<Given, First, Rest...>>;

/// The text of an argument; a null pointer is the empty text.
template<typename C>
std::basic_string_view<C> text_view(const C* s)
{
    return s != nullptr ? std::basic_string_view<C>(s) : std::basic_string_view<C>();
}
template<typename C, typename Traits, typename Alloc>
std::basic_string_view<C> text_view(const std::basic_string<C, Traits, Alloc>& s)
{
    return std::basic_string_view<C>(s.data(), s.size());
}
template<typename C, typename Traits>
std::basic_string_view<C> text_view(std::basic_string_view<C, Traits> s)
{
    return std::basic_string_view<C>(s.data(), s.size());
}

/// Whether an argument is a null pointer (which some calls tell from the
/// empty text); an array never is.
template<typename T>
bool is_null_text(const T& s)
{
    if constexpr (std::is_pointer<T>::value)
        return s == nullptr;
    else
        return false;
}

} // namespace details
} // namespace locale
} // namespace halyx

#endif
