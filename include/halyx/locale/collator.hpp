#ifndef HALYX_LOCALE_COLLATOR_HPP
#define HALYX_LOCALE_COLLATOR_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/text_argument.hpp>

#include <cstddef>
#include <locale>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace halyx {
namespace locale {

/// Carries the collation levels (strengths).
class collator_base {
public:
    /// Each level tells apart what the levels before it do, and more.
    /// Punctuation and spaces are ignored up to tertiary and counted at
    /// quaternary; identical breaks the remaining ties by code point.
    enum level_type {
        primary = 0,    ///< base letters only
        secondary = 1,  ///< and accents
        tertiary = 2,   ///< and case and letter variants
        quaternary = 3, ///< and punctuation and spaces
        identical = 4,  ///< and everything else: equal only when canonically equivalent
    };
};

/// A std::collate that also compares, builds keys and hashes at a chosen
/// level. The "icu" backend installs it as the locale's std::collate, whose
/// own compare, transform and hash follow the locale's standard order. The
/// "posix" and "std" backends have one strength and do not install it.
template<typename CharType>
class HALYX_LOCALE_API collator : public std::collate<CharType>, public collator_base {
public:
    /// The string type of keys.
    using string_type = std::basic_string<CharType>;
    using std::collate<CharType>::compare;
    using std::collate<CharType>::transform;
    using std::collate<CharType>::hash;

    /// `refs` as std::locale::facet takes it.
    explicit collator(std::size_t refs = 0) : std::collate<CharType>(refs) {}

    /// Negative, zero or positive as [b1, e1) sorts before, with or after [b2, e2) at `level`.
    int compare(level_type level, const CharType* b1, const CharType* e1, const CharType* b2,
                const CharType* e2) const
    {
        return do_compare(level, b1, e1, b2, e2);
    }
    /// A key whose code-unit order is the order at `level`.
    string_type transform(level_type level, const CharType* b, const CharType* e) const
    {
        return do_transform(level, b, e);
    }
    /// Equal for texts equal at `level`.
    long hash(level_type level, const CharType* b, const CharType* e) const { return do_hash(level, b, e); }

protected:
    using std::collate<CharType>::do_compare;
    using std::collate<CharType>::do_transform;
    using std::collate<CharType>::do_hash;

    /// What compare, transform and hash at a level answer; the backend's part.
    ///@{
    virtual int do_compare(level_type level, const CharType* b1, const CharType* e1, const CharType* b2,
                           const CharType* e2) const = 0;
    virtual string_type do_transform(level_type level, const CharType* b, const CharType* e) const = 0;
    virtual long do_hash(level_type level, const CharType* b, const CharType* e) const = 0;
///@}
};

/// Whether the locale's collation answers at every level (it does when
/// cat_collation was routed to the "icu" backend).
template<typename CharType>
bool has_collation_levels(const std::locale& loc = std::locale())
{
    return dynamic_cast<const collator<CharType>*>(&std::use_facet<std::collate<CharType>>(loc)) != nullptr;
}

namespace details {
/// The locale's level-aware collator; std::invalid_argument when it has none.
template<typename CharType>
const collator<CharType>& level_collator(const std::locale& loc)
{
    const auto* c = dynamic_cast<const collator<CharType>*>(&std::use_facet<std::collate<CharType>>(loc));
    if (c == nullptr)
        throw std::invalid_argument("collation levels need a locale whose collation comes from the icu backend");
    return *c;
}
} // namespace details

namespace details {
/// Whether a text argument is followed by a NUL that may be read, as a
/// std::basic_string's and a C string's are (a view's need not be).
template<typename T>
struct is_terminated_text : std::is_pointer<std::decay_t<T>> {};
template<typename C, typename Traits, typename Alloc>
struct is_terminated_text<std::basic_string<C, Traits, Alloc>> : std::true_type {};

/// facet.compare(a, a + na, b, b + nb) for texts followed by a readable NUL
/// (a[na], b[nb]; a null text is empty): a facet built over C strings then
/// compares them in place instead of copying them to terminate them.
///@{
HALYX_LOCALE_API int compare_terminated(const std::collate<char>& facet, const char* a, std::size_t na, const char* b,
                                        std::size_t nb);
HALYX_LOCALE_API int compare_terminated(const std::collate<wchar_t>& facet, const wchar_t* a, std::size_t na,
                                        const wchar_t* b, std::size_t nb);
///@}
/// The same with the std::collate facet of `loc`, found once per thread for
/// the last few locales rather than by a dynamic_cast per call.
///@{
HALYX_LOCALE_API int compare_terminated(const std::locale& loc, const char* a, std::size_t na, const char* b,
                                        std::size_t nb);
HALYX_LOCALE_API int compare_terminated(const std::locale& loc, const wchar_t* a, std::size_t na, const wchar_t* b,
                                        std::size_t nb);
///@}
} // namespace details

// Collation of whole strings through the locale's std::collate facet, which
// a generated locale carries from its backend. The forms taking a level
// throw std::invalid_argument for a locale without collation levels.

/// A strict weak order in a locale's collation, for std::sort and std::map:
///
///     std::map<std::string, int, comparator<char>> m{comparator<char>(de)};
///     std::sort(v.begin(), v.end(), comparator<char>(de, collator_base::primary));
template<typename CharType>
class comparator {
public:
    /// The strings compared.
    using string_type = std::basic_string<CharType>;

