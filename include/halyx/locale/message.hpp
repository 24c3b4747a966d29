#ifndef HALYX_LOCALE_MESSAGE_HPP
#define HALYX_LOCALE_MESSAGE_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/global_locale.hpp>
#include <halyx/locale/text_argument.hpp>

#include <cstddef>
#include <ios>
#include <locale>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace halyx {
namespace locale {

/// Carries the identity under which catalog facets are installed.
template<typename CharType>
class HALYX_LOCALE_API base_message_format : public std::locale::facet {
public:
    /// The facet identity of the catalog facets.
    static std::locale::id id;
    /// `refs` as std::locale::facet takes it (0: the locale owns the facet).
    explicit base_message_format(std::size_t refs = 0) : std::locale::facet(refs) {}
};

/// The identities, defined in the library.
///@{
template<> HALYX_LOCALE_API std::locale::id base_message_format<char>::id;
template<> HALYX_LOCALE_API std::locale::id base_message_format<wchar_t>::id;

///@}
/// The catalog facet: translations by domain id, context and count.
template<typename CharType>
class HALYX_LOCALE_API message_format : public base_message_format<CharType> {
public:
    /// The character type and its string.
    ///@{
    using char_type = CharType;
    using string_type = std::basic_string<CharType>;

    ///@}
    /// `refs` as std::locale::facet takes it.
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

    /// What get answers, with its length: a catalog that knows the length
    /// saves the caller a scan. A null data() when absent.
    virtual std::basic_string_view<char_type> translation(int domain_id, const char_type* context,
                                                          const char_type* id) const
    {
        return view_of(get(domain_id, context, id));
    }
    /// The same for the plural form for `n`.
    virtual std::basic_string_view<char_type> translation(int domain_id, const char_type* context,
                                                          const char_type* single_id, int n) const
    {
        return view_of(get(domain_id, context, single_id, n));
    }

private:
    static std::basic_string_view<char_type> view_of(const char_type* text)
    {
        return text != nullptr ? std::basic_string_view<char_type>(text) : std::basic_string_view<char_type>();
    }
};

namespace details {

/// The domain id that translated output to `ios` uses (its formatting state).
HALYX_LOCALE_API int stream_domain_id(std::ios_base& ios);
HALYX_LOCALE_API void set_stream_domain_id(std::ios_base& ios, int id);

/// A count as the catalog facet takes it. Counts beyond int keep their last
/// six digits and stay above a million, so that plural rules, which look at
/// the last digits and at magnitude, still pick the right form.
inline int plural_count(long long n)
{
    constexpr long long limit = 2147483647LL;
    if (n >= -limit && n <= limit)
        return static_cast<int>(n);
    const long long tail = 1000000 + (n < 0 ? -(n % 1000000) : n % 1000000);
    return static_cast<int>(n < 0 ? -tail : tail);
}

/// The catalog facet of `loc`, or null.
template<typename CharType>
const message_format<CharType>* catalogs_of(const std::locale& loc)
{
    return std::has_facet<message_format<CharType>>(loc) ? &std::use_facet<message_format<CharType>>(loc) : nullptr;
}

/// The same, remembered per thread for the last few locales asked about:
/// has_facet and use_facet each cost a dynamic_cast. The thread keeps a
/// copy of each of those locales until others displace them.
///@{
template<> HALYX_LOCALE_API const message_format<char>* catalogs_of<char>(const std::locale& loc);
template<> HALYX_LOCALE_API const message_format<wchar_t>* catalogs_of<wchar_t>(const std::locale& loc);
///@}

/// The translation of (context, single / plural for n) in a domain, or the
/// caller's own text (converted by the facet) when there is none; a null
/// plural asks for the singular only. Shared by basic_message and the
/// gettext-style calls, which pass their pointers straight through.
template<typename CharType>
std::basic_string<CharType> translated(const message_format<CharType>* facet, int domain_id, const CharType* context,
                                       const CharType* single, const CharType* plural, long long n)
{
    if (facet) {
        const std::basic_string_view<CharType> t = plural != nullptr
                                                       ? facet->translation(domain_id, context, single, plural_count(n))
                                                       : facet->translation(domain_id, context, single);
        if (t.data() != nullptr)
            return std::basic_string<CharType>(t);
    }
    const CharType* original = (plural == nullptr || n == 1) ? single : plural;
    if (!facet)
        return original;
    std::basic_string<CharType> buffer;
    return facet->convert(original, buffer);
}

/// A null text stands for the empty one, as basic_message keeps it.
template<typename CharType>
const CharType* text_or_empty(const CharType* s)
{
    static const CharType empty[1] = {CharType(0)};
    return s != nullptr ? s : empty;
}

} // namespace details

/// A message to translate: an id, an optional context and, for plural
/// messages, the plural id and a count. It is translated when it is written
/// to a stream (through the stream's locale and the stream's domain, see
/// `as::domain`) or when `str` is called. The texts are copied.
///
/// When the locale has no catalog facet, or the catalog has no translation,
/// the original text is used: the singular id when the count is 1 (or the
/// message is not plural), the plural id otherwise, passed through the
/// facet's `convert` when there is a facet. A null id counts as empty; a
/// null context means no context.
template<typename CharType>
class basic_message {
public:
    /// The character type and its string.
    ///@{
    using char_type = CharType;
    using string_type = std::basic_string<CharType>;

