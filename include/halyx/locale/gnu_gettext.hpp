#ifndef HALYX_LOCALE_GNU_GETTEXT_HPP
#define HALYX_LOCALE_GNU_GETTEXT_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/message.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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
    /// When not empty, the names searched instead of the locale's own, in
    /// order, each `language[_COUNTRY][.codeset][@modifier]` and expanded into
    /// its variants as the locale's name is (the form of LANGUAGE).
    std::vector<std::string> languages;
    /// Told of each catalog file that is there but cannot be used (not a
    /// catalog, an unknown charset, broken tables), with the reason; the
    /// facet goes on without it.
    std::function<void(const std::string& file_name, const std::string& problem)> problem_handler;
};

/// The catalog facet for `info`; the caller installs it into a locale.
/// Catalogs are shared with every other facet that names the same file and
/// read lazily: a lookup meets a damaged or unconvertible entry as missing.
/// A file that is not a usable catalog is skipped (see problem_handler);
/// only exceptions of file_loader and allocation failures propagate.
template<typename CharType>
message_format<CharType>* create_messages_facet(const messages_info& info);

class catalog;

/// One catalog file as the library's own loader judges it: opened the same
/// way (without blocking, a regular file only, shared with the locales that
/// use it), with the same verdict, and every entry readable one by one the
/// way a lookup reads it. For tools that check catalogs.
///
///     catalog_inspection c = catalog_inspection::open("de/LC_MESSAGES/app.mo");
///     if (!c.usable()) std::cerr << c.problem() << '\n';
class HALYX_LOCALE_API catalog_inspection {
public:
    /// What the loader makes of the file.
    enum class file_state {
        usable,      ///< the loader serves it
        absent,      ///< nothing can be opened there: error() is the errno
        not_regular, ///< a directory, FIFO, device or socket: never read
        unreadable,  ///< reading failed (error(), or 0 when it ended early)
        rejected,    ///< not a catalog the loader takes (size, magic number, tables, charset): problem()
    };

    /// One entry as a lookup meets it.
    struct entry {
        bool readable = false;      ///< inside the file; otherwise `fault` says why
        std::string fault;          ///< why the entry cannot be read
        std::string key;            ///< stored key: "context\4id" or "id"
        bool plural = false;        ///< has a plural id
        std::string translation;    ///< every form, NUL-separated
        std::size_t forms = 0;      ///< how many forms the translation has
        bool valid = false;         ///< valid in the catalog's charset (always, without one)
        bool found = false;         ///< a lookup of its key finds this entry
    };

    /// The file at `path`.
    static catalog_inspection open(const std::string& path);
    /// Bytes read elsewhere (standard input), judged as file_loader bytes are.
    static catalog_inspection from_bytes(std::vector<char> bytes);

    /// The loader's verdict, whether it serves the file, and the errno of
    /// an absent or unreadable file.
    ///@{
    file_state state() const { return state_; }
    bool usable() const { return state_ == file_state::usable; }
    int error() const { return error_; }
    ///@}
    /// Why the loader skips the file, in words; empty when usable.
    const std::string& problem() const { return problem_; }

    // The rest is known for a usable catalog only.
    /// How many entries the catalog has, and whether its numbers are big-endian.
    ///@{
    std::size_t entry_count() const;
    bool big_endian() const;
    ///@}
    /// Slots of the file's own hash table; 0 when it has none.
    std::uint32_t hash_slots() const;
    /// The header's charset; empty when it names none (or "CHARSET"):
    /// the texts are then served as they are.
    std::string charset() const;
    /// The header entry's text.
    std::string header() const;
    /// Whether the header has a plural rule that compiles; without one the
    /// loader picks the first form for n == 1 and the second otherwise.
    bool plural_rule_compiles() const;
    /// The rule's raw value for `n` (GNU arithmetic: unsigned long).
    unsigned long plural_value(unsigned long n) const;
    /// The header's nplurals, 0 when absent.
    unsigned long plural_count() const;
    /// Entry `index` (below entry_count()).
    entry entry_at(std::size_t index) const;

private:
    file_state state_ = file_state::absent;
    int error_ = 0;
    std::string problem_;
    std::shared_ptr<const catalog> catalog_;
};

template<> HALYX_LOCALE_API message_format<char>* create_messages_facet(const messages_info& info);
template<> HALYX_LOCALE_API message_format<wchar_t>* create_messages_facet(const messages_info& info);

} // namespace gnu_gettext
} // namespace locale
} // namespace halyx

#endif
