#include "messages/mo_message.hpp"

#include "messages/catalog_header.hpp"
#include "messages/catalog_file.hpp"

#include <halyx/locale/encoding.hpp>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace halyx {
namespace locale {
namespace gnu_gettext {

namespace {

bool is_plain_7bit(const char* s)
{
    for (; *s != '\0'; ++s)
        if (static_cast<unsigned char>(*s) > 0x7E)
            return false;
    return true;
}

// Most to least specific. A part containing '/' would leave the search
// path, so such a name is never tried.
std::vector<std::string> name_variants(const messages_info& info)
{
    const std::string& lang = info.locale_language;
    const std::string& country = info.locale_country;
    const std::string& variant = info.locale_variant;
    std::vector<std::string> names;
    if (!country.empty() && !variant.empty())
        names.push_back(lang + "_" + country + "@" + variant);
    if (!variant.empty())
        names.push_back(lang + "@" + variant);
    if (!country.empty())
        names.push_back(lang + "_" + country);
    names.push_back(lang);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& n) { return n.find('/') != std::string::npos; }),
                names.end());
    return names;
}

} // namespace

template<>
const char* runtime_conversion(const char* msg, std::string& buffer, bool do_conversion, const std::string& target,
                               const std::string& source)
{
    if (!do_conversion || is_plain_7bit(msg))
        return msg;
    buffer = conv::between(msg, msg + std::strlen(msg), target, source, conv::skip_invalid);
    return buffer.c_str();
}

template<typename CharType>
mo_message<CharType>::mo_message(const messages_info& info)
{
    const std::vector<std::string> names = name_variants(info);
    const std::size_t domains = info.domain_list.size();
    converted_catalogs.resize(domains);
    direct_catalogs.resize(domains);
    plural_rules.resize(domains);

    for (std::size_t i = 0; i < domains; ++i) {
        const messages_info::domain& d = info.domain_list[i];
        domain_ids[d.domain_name] = static_cast<int>(i);
        bool found = false;
        for (const std::string& name : names) {
            for (const std::string& path : info.search_paths) {
                const std::string file_name =
                    path + "/" + name + "/" + info.category_folder + "/" + d.domain_name + ".mo";
                if (load_file(file_name, info.locale_encoding, d.keys_encoding, static_cast<int>(i),
                              info.file_loader)) {
                    found = true;
                    break;
                }
            }
            if (found)
                break;
        }
    }
}

template<typename CharType>
bool mo_message<CharType>::load_file(const std::string& file_name, const std::string& locale_encoding,
                                     const std::string& key_encoding, int domain_id,
                                     const messages_info::callback_type& loader)
{
    target_encoding = locale_encoding;
    source_encoding = key_encoding;
    if (std::is_same<CharType, char>::value)
        source_needs_conversion = compare_encodings(target_encoding, source_encoding) != 0;

    std::shared_ptr<mo_file> catalog;
    if (loader) {
        std::vector<char> bytes = loader(file_name, locale_encoding);
        if (bytes.empty())
            return false;
        catalog = std::make_shared<mo_file>(bytes);
    } else {
        catalog = open_catalog_file(file_name);
        if (!catalog)
            return false;
    }

    // The header ends at its first NUL, never past its recorded length.
    std::string header;
    if (catalog->entry_count() > 0) {
        const mo_file::pair_type h = catalog->value(0);
        header.assign(h.first, std::find(h.first, h.second, '\0'));
    }
    const std::string plural = extract(header, "plural=", "\r\n;");
    const std::string charset = extract(header, "charset=", " \r\n;");
    if (charset.empty())
        throw std::runtime_error("Invalid mo-format, encoding is not specified");
    if (!plural.empty())
        plural_rules[domain_id] = lambda::compile(plural.c_str());

    if (mo_useable_directly(charset, *catalog)) {
        direct_catalogs[domain_id] = std::move(catalog);
        return true;
    }
    convert_catalog(*catalog, charset, converted_catalogs[domain_id]);
    return true;
}

