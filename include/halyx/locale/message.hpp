#ifndef HALYX_LOCALE_MESSAGE_HPP
#define HALYX_LOCALE_MESSAGE_HPP

#include <halyx/locale/config.hpp>

#include <cstddef>
#include <locale>
#include <string>

namespace halyx {
namespace locale {

/// Carries the identity under which catalog facets are installed.
template<typename CharType>
class HALYX_LOCALE_API base_message_format : public std::locale::facet {
public:
    static std::locale::id id;
    explicit base_message_format(std::size_t refs = 0) : std::locale::facet(refs) {}
};

template<> HALYX_LOCALE_API std::locale::id base_message_format<char>::id;
template<> HALYX_LOCALE_API std::locale::id base_message_format<wchar_t>::id;

/// The catalog facet: translations by domain id, context and count.
template<typename CharType>
class HALYX_LOCALE_API message_format : public base_message_format<CharType> {
public:
    using char_type = CharType;
    using string_type = std::basic_string<CharType>;

    explicit message_format(std::size_t refs = 0) : base_message_format<CharType>(refs) {}

    /// The translation of `id` in `context` (null for none), or null when absent.
    virtual const char_type* get(int domain_id, const char_type* context, const char_type* id) const = 0;
    /// The plural form for `n` of `single_id`, or null when absent.
    virtual const char_type*
    get(int domain_id, const char_type* context, const char_type* single_id, int n) const = 0;
    /// The id of a domain by name, or -1 when unknown.
    virtual int domain(const std::string& domain) const = 0;
    /// Untranslated text in the locale's encoding; may use `buffer` as storage.
    virtual const char_type* convert(const char_type* msg, string_type& buffer) const = 0;
};

} // namespace locale
} // namespace halyx

#endif
