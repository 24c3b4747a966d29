#ifndef HALYX_LOCALE_GENERATOR_HPP
#define HALYX_LOCALE_GENERATOR_HPP

#include <halyx/locale/categories.hpp>
#include <halyx/locale/config.hpp>

#include <cstddef>
#include <locale>
#include <memory>
#include <string>
#include <vector>

namespace halyx {
namespace locale {

class category_names;
class localization_backend_manager;

/// The front door: configure once, then ask for locales by name.
///
///     halyx::locale::generator gen;
///     std::locale de = gen("de_DE.UTF-8");
///
/// `generate` may run on several threads at once; the configuration calls may not.
class HALYX_LOCALE_API generator {
public:
    generator();
    /// A generator over a copy of `manager` instead of the process-wide registry.
    explicit generator(const localization_backend_manager& manager);
    ~generator();
    generator(const generator&) = delete;
    generator& operator=(const generator&) = delete;

    /// The categories (`cat_formatting | cat_message`, ...) and character types
    /// (`chars_narrow`, `chars_wide`) generated locales get facets for; all by default.
    ///@{
    void categories(category_mask cats);
    category_mask categories() const;
    void characters(char_type_mask chars);
    char_type_mask characters() const;

    ///@}
    /// Appends a catalog domain ("name" or "name/keys-encoding") unless present.
    void add_messages_domain(const std::string& domain);
    /// Moves or inserts `domain` to the front: the first domain is the default one.
    void set_default_messages_domain(const std::string& domain);
    /// Forgets every domain.
    void clear_domains();
    /// Adds a directory catalogs are searched in, as `PATH/LANG/LC_MESSAGES/DOMAIN.mo`.
    void add_messages_path(const std::string& path);
    /// Forgets every catalog directory.
    void clear_paths();

    /// Most locales the cache holds; beyond it the least recently used goes.
    static constexpr std::size_t locale_cache_capacity = 256;

    /// Empties the cache; safe beside generate() on other threads.
    void clear_cache();
    /// With the cache on, generate() answers a name asked for before with the
    /// same locale, as long as no setting (categories, characters, domains,
    /// paths, use_ansi_encoding) changed since; the base is not part of that.
    ///@{
    void locale_cache_enabled(bool enabled);
    bool locale_cache_enabled() const;
    ///@}
    /// Whether generated locales are asked to use the platform's legacy
    /// encoding; the built-in backends take their encoding from the name and
    /// the C library either way.
    ///@{
    void use_ansi_encoding(bool enabled);
    bool use_ansi_encoding() const;

    ///@}
    /// The locale `name`, built on the classic locale.
    std::locale generate(const std::string& name) const;
    /// `base` plus the library's facets for `name`. With the cache on, a cached
    /// locale is returned for `name` whatever `base` is.
    std::locale generate(const std::locale& base, const std::string& name) const;
    /// The same as generate(name).
    std::locale operator()(const std::string& name) const { return generate(name); }
    /// A locale whose categories follow their own names: collation
    /// LC_COLLATE's, numbers LC_NUMERIC's, currency LC_MONETARY's, dates and
    /// the calendar LC_TIME's, catalogs LC_MESSAGES's, the rest LC_CTYPE's
    /// (category_names::source_of). generate("") is
    /// generate(category_names::from_environment()).
    std::locale generate(const category_names& names) const;
    /// `base` plus the library's facets for `names`, as generate(names).
    std::locale generate(const std::locale& base, const category_names& names) const;

    /// A catalog file that generate() found but could not use.
    struct catalog_problem {
        std::string file_name; ///< the file, as found on the search path
        std::string problem; ///< why, in words ("charset FOO is not supported")
    };
    /// The catalog files this generator's generate() calls skipped (not a
    /// catalog, an unknown charset, broken tables), oldest first, each once
    /// with its latest reason, at most the 64 most recent. Such a file does
    /// not fail generate(): its domain is only untranslated in that name.
    std::vector<catalog_problem> catalog_problems() const;

private:
    struct data;
    std::unique_ptr<data> d;
};

} // namespace locale
} // namespace halyx

#endif