    /// The order of `loc`'s collation, at its standard strength.
    explicit comparator(const std::locale& loc = std::locale())
        : loc_(loc), facet_(&std::use_facet<std::collate<CharType>>(loc_))
    {}
    /// The order at `level`; std::invalid_argument when `loc` has no collation levels.
    comparator(const std::locale& loc, collator_base::level_type level)
        : loc_(loc), facet_(&std::use_facet<std::collate<CharType>>(loc_)),
          levels_(&details::level_collator<CharType>(loc_)), level_(level)
    {}

    /// Whether `a` sorts before `b`.
    bool operator()(const string_type& a, const string_type& b) const
    {
        if (levels_ != nullptr)
            return levels_->compare(level_, a.data(), a.data() + a.size(), b.data(), b.data() + b.size()) < 0;
        return details::compare_terminated(*facet_, a.data(), a.size(), b.data(), b.size()) < 0;
    }
    /// The locale compared in.
    const std::locale& getloc() const { return loc_; }

private:
    std::locale loc_;  // keeps the facet alive
    const std::collate<CharType>* facet_;
    const collator<CharType>* levels_ = nullptr; // set when a level was asked for
    collator_base::level_type level_ = collator_base::tertiary;
};

// Each text is a std::basic_string_view, a std::basic_string or a
// NUL-terminated string (a null pointer is the empty text):
//
//     compare("apple", "Apfel", de);

namespace details {
inline int sign(int r) { return r < 0 ? -1 : (r > 0 ? 1 : 0); }
} // namespace details

/// -1, 0 or 1 as `a` sorts before, with or after `b`.
template<typename CharType = void, typename A, typename B, typename C = details::call_char_t<CharType, A, B>>
int compare(const A& a, const B& b, const std::locale& loc = std::locale())
{
    const std::basic_string_view<C> x = details::text_view(a), y = details::text_view(b);
    if constexpr (details::is_terminated_text<A>::value && details::is_terminated_text<B>::value) {
        return details::sign(details::compare_terminated(loc, x.data(), x.size(), y.data(), y.size()));
    } else {
        const auto& facet = std::use_facet<std::collate<C>>(loc);
        return details::sign(facet.compare(x.data(), x.data() + x.size(), y.data(), y.data() + y.size()));
    }
}
/// The same at `level`.
template<typename CharType = void, typename A, typename B, typename C = details::call_char_t<CharType, A, B>>
int compare(const A& a, const B& b, collator_base::level_type level, const std::locale& loc = std::locale())
{
    const std::basic_string_view<C> x = details::text_view(a), y = details::text_view(b);
    return details::sign(
        details::level_collator<C>(loc).compare(level, x.data(), x.data() + x.size(), y.data(), y.data() + y.size()));
}

/// A key whose plain (code unit) order is the collation order of the texts:
/// build keys once, then sort or compare them cheaply.
template<typename CharType = void, typename Text, typename C = details::call_char_t<CharType, Text>>
std::basic_string<C> sort_key(const Text& text, const std::locale& loc = std::locale())
{
    const std::basic_string_view<C> s = details::text_view(text);
    return std::use_facet<std::collate<C>>(loc).transform(s.data(), s.data() + s.size());
}
/// The same at `level`.
template<typename CharType = void, typename Text, typename C = details::call_char_t<CharType, Text>>
std::basic_string<C> sort_key(const Text& text, collator_base::level_type level, const std::locale& loc = std::locale())
{
    const std::basic_string_view<C> s = details::text_view(text);
    return details::level_collator<C>(loc).transform(level, s.data(), s.data() + s.size());
}

/// A hash that is equal for texts that collate equal.
template<typename CharType = void, typename Text, typename C = details::call_char_t<CharType, Text>>
long hash(const Text& text, const std::locale& loc = std::locale())
{
    const std::basic_string_view<C> s = details::text_view(text);
    return std::use_facet<std::collate<C>>(loc).hash(s.data(), s.data() + s.size());
}
/// The same at `level`.
template<typename CharType = void, typename Text, typename C = details::call_char_t<CharType, Text>>
long hash(const Text& text, collator_base::level_type level, const std::locale& loc = std::locale())
{
    const std::basic_string_view<C> s = details::text_view(text);
    return details::level_collator<C>(loc).hash(level, s.data(), s.data() + s.size());
}

} // namespace locale
} // namespace halyx

#endif
