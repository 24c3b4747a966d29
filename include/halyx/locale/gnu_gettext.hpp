#ifndef HALYX_LOCALE_GNU_GETTEXT_HPP
#define HALYX_LOCALE_GNU_GETTEXT_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/message.hpp>

#include <functional>
#include <string>
#include <vector>

namespace halyx {
namespace locale {
namespace gnu_gettext {

/// What the catalog facet needs to find and convert its MO catalogs.
struct HALYX_LOCALE_API messages_info {
    /// A message domain and the encoding its message ids are written in.
    struct HALYX_LOCALE_API domain {
        /// The domain's name: catalogs are DOMAIN.mo.
        std::string domain_name;
        /// The encoding the program writes the domain's message ids in.
        std::string keys_encoding = "UTF-8";

        domain() = default;
        /// "name/encoding"; a name without '/' has UTF-8 ids.
        domain(const std::string& name);

        /// Whether two domains have the same name and encoding.
        ///@{
        bool operator==(const domain& other) const
        {
            return domain_name == other.domain_name && keys_encoding == other.keys_encoding;
        }
        bool operator!=(const domain& other) const { return !(*this == other); }
    ///@}
    };

    /// Reads a whole catalog file given its path and the locale's encoding;
    /// an empty result means there is no such file.
    using callback_type = std::function<std::vector<char>(const std::string& file_name, const std::string& encoding)>;

    /// The locale's language, country and variant, which name the catalog directories searched.
    ///@{
    std::string locale_language = "C";
    std::string locale_country;
    std::string locale_variant;
    ///@}
    /// The encoding translations are converted to.
    std::string locale_encoding;
    /// The directory between the locale's and the catalog: PATH/LANG/LC_MESSAGES/DOMAIN.mo.
    std::string category_folder = "LC_MESSAGES";
    /// The domains, the first the default one.
    std::vector<domain> domain_list;
    /// The directories searched, in order.
    std::vector<std::string> search_paths;
    /// Reads catalogs instead of the file system when set.
    callback_type file_loader;
};

/// The catalog facet for `info`, loaded and converted completely; the caller
/// installs it into a locale. Throws on a damaged catalog.
template<typename CharType>
message_format<CharType>* create_messages_facet(const messages_info& info);

template<> HALYX_LOCALE_API message_format<char>* create_messages_facet(const messages_info& info);
template<> HALYX_LOCALE_API message_format<wchar_t>* create_messages_facet(const messages_info& info);

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
