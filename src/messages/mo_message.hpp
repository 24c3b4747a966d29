#ifndef HALYX_LOCALE_SRC_MESSAGES_MO_MESSAGE_HPP
#define HALYX_LOCALE_SRC_MESSAGES_MO_MESSAGE_HPP

#include "messages/catalog_view.hpp"
#include "messages/lookup_index.hpp"

#include <halyx/locale/config.hpp>
#include <halyx/locale/gnu_gettext.hpp>
#include <halyx/locale/message.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// Text written in `source` as the locale's `target` encoding: `msg` itself
/// when no conversion is asked for or it is plain 7-bit, else converted into
/// `buffer` (unconvertible bytes dropped).
const char* runtime_conversion(const char* msg, std::string& buffer, bool do_conversion,
                               const std::string& target, const std::string& source);

/// The name variants searched for a locale, most specific first:
/// ll_CC@variant, ll@variant, ll_CC, ll. With `languages` (a LANGUAGE list)
/// each of those names in turn, expanded the same way, instead.
std::vector<std::string> catalog_names(const messages_info& info);

/// The catalog facet over MO files. Construction finds and opens (shares)
/// every catalog of every candidate name and path; a message is answered by
/// the first of them that has it, as GNU gettext searches.
template<typename CharType>
class mo_message final : public message_format<CharType> {
public:
    using char_type = CharType;
    using string_type = std::basic_string<CharType>;

    explicit mo_message(const messages_info& info);

    const char_type* get(int domain_id, const char_type* context, const char_type* id) const override;
    const char_type*
    get(int domain_id, const char_type* context, const char_type* single_id, int n) const override;
    int domain(const std::string& domain) const override;
    const char_type* convert(const char_type* msg, string_type& buffer) const override;
    std::basic_string_view<char_type> translation(int domain_id, const char_type* context,
                                                  const char_type* id) const override;
    std::basic_string_view<char_type> translation(int domain_id, const char_type* context,
                                                  const char_type* single_id, int n) const override;

private:
    using view_type = catalog_view<CharType>;
    using pair_type = std::pair<const char_type*, const char_type*>;

    using index_type = lookup_index<CharType>;
    using answer = typename index_type::answer;

    // Every candidate searched in order; remembered in the domain's index.
    answer search(int domain_id, const typename index_type::key& k) const;
    answer get_string(int domain_id, const char_type* context, const char_type* id) const;
    // The form for `n` of a found answer, [first, second) without its NUL.
    pair_type plural_form(const answer& text, int n) const;

    // Per domain, the catalogs in search order.
    std::vector<std::vector<std::unique_ptr<view_type>>> catalogs_;
    // Per domain, the answers given so far.
    std::vector<std::unique_ptr<index_type>> answers_;
    // Domain names by id; few enough that a scan beats a tree.
    std::vector<std::string> domain_names_;
    std::string target_encoding;
    std::string source_encoding;
    bool source_needs_conversion = false;
};

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
