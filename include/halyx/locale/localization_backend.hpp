#ifndef HALYX_LOCALE_LOCALIZATION_BACKEND_HPP
#define HALYX_LOCALE_LOCALIZATION_BACKEND_HPP

#include <halyx/locale/categories.hpp>
#include <halyx/locale/config.hpp>

#include <locale>
#include <memory>
#include <string>
#include <vector>

namespace halyx {
namespace locale {

/// A producer of the facets of one or more categories.
class HALYX_LOCALE_API localization_backend {
public:
    localization_backend() = default;
    /// Backends copy as values; clone() copies through the base.
    ///@{
    localization_backend(const localization_backend&) = default;
    localization_backend& operator=(const localization_backend&) = default;
    ///@}
    virtual ~localization_backend();

    /// A new heap copy with the same options; the caller owns it.
    virtual localization_backend* clone() const = 0;
    /// Sets one option ("locale", "message_path", "message_application", ...);
    /// unknown options are ignored.
    virtual void set_option(const std::string& name, const std::string& value) = 0;
    /// Forgets every option.
    virtual void clear_options() = 0;
    /// `base` plus the facets of one category bit and one character-type bit
    /// (0 for categories without a character type); unsupported combinations
    /// return a copy of `base`.
    virtual std::locale install(const std::locale& base, category_mask category, char_type_mask type) = 0;
};

/// A registry of named backends that routes each category to one of them.
/// Copies are deep: every backend is cloned.
class HALYX_LOCALE_API localization_backend_manager {
public:
    class impl;

    localization_backend_manager();
    /// Deep copies: every backend is cloned.
    ///@{
    localization_backend_manager(const localization_backend_manager& other);
    localization_backend_manager& operator=(const localization_backend_manager& other);
    ///@}
    ~localization_backend_manager();

    /// A new composite backend that forwards each category to its routed backend.
    std::unique_ptr<localization_backend> get() const;
    /// As get(); the caller must delete the result.
    [[deprecated("use get()")]] localization_backend* create() const;

    /// Registers `backend` under `name`; a name already registered keeps its
    /// first backend. Throws std::invalid_argument for an empty `backend`.
    void add_backend(const std::string& name, std::unique_ptr<localization_backend> backend);
    /// As add_backend, taking ownership of `backend`.
    [[deprecated("use add_backend")]] void adopt_backend(const std::string& name, localization_backend* backend);
    /// Forgets every backend and route.
    void remove_all_backends();
    /// The names of the registered backends, in registration order.
    std::vector<std::string> get_all_backends() const;
    /// Routes every category bit of `mask` to `name`. A name not registered
    /// (names are case-sensitive: "icu", never "ICU") throws
    /// std::invalid_argument, which names the registered backends.
    void select(const std::string& name, category_mask mask = cat_all);
    /// Opt-in: when the C library cannot open the locale's name (no such
    /// locale generated, as on a system with only C.UTF-8), every category
    /// goes to the backend `name` instead of its route, so that
    ///
    ///     m.fallback("icu");   // de_AT.UTF-8 from ICU's data where glibc lacks it
    ///
    /// serves a name only ICU has data for. Names the C library opens keep
    /// their routes; an empty `name` turns the fallback off. A name not
    /// registered throws std::invalid_argument, as for select().
    void fallback(const std::string& name);
    /// The backend fallback() set, or "" when there is none.
    std::string fallback() const;

    /// A copy of the process-wide registry.
    static localization_backend_manager global();
    /// Installs a copy of `in` process-wide and returns the previous registry.
    static localization_backend_manager global(const localization_backend_manager& in);

private:
    std::unique_ptr<impl> pimpl_;
};

} // namespace locale
} // namespace halyx

#endif
