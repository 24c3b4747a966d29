#include <halyx/locale/generator.hpp>
#include <halyx/locale/localization_backend.hpp>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace halyx {
namespace locale {

struct generator::data {
    explicit data(const localization_backend_manager& mgr) : manager(mgr) {}

    std::map<std::string, std::locale> locale_cache;
    std::mutex cache_lock;
    category_mask requested_categories = cat_all;
    char_type_mask requested_chars = chars_all;
    bool cache_enabled = false;
    bool ansi_encoding = false;
    std::vector<std::string> message_paths;
    std::vector<std::string> message_domains;
    localization_backend_manager manager;
};

generator::generator() : d(new data(localization_backend_manager::global())) {}

generator::generator(const localization_backend_manager& manager) : d(new data(manager)) {}

generator::~generator() = default;

void generator::categories(category_mask cats) { d->requested_categories = cats; }
category_mask generator::categories() const { return d->requested_categories; }
void generator::characters(char_type_mask chars) { d->requested_chars = chars; }
char_type_mask generator::characters() const { return d->requested_chars; }

void generator::add_messages_domain(const std::string& domain)
{
    auto& domains = d->message_domains;
    if (std::find(domains.begin(), domains.end(), domain) == domains.end())
        domains.push_back(domain);
}

void generator::set_default_messages_domain(const std::string& domain)
{
    auto& domains = d->message_domains;
    const auto found = std::find(domains.begin(), domains.end(), domain);
    if (found != domains.end())
        domains.erase(found);
    domains.insert(domains.begin(), domain);
}

void generator::clear_domains() { d->message_domains.clear(); }
void generator::add_messages_path(const std::string& path) { d->message_paths.push_back(path); }
void generator::clear_paths() { d->message_paths.clear(); }

void generator::clear_cache()
{
    d->locale_cache.clear();
}

void generator::locale_cache_enabled(bool enabled) { d->cache_enabled = enabled; }
bool generator::locale_cache_enabled() const { return d->cache_enabled; }
void generator::use_ansi_encoding(bool enabled) { d->ansi_encoding = enabled; }
bool generator::use_ansi_encoding() const { return d->ansi_encoding; }

std::locale generator::generate(const std::string& name) const
{
    return generate(std::locale::classic(), name);
}

std::locale generator::generate(const std::locale& base, const std::string& name) const
{
    if (d->cache_enabled) {
        std::lock_guard<std::mutex> lock(d->cache_lock);
        const auto found = d->locale_cache.find(name);
        if (found != d->locale_cache.end())
            return found->second;
    }

    const std::shared_ptr<localization_backend> backend(d->manager.create());
    set_all_options(backend, name);

    std::locale result = base;
    const category_mask cats = d->requested_categories;
    const char_type_mask chars = d->requested_chars;
    for (category_mask cat = cat_convert; cat <= cat_boundary; cat <<= 1) {
        if (!(cats & cat))
            continue;
        for (char_type_mask type = chars_narrow; type <= chars_utf32; type <<= 1) {
            if (chars & type)
                result = backend->install(result, cat, type);
        }
    }
    if (cats & cat_calendar)
        result = backend->install(result, cat_calendar, 0);
    if (cats & cat_information)
        result = backend->install(result, cat_information, 0);

    if (d->cache_enabled) {
        std::lock_guard<std::mutex> lock(d->cache_lock);
        d->locale_cache.emplace(name, result); // keeps an entry another thread stored first
    }
    return result;
}

void generator::set_all_options(const std::shared_ptr<localization_backend>& backend, const std::string& name) const
{
    backend->set_option("locale", name);
    if (d->ansi_encoding)
        backend->set_option("use_ansi_encoding", "true");
    for (const auto& domain : d->message_domains)
        backend->set_option("message_application", domain);
    for (const auto& path : d->message_paths)
        backend->set_option("message_path", path);
}

} // namespace locale
} // namespace halyx