    ///@}
    basic_message() = default;
    /// A message of an id, an id in a context, a plural message (singular,
    /// plural and the count that picks the form) or a plural message in a
    /// context; the texts are copied.
    ///@{
    explicit basic_message(const char_type* id) : singular_(text(id)) {}
    basic_message(const char_type* context, const char_type* id)
        : context_(text(context)), singular_(text(id)), has_context_(context != nullptr)
    {}
    basic_message(const char_type* single, const char_type* plural, long long n)
        : singular_(text(single)), plural_(text(plural)), count_(n), has_plural_(true)
    {}
    basic_message(const char_type* context, const char_type* single, const char_type* plural, long long n)
        : context_(text(context)), singular_(text(single)), plural_(text(plural)), count_(n),
          has_context_(context != nullptr), has_plural_(true)
    {}
    explicit basic_message(const string_type& id) : singular_(id) {}
    basic_message(const string_type& context, const string_type& id)
        : context_(context), singular_(id), has_context_(true)
    {}
    basic_message(const string_type& single, const string_type& plural, long long n)
        : singular_(single), plural_(plural), count_(n), has_plural_(true)
    {}
    basic_message(const string_type& context, const string_type& single, const string_type& plural, long long n)
        : context_(context), singular_(single), plural_(plural), count_(n), has_context_(true), has_plural_(true)
    {}

    ///@}
    /// The text in the global locale's default domain.
    string_type str() const { return str(std::locale(), 0); }
    /// The text in `loc`'s default domain.
    string_type str(const std::locale& loc) const { return str(loc, 0); }
    /// The text in the domain named `domain` of `loc`'s catalogs; an unknown
    /// domain gives the original text.
    string_type str(const std::locale& loc, const std::string& domain) const
    {
        const message_format<CharType>* facet = catalogs(loc);
        return translated(facet, facet ? facet->domain(domain) : -1);
    }
    /// The text in the domain with id `domain_id` of `loc`'s catalogs.
    string_type str(const std::locale& loc, int domain_id) const { return translated(catalogs(loc), domain_id); }
    /// The text in the global locale's default domain, as `str()`:
    /// `static_cast<std::string>(translate("Hello"))`.
    explicit operator string_type() const { return str(); }

    /// Writes the text as translated by the stream's locale and domain, as
    /// formatted output (the stream's width applies).
    void write(std::basic_ostream<CharType>& out) const
    {
        out << translated(catalogs(out.getloc()), details::stream_domain_id(out));
    }

    /// What the message was made of: the (singular) id, the plural id, the
    /// context, whether it has a context and a plural form, and the count.
    ///@{
    const string_type& id() const { return singular_; }
    const string_type& plural_id() const { return plural_; }
    const string_type& context() const { return context_; }
    bool has_context() const { return has_context_; }
    bool has_plural() const { return has_plural_; }
    long long count() const { return count_; }

///@}
private:
    static string_type text(const char_type* s) { return s ? string_type(s) : string_type(); }

    static const message_format<CharType>* catalogs(const std::locale& loc) { return details::catalogs_of<CharType>(loc); }

    string_type translated(const message_format<CharType>* facet, int domain_id) const
    {
        return details::translated<CharType>(facet, domain_id, has_context_ ? context_.c_str() : nullptr,
                                             singular_.c_str(), has_plural_ ? plural_.c_str() : nullptr, count_);
    }

