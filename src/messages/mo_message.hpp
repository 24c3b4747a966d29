#ifndef HALYX_LOCALE_SRC_MESSAGES_MO_MESSAGE_HPP
#define HALYX_LOCALE_SRC_MESSAGES_MO_MESSAGE_HPP

#include "messages/catalog_map.hpp"
#include "messages/message_key.hpp"
#include "messages/mo_file.hpp"
#include "messages/plural.hpp"

#include <halyx/locale/config.hpp>
#include <halyx/locale/gnu_gettext.hpp>
#include <halyx/locale/message.hpp>

#include <map>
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

/// The catalog facet over MO files. Everything is loaded while it is
/// constructed; afterwards it is immutable.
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

private:
    using catalog_type = catalog_map<CharType>;
    using pair_type = std::pair<const char_type*, const char_type*>;

    bool load_file(const std::string& file_name, const std::string& locale_encoding,
                   const std::string& key_encoding, int domain_id, const messages_info::callback_type& loader);
    bool mo_useable_directly(const std::string& charset, const mo_file& catalog) const;
    void index_in_place(const std::shared_ptr<mo_file>& catalog, catalog_type& into) const;
    void convert_catalog(const std::shared_ptr<mo_file>& catalog, const std::string& charset,
                         catalog_type& into) const;
    pair_type get_string(int domain_id, const char_type* context, const char_type* id) const;

    // Converted catalogs, and the index of each catalog used in place.
    std::vector<catalog_type> converted_catalogs;
    std::vector<std::shared_ptr<mo_file>> direct_catalogs;
    std::vector<lambda::plural_ptr> plural_rules;
    std::map<std::string, int> domain_ids;
    std::string target_encoding;
    std::string source_encoding;
    bool source_needs_conversion = false;
    bool target_unwritable = false;
};

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
