#ifndef HALYX_LOCALE_COLLATOR_HPP
#define HALYX_LOCALE_COLLATOR_HPP

#include <locale>
#include <string>

namespace halyx {
namespace locale {

// Collation of whole strings through the locale's std::collate facet, which
// a generated locale carries from its backend.

/// A strict weak order in a locale's collation, for std::sort and std::map:
///
///     std::map<std::string, int, comparator<char>> m{comparator<char>(de)};
template<typename CharType>
class comparator {
public:
    using string_type = std::basic_string<CharType>;

    explicit comparator(const std::locale& loc = std::locale()) : loc_(loc), facet_(&std::use_facet<std::collate<CharType>>(loc_))
    {}

    bool operator()(const string_type& a, const string_type& b) const
    {
        return facet_->compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()) < 0;
    }
    const std::locale& getloc() const { return loc_; }

private:
    std::locale loc_;  // keeps the facet alive
    const std::collate<CharType>* facet_;
};

/// -1, 0 or 1 as `a` sorts before, with or after `b`.
template<typename CharType>
int compare(const std::basic_string<CharType>& a, const std::basic_string<CharType>& b,
            const std::locale& loc = std::locale())
{
    const int r = std::use_facet<std::collate<CharType>>(loc).compare(a.data(), a.data() + a.size(), b.data(),
                                                                       b.data() + b.size());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

/// A key whose plain (code unit) order is the collation order of the texts:
/// build keys once, then sort or compare them cheaply.
template<typename CharType>
std::basic_string<CharType> sort_key(const std::basic_string<CharType>& s, const std::locale& loc = std::locale())
{
    return std::use_facet<std::collate<CharType>>(loc).transform(s.data(), s.data() + s.size());
}

/// A hash that is equal for texts that collate equal.
template<typename CharType>
long hash(const std::basic_string<CharType>& s, const std::locale& loc = std::locale())
{
    return std::use_facet<std::collate<CharType>>(loc).hash(s.data(), s.data() + s.size());
}

} // namespace locale
} // namespace halyx

#endif
