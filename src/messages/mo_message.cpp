#include "messages/mo_message.hpp"

#include "encodings/iconv_converters.hpp"
#include "encodings/utf8_codec.hpp"
#include "messages/catalog_header.hpp"
#include "encodings/substituting_encoder.hpp"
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
    // Narrow text cannot be converted into a code set iconv does not know
    // (de_DE.FOO): only catalogs already in it are used, and untranslated
    // text is shown as the application wrote it. Wide text does not depend
    // on the code set.
    target_unwritable = std::is_same<CharType, char>::value && !info.search_paths.empty() &&
                        !info.domain_list.empty() && !conv::impl::can_encode_to(info.locale_encoding);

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
        source_needs_conversion = !target_unwritable && compare_encodings(target_encoding, source_encoding) != 0;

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
        index_in_place(catalog, converted_catalogs[domain_id]);
        direct_catalogs[domain_id] = std::move(catalog);
        return true;
    }
    if (target_unwritable)
        return false;
    convert_catalog(catalog, charset, converted_catalogs[domain_id]);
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
    // The whole stored count: one that cannot fit the image fails at its
    // first entry beyond it ("Bad mo-file format"), however large.
    const std::size_t n = catalog.entry_count();
    for (std::size_t j = 0; j < n; ++j) {
        if (!is_plain_7bit(catalog.key_at(static_cast<int>(j))))
            return false;
    }
    return true;
}

namespace {

// The stored count, once its last entry proved to lie in the image: a count
// no image can hold ("Bad mo-file format") must size nothing.
std::size_t checked_entry_count(const mo_file& catalog)
{
    const std::size_t n = catalog.entry_count();
    if (n > 0) {
        catalog.key_at(static_cast<int>(n - 1));
        catalog.value(static_cast<int>(n - 1));
    }
    return n;
}

// Converts catalog texts from one charset with one descriptor for the whole
// catalog, giving what conv::between / conv::to_utf give for each text.
class catalog_text_converter {
public:
    catalog_text_converter(const std::string& to, const std::string& from)
    {
        if (!converter_.open(to.c_str(), from.c_str(), conv::stop_on_invalid))
            throw conv::invalid_charset_error(to + " or " + from);
    }
    std::string operator()(const char* begin, const char* end) { return converter_.convert(begin, end); }

private:
    conv::impl::iconv_between converter_;
};

class catalog_wide_converter {
public:
    explicit catalog_wide_converter(const std::string& from) : codec_(from == "UTF-8")
    {
        if (!codec_ && !converter_.open(from.c_str(), conv::stop_on_invalid))
            throw conv::invalid_charset_error(from);
    }
    std::wstring operator()(const char* begin, const char* end)
    {
        return codec_ ? utf8_codec::to_utf32(begin, end, conv::stop_on_invalid) : converter_.convert(begin, end);
    }

private:
    bool codec_;
    conv::impl::iconv_to_utf<wchar_t> converter_;
};

} // namespace

template<typename CharType>
void mo_message<CharType>::index_in_place(const std::shared_ptr<mo_file>& catalog, catalog_type& into) const
{
    // (char only: mo_useable_directly.) The index answers exactly as the MO
    // table does only when the table and every entry are sound and no key is
    // stored twice; otherwise lookups keep to the table, which reports
    // damage where a lookup touches it.
    catalog_type index(catalog_type::contexts::as_stored);
    if (!catalog->hash_table_sound())
        return;
    try {
        const std::size_t n = checked_entry_count(*catalog);
        index.reserve(n);
        for (std::size_t j = 0; j < n; ++j) {
            const char* key = catalog->key_at(static_cast<int>(j));
            const mo_file::pair_type text = catalog->value(static_cast<int>(j));
            if (!index.insert(reinterpret_cast<const CharType*>(key), std::strlen(key),
                              reinterpret_cast<const CharType*>(text.first),
                              static_cast<std::size_t>(text.second - text.first), false, false))
                return;
        }
    } catch (const std::runtime_error&) {
        return;
    }
    index.keep_alive(catalog);
    into = std::move(index);
}