template<typename CharType>
bool mo_message<CharType>::mo_useable_directly(const std::string& charset, const mo_file& catalog) const
{
    if (!std::is_same<CharType, char>::value)
        return false;
    if (!catalog.has_hash_table() || compare_encodings(charset, target_encoding) != 0)
        return false;
    if (compare_encodings(charset, source_encoding) == 0)
        return true;
    const int n = static_cast<int>(catalog.entry_count());
    for (int j = 0; j < n; ++j) {
        if (!is_plain_7bit(catalog.key_at(j)))
            return false;
    }
    return true;
}

template<>
void mo_message<char>::convert_catalog(const mo_file& catalog, const std::string& charset, catalog_type& into) const
{
    const int n = static_cast<int>(catalog.entry_count());
    for (int j = 0; j < n; ++j) {
        const char* key = catalog.key_at(j);
        const mo_file::pair_type text = catalog.value(j);
        const std::string k = conv::between(key, key + std::strlen(key), source_encoding, charset, conv::stop_on_invalid);
        const std::string t = conv::between(text.first, text.second, target_encoding, charset, conv::stop_on_invalid);
        into.insert_or_assign(k.data(), k.size(), t.data(), t.size());
    }
}

template<>
void mo_message<wchar_t>::convert_catalog(const mo_file& catalog, const std::string& charset, catalog_type& into) const
{
    const int n = static_cast<int>(catalog.entry_count());
    for (int j = 0; j < n; ++j) {
        const char* key = catalog.key_at(j);
        const mo_file::pair_type text = catalog.value(j);
        const std::wstring k = conv::to_utf<wchar_t>(key, key + std::strlen(key), charset, conv::stop_on_invalid);
        const std::wstring t = conv::to_utf<wchar_t>(text.first, text.second, charset, conv::stop_on_invalid);
        into.insert_or_assign(k.data(), k.size(), t.data(), t.size());
    }
}

template<typename CharType>
typename mo_message<CharType>::pair_type
mo_message<CharType>::get_string(int domain_id, const char_type* context, const char_type* id) const
{
    if (domain_id < 0 || static_cast<std::size_t>(domain_id) >= converted_catalogs.size())
        return {nullptr, nullptr};
    if constexpr (std::is_same<CharType, char>::value) {
        if (const mo_file* direct = direct_catalogs[domain_id].get())
            return direct->find(context, id);
    }
    const auto* text = converted_catalogs[domain_id].find(message_key<CharType>(context, id));
    if (text == nullptr)
        return {nullptr, nullptr};
    return {text->data(), text->data() + text->size()};
}

template<typename CharType>
const CharType* mo_message<CharType>::get(int domain_id, const char_type* context, const char_type* id) const
{
    return get_string(domain_id, context, id).first;
}

template<typename CharType>
const CharType*
mo_message<CharType>::get(int domain_id, const char_type* context, const char_type* single_id, int n) const
{
    pair_type text = get_string(domain_id, context, single_id);
    const char_type* p = text.first;
    const char_type* const end = text.second;
    if (p == nullptr)
        return nullptr;
    const lambda::plural* rule = plural_rules[domain_id].get();
    int form = rule != nullptr ? (*rule)(n) : (n == 1 ? 0 : 1);
    if (form <= 0)
        return p;
    // Forms are NUL-separated inside [p, end); a missing form is null so
    // that the caller falls back to its own text.
    using traits = std::char_traits<char_type>;
    for (; form > 0; --form) {
        p = traits::find(p, static_cast<std::size_t>(end - p), char_type(0));
        if (p == nullptr || ++p >= end)
            return nullptr;
    }
    return p;
}

template<typename CharType>
int mo_message<CharType>::domain(const std::string& domain) const
{
    const auto it = domain_ids.find(domain);
    return it == domain_ids.end() ? -1 : it->second;
}

template<>
const char* mo_message<char>::convert(const char* msg, std::string& buffer) const
{
    return runtime_conversion<char>(msg, buffer, source_needs_conversion, target_encoding, source_encoding);
}

template<>
const wchar_t* mo_message<wchar_t>::convert(const wchar_t* msg, std::wstring&) const
{
    return msg;
}

template class mo_message<char>;
template class mo_message<wchar_t>;

template<>
message_format<char>* create_messages_facet(const messages_info& info)
{
    return new mo_message<char>(info);
}

template<>
message_format<wchar_t>* create_messages_facet(const messages_info& info)
{
    return new mo_message<wchar_t>(info);
}

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx
