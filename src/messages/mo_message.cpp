/*
 * Finds translations for a locale by searching a list of catalogs for each domain, and picks the
 * plural form that a count calls for. The constructor derives directory names from the locale,
 * opens the catalogs that exist and keeps them in order of preference. Lookups pass through
 * get_string, which asks the domain's store of earlier answers before search walks the catalogs.
 * An answer carries the text, the start of its forms and the catalog it came from, so that
 * plural_form can apply that catalog's own rule.
 */
#include "messages/mo_message.hpp"

#include "encodings/substituting_encoder.hpp"
#include "messages/catalog_header.hpp"
#include "messages/recent_catalogs.hpp"

#include <halyx/locale/encoding.hpp>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace halyx {
namespace locale {
namespace gnu_gettext {

namespace {

// Byte 0x7F counts as not plain, like everything above it. The cast matters where char is signed:
// bytes from 0x80 up would be negative and pass the test.
bool is_plain_7bit(const char* s)
{
    for (; *s != '\0'; ++s)
        if (static_cast<unsigned char>(*s) > 0x7E)
            return false;
    return true;
}

// Adds names from the most to the least specific, with the variant ranking above the country: sr,
// RS and latin give sr_RS@latin, sr@latin, sr_RS and sr. Without a language nothing is added.
void add_variants(std::vector<std::string>& names, const std::string& lang, const std::string& country,
                  const std::string& variant)
{
    if (lang.empty())
        return;
    if (!country.empty() && !variant.empty())
        names.push_back(lang + "_" + country + "@" + variant);
    if (!variant.empty())
        names.push_back(lang + "@" + variant);
    if (!country.empty())
        names.push_back(lang + "_" + country);
    names.push_back(lang);
}

// language[_COUNTRY][.codeset][@modifier]; the code set is never part of a
// catalog's directory name.
void add_variants_of(std::vector<std::string>& names, const std::string& name)
{
    const std::size_t at = name.find('@');
    const std::string variant = at == std::string::npos ? std::string() : name.substr(at + 1);
    // Since npos is the largest value, min picks whichever mark comes first, or the whole name if
    // there is none. "de_DE.UTF-8@euro" gives the base "de_DE" and the variant "euro".
    const std::string base = name.substr(0, std::min(at, name.find('.')));
    const std::size_t underscore = base.find('_');
    add_variants(names, base.substr(0, underscore),
                 underscore == std::string::npos ? std::string() : base.substr(underscore + 1), variant);
}

} // namespace

// The locale's own parts count only when no language list is given. The order of the result is the
// order of preference, so duplicates are dropped by keeping the first.
std::vector<std::string> catalog_names(const messages_info& info)
{
    std::vector<std::string> names;
    if (info.languages.empty())
        add_variants(names, info.locale_language, info.locale_country, info.locale_variant);
    for (const std::string& l : info.languages)
        add_variants_of(names, l);
    // A part containing '/' would leave the search path; a name listed
    // twice is searched once.
    std::vector<std::string> unique;
    for (const std::string& n : names)
        if (n.find('/') == std::string::npos && n != "." && n != ".." &&
            std::find(unique.begin(), unique.end(), n) == unique.end())
            unique.push_back(n);
    return unique;
}

// The result is either msg itself or the contents of buffer, so it is valid only as long as both
// are left alone. Plain text skips the conversion and leaves buffer untouched.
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
    const std::vector<std::string> names = catalog_names(info);
    const std::size_t domains = info.domain_list.size();
    catalogs_.resize(domains);
    // One store of answers for each domain, under the same index as catalogs_ and domain_names_; a
    // domain id is that index.
    for (std::size_t i = 0; i < domains; ++i)
        answers_.push_back(std::make_unique<index_type>());
    // Narrow text cannot be converted into a code set iconv does not know
    // (de_DE.FOO): only catalogs already in it are used, and untranslated
    // text is shown as the application wrote it. Wide text does not depend
    // on the code set.
    // Asked of iconv once, and only when a catalog is not in the locale's code set.
    int writable_state = std::is_same<CharType, char>::value ? -1 : 1;
    auto writable = [&](const catalog& c) {
        if (writable_state < 0 && !c.charset().empty() && compare_encodings(c.charset(), info.locale_encoding) != 0)
            writable_state = conv::impl::can_encode_to(info.locale_encoding) ? 1 : 0;
        // An unasked state counts as writable: it remains only while each catalog so far names no
        // code set or the locale's own.
        return writable_state != 0;
    };

    for (std::size_t i = 0; i < domains; ++i) {
        const messages_info::domain& d = info.domain_list[i];
        // Recorded even when there are no search paths, since skipping a domain would shift the
        // ids of those after it.
        domain_names_.push_back(d.domain_name);
        if (info.search_paths.empty())
            continue;
        target_encoding = info.locale_encoding;
        source_encoding = d.keys_encoding;
        // Names form the outer loop, so a specific name in a later path beats a general one in an
        // earlier path: names de_AT and de with paths a and b give a/de_AT, b/de_AT, a/de, b/de.
        for (const std::string& name : names) {
            for (const std::string& path : info.search_paths) {
                const std::string file_name =
                    path + "/" + name + "/" + info.category_folder + "/" + d.domain_name + ".mo";
                catalog::opened found;
                if (info.file_loader) {
                    std::vector<char> bytes = info.file_loader(file_name, info.locale_encoding);
                    // Empty bytes from the loader mean that it has no such file; the search goes
                    // on without a report to problem_handler.
                    if (bytes.empty())
                        continue;
                    found = catalog::from_bytes(std::move(bytes));
                } else {
                    found = open_recent(file_name);
                }
                if (found.usable) {
                    // Evaluated in a statement of its own because the next one moves found.usable
                    // away, and the order in which function arguments are evaluated is not fixed.
                    const bool can_write = writable(*found.usable);
                    catalogs_[i].push_back(std::make_unique<view_type>(std::move(found.usable), info.locale_encoding,
                                                                       d.keys_encoding, can_write));
                }
                else if (!found.problem.empty() && info.problem_handler)
                    info.problem_handler(file_name, found.problem);
            }
        }
    }
    // If no catalog raised the question, iconv is asked here, and only when the two code sets
    // differ.
    if (std::is_same<CharType, char>::value && compare_encodings(target_encoding, source_encoding) != 0)
        source_needs_conversion = writable_state == 1 || (writable_state < 0 && conv::impl::can_encode_to(target_encoding));
}

// The first catalog with the key wins. For "Datei\0Dateien" the recorded starts are 0 and 6.
// Recording stops at max_forms, so a full list may have further forms behind it. The answer goes
// to remember even when no catalog has the key.
template<typename CharType>
typename mo_message<CharType>::answer mo_message<CharType>::search(int domain_id,
                                                                   const typename index_type::key& k) const
{
    answer a;
    for (const std::unique_ptr<view_type>& c : catalogs_[domain_id]) {
        const pair_type found = c->find(k.context, k.id);
        if (found.first != nullptr) {
            a.begin = found.first;
            a.end = found.second;
            a.from = &c->source();
            // Found once here, a plural form costs no scan of the text later.
            const char_type* q = found.first;
            a.form_start[a.forms++] = 0;
            while (a.forms < answer::max_forms) {
                const char_type* nul =
                    std::char_traits<char_type>::find(q, static_cast<std::size_t>(found.second - q), char_type(0));
                if (nul == nullptr || nul + 1 > found.second)
                    break;
                q = nul + 1;
                a.form_start[a.forms++] = static_cast<std::uint32_t>(q - found.first);
            }
            break;
        }
    }
    return answers_[domain_id]->remember(k, a);
}

// The checks come before make_key, so a null id is not used. An id of -1, which domain returns for
// an unknown name, gives the empty answer.
template<typename CharType>
typename mo_message<CharType>::answer mo_message<CharType>::get_string(int domain_id, const char_type* context,
                                                                       const char_type* id) const
{
    if (domain_id < 0 || static_cast<std::size_t>(domain_id) >= catalogs_.size() || id == nullptr ||
        catalogs_[domain_id].empty())
        return answer();
    const typename index_type::key k = index_type::make_key(context, id);
    if (const answer* known = answers_[domain_id]->find(k))
        return *known;
    return search(domain_id, k);
}

template<typename CharType>
const CharType* mo_message<CharType>::get(int domain_id, const char_type* context, const char_type* id) const
{
    return get_string(domain_id, context, id).begin;
}

// Null tells the caller that there is no translation. The test has to precede plural_form, which
// dereferences the answer's catalog.
template<typename CharType>
const CharType*
mo_message<CharType>::get(int domain_id, const char_type* context, const char_type* single_id, int n) const
{
    const answer text = get_string(domain_id, context, single_id);
    return text.begin != nullptr ? plural_form(text, n).first : nullptr;
}

template<typename CharType>
std::basic_string_view<CharType> mo_message<CharType>::translation(int domain_id, const char_type* context,
                                                                   const char_type* id) const
{
    const answer text = get_string(domain_id, context, id);
    if (text.begin == nullptr)
        return {};
    // One form only: it ends at the closing NUL.
    const char_type* first_end = text.forms > 1 ? text.begin + text.form_start[1] - 1 : text.end;
    return {text.begin, static_cast<std::size_t>(first_end - text.begin)};
}

// An untranslated id yields a view with null data, while a translation that is merely empty yields
// size 0 with data that is not null.
template<typename CharType>
std::basic_string_view<CharType> mo_message<CharType>::translation(int domain_id, const char_type* context,
                                                                   const char_type* single_id, int n) const
{
    const answer text = get_string(domain_id, context, single_id);
    if (text.begin == nullptr)
        return {};
    const pair_type form = plural_form(text, n);
    return {form.first, static_cast<std::size_t>(form.second - form.first)};
}

// Needs an answer that was found, with begin and from set. The returned end points at the form's
// NUL, which is not part of the text.
template<typename CharType>
typename mo_message<CharType>::pair_type mo_message<CharType>::plural_form(const answer& text, int n) const
{
    using traits = std::char_traits<char_type>;
    const char_type* const p = text.begin;
    const char_type* const end = text.end;
    auto piece = [&](const char_type* start) {
        const char_type* nul = traits::find(start, static_cast<std::size_t>(end - start), char_type(0));
        return pair_type{start, nul != nullptr ? nul : end};
    };
    // The last form of an entry with all its forms known ends at `end`.
    auto known = [&](std::uint32_t f) {
        const char_type* start = p + text.form_start[f];
        if (f + 1 < text.forms)
            return pair_type{start, p + text.form_start[f + 1] - 1};
        // A list that is not full holds every form, so its last one runs to the end. In a full
        // list more forms may follow, and the end has to be searched for.
        return text.forms < answer::max_forms ? pair_type{start, end} : piece(start);
    };
    // GNU's arithmetic: the count as unsigned long, a form at or beyond
    // nplurals is the first, and so is one the entry does not have. An
    // empty last form is one the entry has.
    const auto count = static_cast<lambda::plural::value_type>(static_cast<long>(n));
    const catalog& source = *text.from;
    const lambda::plural* rule = source.plural_rule();
    // Without a rule, 1 takes form 0 and every other count, 0 and negative ones included, takes
    // form 1.
    lambda::plural::value_type form = rule != nullptr ? (*rule)(count) : (count == 1 ? 0 : 1);
    const lambda::plural::value_type forms = rule != nullptr ? source.plural_count() : 2;
    if (forms != 0 && form >= forms)
        return known(0);
    if (form < text.forms)
        return known(static_cast<std::uint32_t>(form));
    if (text.forms < answer::max_forms)
        return known(0);
    // Starts at the last recorded form and skips one NUL for each form beyond it. If max_forms
    // were 4, form 5 would start from form 3 and skip two.
    const char_type* q = p + text.form_start[answer::max_forms - 1];
    for (form -= answer::max_forms - 1; form > 0; --form) {
        q = traits::find(q, static_cast<std::size_t>(end - q), char_type(0));
        if (q == nullptr || ++q > end)
            return known(0);
    }
    return piece(q);
}

// The -1 for an unknown name may be passed on to the lookups, which answer it as untranslated.
template<typename CharType>
int mo_message<CharType>::domain(const std::string& domain) const
{
    // A name listed twice answers with its last id.
    for (std::size_t i = domain_names_.size(); i-- > 0;)
        if (domain_names_[i] == domain)
            return static_cast<int>(i);
    return -1;
}

template<>
const char* mo_message<char>::convert(const char* msg, std::string& buffer) const
{
    return runtime_conversion(msg, buffer, source_needs_conversion, target_encoding, source_encoding);
}

// Wide ids need no conversion, so the caller's pointer comes back and the buffer goes unused.
template<>
const wchar_t* mo_message<wchar_t>::convert(const wchar_t* msg, std::wstring&) const
{
    return msg;
}

// Has to follow the specializations of convert, because a member may not be specialized once its
// class template has been instantiated with it.
template class mo_message<char>;
template class mo_message<wchar_t>;

// Each call creates a new object and keeps no reference to it, so its lifetime is up to the
// receiver.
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