template<>
void mo_message<char>::convert_catalog(const std::shared_ptr<mo_file>& catalog, const std::string& charset,
                                       catalog_type& into) const
{
    const std::size_t n = checked_entry_count(*catalog);
    into.reserve(n);
    // A UTF-8 catalog (one without hash table) for UTF-8 ids in a UTF-8
    // locale needs no conversion: its texts are used in place once they
    // prove valid, and only invalid ones go through iconv for its error.
    const bool same = compare_encodings(charset, target_encoding) == 0 &&
                      compare_encodings(charset, source_encoding) == 0 && compare_encodings(charset, "UTF-8") == 0;
    std::unique_ptr<catalog_text_converter> keys, texts;
    auto converter = [&](std::unique_ptr<catalog_text_converter>& c, const std::string& to) -> catalog_text_converter& {
        if (!c)
            c = std::make_unique<catalog_text_converter>(to, charset);
        return *c;
    };
    for (std::size_t j = 0; j < n; ++j) {
        const char* key = catalog->key_at(static_cast<int>(j));
        const char* key_end = key + std::strlen(key);
        const mo_file::pair_type text = catalog->value(static_cast<int>(j));
        if (same && utf8_codec::is_valid(key, key_end) && utf8_codec::is_valid(text.first, text.second)) {
            into.insert(key, static_cast<std::size_t>(key_end - key), text.first,
                        static_cast<std::size_t>(text.second - text.first), false, true);
            continue;
        }
        std::string k;
        try {
            k = converter(keys, source_encoding)(key, key_end);
        } catch (const conv::conversion_error&) {
            // An id the application cannot write in its key encoding is
            // never asked for; text invalid in the catalog's charset still
            // rejects the catalog.
            conv::to_utf<wchar_t>(key, key_end, charset, conv::stop_on_invalid);
            continue;
        }
        std::string t;
        try {
            t = converter(texts, target_encoding)(text.first, text.second);
        } catch (const conv::conversion_error&) {
            // Valid text with characters the locale's code set lacks:
            // substituted, as GNU gettext does (EUR for the euro sign).
            t = conv::impl::from_utf32_substituting(
                conv::to_utf<wchar_t>(text.first, text.second, charset, conv::stop_on_invalid), target_encoding);
        }
        into.insert(k.data(), k.size(), t.data(), t.size(), true, true);
    }
    if (same)
        into.keep_alive(catalog);
}

template<>
void mo_message<wchar_t>::convert_catalog(const std::shared_ptr<mo_file>& catalog, const std::string& charset,
                                          catalog_type& into) const
{
    const std::size_t n = checked_entry_count(*catalog);
    into.reserve(n);
    catalog_wide_converter convert(charset);
    for (std::size_t j = 0; j < n; ++j) {
        const char* key = catalog->key_at(static_cast<int>(j));
        const mo_file::pair_type text = catalog->value(static_cast<int>(j));
        const std::wstring k = convert(key, key + std::strlen(key));
        const std::wstring t = convert(text.first, text.second);
        into.insert(k.data(), k.size(), t.data(), t.size(), true, true);
    }
}

template<typename CharType>
typename mo_message<CharType>::pair_type
mo_message<CharType>::get_string(int domain_id, const char_type* context, const char_type* id) const
{
    if (domain_id < 0 || static_cast<std::size_t>(domain_id) >= converted_catalogs.size())
        return {nullptr, nullptr};
    const catalog_type& index = converted_catalogs[domain_id];
    if constexpr (std::is_same<CharType, char>::value) {
        // An in-place catalog without an index of its own (damaged entries)
        // answers through its MO table.
        if (index.size() == 0)
            if (const mo_file* direct = direct_catalogs[domain_id].get())
                return direct->find(context, id);
    }
    return index.find(context, id);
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
    return runtime_conversion(msg, buffer, source_needs_conversion, target_encoding, source_encoding);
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