    string_type context_;
    string_type singular_;
    string_type plural_;
    long long count_ = 1;
    bool has_context_ = false;
    bool has_plural_ = false;
};

using message = basic_message<char>;
using wmessage = basic_message<wchar_t>;

template<typename CharType>
std::basic_ostream<CharType>& operator<<(std::basic_ostream<CharType>& out, const basic_message<CharType>& m)
{
    m.write(out);
    return out;
}

// Each text of a message is a std::basic_string_view, a std::basic_string or
// a NUL-terminated string (a null pointer is the empty text, and a null
// context no context); all of one character type.

/// A message for `id`.
template<typename CharType = void, typename Id, typename C = details::call_char_t<CharType, Id>>
basic_message<C> translate(const Id& id)
{
    return basic_message<C>(std::basic_string<C>(details::text_view(id)));
}
/// A message for `id` in `context`.
template<typename CharType = void, typename Context, typename Id,
         typename C = details::call_char_t<CharType, Context, Id>>
basic_message<C> translate(const Context& context, const Id& id)
{
    std::basic_string<C> text(details::text_view(id));
    if (details::is_null_text(context))
        return basic_message<C>(std::move(text));
    return basic_message<C>(std::basic_string<C>(details::text_view(context)), std::move(text));
}
/// A plural message: `single` or `plural` as `n` demands.
template<typename CharType = void, typename Single, typename Plural,
         typename C = details::call_char_t<CharType, Single, Plural>>
basic_message<C> translate(const Single& single, const Plural& plural, long long n)
{
    return basic_message<C>(std::basic_string<C>(details::text_view(single)),
                            std::basic_string<C>(details::text_view(plural)), n);
}
template<typename CharType = void, typename Context, typename Single, typename Plural,
         typename C = details::call_char_t<CharType, Context, Single, Plural>>
basic_message<C> translate(const Context& context, const Single& single, const Plural& plural, long long n)
{
    std::basic_string<C> one(details::text_view(single)), many(details::text_view(plural));
    if (details::is_null_text(context))
        return basic_message<C>(std::move(one), std::move(many), n);
    return basic_message<C>(std::basic_string<C>(details::text_view(context)), std::move(one), std::move(many), n);
}

// The gettext family, returning the text at once. Call them qualified
// (halyx::locale::gettext): <libintl.h>, which <locale> may pull in, declares
// C functions of the same names.

namespace details {

// What basic_message(...).str(loc[, domain]) gives, without copying the ids
// into a message first.
template<typename CharType>
std::basic_string<CharType> translate_now(const std::locale& loc, const std::string* domain, const CharType* context,
                                          const CharType* single, const CharType* plural, long long n)
{
    const message_format<CharType>* facet = catalogs_of<CharType>(loc);
    const int domain_id = domain == nullptr ? 0 : (facet ? facet->domain(*domain) : -1);
    return translated<CharType>(facet, domain_id, context, text_or_empty(single), plural, n);
}

} // namespace details

template<typename CharType>
std::basic_string<CharType> gettext(const CharType* id, const std::locale& loc = details::default_locale())
{
    return details::translate_now<CharType>(loc, nullptr, nullptr, id, nullptr, 1);
}
template<typename CharType>
std::basic_string<CharType>
ngettext(const CharType* single, const CharType* plural, long long n, const std::locale& loc = details::default_locale())
{
    return details::translate_now<CharType>(loc, nullptr, nullptr, single, details::text_or_empty(plural), n);
}
template<typename CharType>
std::basic_string<CharType> pgettext(const CharType* context, const CharType* id, const std::locale& loc = details::default_locale())
{
    return details::translate_now<CharType>(loc, nullptr, context, id, nullptr, 1);
}
template<typename CharType>
std::basic_string<CharType> npgettext(const CharType* context, const CharType* single, const CharType* plural, long long n,
                                      const std::locale& loc = details::default_locale())
{
    return details::translate_now<CharType>(loc, nullptr, context, single, details::text_or_empty(plural), n);
}
template<typename CharType>
std::basic_string<CharType>
dgettext(const std::string& domain, const CharType* id, const std::locale& loc = details::default_locale())
{
    return details::translate_now<CharType>(loc, &domain, nullptr, id, nullptr, 1);
}
template<typename CharType>
std::basic_string<CharType> dngettext(const std::string& domain, const CharType* single, const CharType* plural,
                                      long long n, const std::locale& loc = details::default_locale())
{
    return details::translate_now<CharType>(loc, &domain, nullptr, single, details::text_or_empty(plural), n);
}
template<typename CharType>
std::basic_string<CharType>
dpgettext(const std::string& domain, const CharType* context, const CharType* id, const std::locale& loc = details::default_locale())
{
    return details::translate_now<CharType>(loc, &domain, context, id, nullptr, 1);
}
template<typename CharType>
std::basic_string<CharType> dnpgettext(const std::string& domain, const CharType* context, const CharType* single,
                                       const CharType* plural, long long n, const std::locale& loc = details::default_locale())
{
    return details::translate_now<CharType>(loc, &domain, context, single, details::text_or_empty(plural), n);
}

namespace as {

/// Stream manipulator: later translated output to the stream uses the
/// catalogs of domain `name` (an unknown name means no translations).
/// Without a catalog facet in the stream's locale it changes nothing.
class domain {
public:
    /// The domain `name`.
    explicit domain(std::string name) : name_(std::move(name)) {}
    /// The domain's name.
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

/// Sets the stream's domain.
template<typename CharType>
std::basic_ostream<CharType>& operator<<(std::basic_ostream<CharType>& out, const domain& d)
{
    if (const message_format<CharType>* facet = locale::details::catalogs_of<CharType>(out.getloc()))
        locale::details::set_stream_domain_id(out, facet->domain(d.name()));
    return out;
}

} // namespace as

} // namespace locale
} // namespace halyx

#endif
