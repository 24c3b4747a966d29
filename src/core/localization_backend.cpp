/*
 * Keeps a registry of named backends and turns it into the one backend a generator works with. The
 * registry holds the backends in registration order, a table from category bit to index in that
 * list, and an optional fallback index. get() and create() build a composite that clones the
 * backends, passes options to all its clones and sends an install() to the clone its category is
 * routed to. The locale name must be set before install(), since the fallback choice depends on
 * it. The process-wide registry sits behind a mutex and is read and replaced by copy.
 */
#include <halyx/locale/localization_backend.hpp>

#include "core/global_registry.hpp"
#include "core/load_time.hpp"

#include <array>
#include <clocale>
#include <locale.h>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace halyx {
namespace locale {

localization_backend::~localization_backend() = default;

namespace {

constexpr int route_count = 32;
using route_table = std::array<std::int32_t, route_count>;
using backend_ptr = std::shared_ptr<localization_backend>;

// -1 marks a category no backend serves; a zero-filled table would route them all to the first
// backend.
route_table no_routes()
{
    route_table t;
    t.fill(-1);
    return t;
}

} // namespace

// Hidden, although the public class names it: nothing outside the library
// reaches into the registry's parts.
class __attribute__((visibility("hidden"))) localization_backend_manager::impl {
public:
    class actual_backend;

    // Routes are positions in this list, so its order must not change while they are in use.
    std::vector<std::pair<std::string, backend_ptr>> named_backends;
    route_table category_routes = no_routes();
    std::int32_t fallback_route = -1;

    impl() = default;
    // Backends are cloned, so two registries share no backend state. The clones keep their order,
    // which keeps the copied routes valid.
    impl(const impl& other) : category_routes(other.category_routes), fallback_route(other.fallback_route)
    {
        named_backends.reserve(other.named_backends.size());
        for (const auto& entry : other.named_backends)
            named_backends.emplace_back(entry.first, backend_ptr(entry.second->clone()));
    }
    impl& operator=(const impl&) = delete;

    localization_backend* create() const;

    void adopt_backend(const std::string& name, localization_backend* raw)
    {
        // Every copy of the registry clones its backends: an empty one could
        // only crash later, far from here.
        if (raw == nullptr)
            throw std::invalid_argument("localization_backend_manager: null backend for \"" + name + "\"");
        // Owned from here on: when the name turns out to be taken, returning deletes the backend.
        backend_ptr backend(raw);
        if (named_backends.empty()) {
            named_backends.emplace_back(name, std::move(backend));
            // The first backend takes all the routes; later ones get a category through select()
            // or as the fallback.
            category_routes.fill(0);
            return;
        }
        for (const auto& entry : named_backends) {
            if (entry.first == name)
                return; // the first registration under a name wins
        }
        named_backends.emplace_back(name, std::move(backend));
    }

    void select(const std::string& name, category_mask mask)
    {
        // Looked up before the table is touched, so an unknown name throws and leaves the routes
        // as they were.
        const std::int32_t i = index_of(name, "select");
        for (int bit = 0; bit < route_count; ++bit) {
            // A mask of 5 reroutes bits 0 and 2 and leaves the others alone.
            if (mask & (category_mask(1) << bit))
                category_routes[bit] = i;
        }
    }

    std::int32_t index_of(const std::string& name, const char* caller) const
    {
        for (std::size_t i = 0; i < named_backends.size(); ++i) {
            if (named_backends[i].first == name)
                return static_cast<std::int32_t>(i);
        }
        // A misspelt name would otherwise leave every category where it was.
        std::string known;
        for (const auto& entry : named_backends)
            known += (known.empty() ? "\"" : ", \"") + entry.first + "\"";
        throw std::invalid_argument(std::string("localization_backend_manager::") + caller + ": no backend named \"" + name +
                                    "\" (names are case-sensitive); registered: " +
                                    (known.empty() ? std::string("none") : known));
    }
};

// The composite a generator uses. It has its own clones and its own copy of the routes, so later
// changes to the registry do not reach it.
class localization_backend_manager::impl::actual_backend : public localization_backend {
public:
    actual_backend(const std::vector<backend_ptr>& backends, const route_table& routes, std::int32_t fallback)
        : category_routes_(routes), fallback_route_(fallback)
    {
        instances_.reserve(backends.size());
        // Options are stored in the backends, so each composite needs instances of its own;
        // sharing them would mix the options of two locales.
        for (const auto& b : backends)
            instances_.emplace_back(b->clone());
    }

    localization_backend* clone() const override
    {
        // The constructor clones the instances again. The platform answer is not copied, so the
        // copy asks for itself when it needs to.
        auto* copy = new actual_backend(instances_, category_routes_, fallback_route_);
        copy->locale_name_ = locale_name_;
        return copy;
    }

    void set_option(const std::string& name, const std::string& value) override
    {
        if (name == "locale") {
            locale_name_ = value;
            // The cached answer belongs to the previous name.
            platform_has_.reset();
        }
        // All instances get the option, routed or not, because which of them serves a category is
        // settled in install().
        for (const auto& b : instances_)
            b->set_option(name, value);
    }

    void clear_options() override
    {
        locale_name_.clear();
        platform_has_.reset();
        for (const auto& b : instances_)
            b->clear_options();
    }

    std::locale install(const std::locale& base, category_mask category, char_type_mask type) override
    {
        // Exactly one bit must be set; anything else installs nothing.
        if (category == 0 || (category & (category - 1)) != 0)
            return base;
        int bit = 0;
        // Category 8 ends at bit 3. The check above guarantees a set bit to stop at; with 0 the
        // loop would run past the width of the mask.
        while ((category_mask(1) << bit) != category)
            ++bit;
        std::int32_t route = category_routes_[bit];
        // The fallback steps in when the C library lacks the locale, and also for a category
        // without a route. The platform is asked last, so no C locale is opened when there is no
        // fallback or the route already leads to it.
        if (fallback_route_ >= 0 && route != fallback_route_ && !platform_has_locale())
            route = fallback_route_;
        // A category nobody serves leaves the locale unchanged rather than failing.
        if (route < 0 || static_cast<std::size_t>(route) >= instances_.size())
            return base;
        return instances_[route]->install(base, category, type);
    }

private:
    // Asked once per name: opening a C locale costs far more than a lookup.
    bool platform_has_locale()
    {
        if (!platform_has_) {
            // Keywords ("@calendar=buddhist") are the library's, not the C library's.
            std::string name = locale_name_;
            const std::size_t at = name.find('@');
            // "he_IL@calendar=hebrew" is looked up as "he_IL", while "de_DE@euro" has no '=' and
            // keeps its modifier, which is part of the platform's own name.
            if (at != std::string::npos && name.find('=', at) != std::string::npos)
                name.erase(at);
            // With LC_ALL_MASK the call succeeds only if the platform can supply all its
            // categories under this name; otherwise it returns null.
            const locale_t l = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
            platform_has_ = l != static_cast<locale_t>(0);
            if (l != static_cast<locale_t>(0))
                freelocale(l);
        }
        return *platform_has_;
    }

    std::vector<backend_ptr> instances_;
    route_table category_routes_;
    std::int32_t fallback_route_;
    std::string locale_name_;
    std::optional<bool> platform_has_;
};

localization_backend* localization_backend_manager::impl::create() const
{
    std::vector<backend_ptr> backends;
    backends.reserve(named_backends.size());
    // Only pointers are copied here; the composite's constructor does the cloning.
    for (const auto& entry : named_backends)
        backends.push_back(entry.second);
    return new actual_backend(backends, category_routes, fallback_route);
}

localization_backend_manager::localization_backend_manager() : pimpl_(new impl()) {}

localization_backend_manager::localization_backend_manager(const localization_backend_manager& other)
    : pimpl_(new impl(*other.pimpl_))
{
}

localization_backend_manager& localization_backend_manager::operator=(const localization_backend_manager& other)
{
    if (this != &other) {
        // Copied in full before the old registry is dropped, so a clone() that throws leaves this
        // manager unchanged.
        std::unique_ptr<impl> copy(new impl(*other.pimpl_));
        pimpl_ = std::move(copy);
    }
    return *this;
}

localization_backend_manager::~localization_backend_manager() = default;

std::unique_ptr<localization_backend> localization_backend_manager::get() const
{
    return std::unique_ptr<localization_backend>(pimpl_->create());
}

// Same object as from get(), but the caller must delete it.
localization_backend* localization_backend_manager::create() const
{
    return pimpl_->create();
}

void localization_backend_manager::add_backend(const std::string& name, std::unique_ptr<localization_backend> backend)
{
    pimpl_->adopt_backend(name, backend.release());
}

void localization_backend_manager::adopt_backend(const std::string& name, localization_backend* backend)
{
    pimpl_->adopt_backend(name, backend);
}

void localization_backend_manager::remove_all_backends()
{
    pimpl_->named_backends.clear();
    // The routes and the fallback are positions in the list just emptied, so they go with it. The
    // next backend added counts as the first again and takes every category.
    pimpl_->category_routes = no_routes();
    pimpl_->fallback_route = -1;
}

void localization_backend_manager::fallback(const std::string& name)
{
    // An empty name turns the fallback off; an unknown one throws before the assignment, so the
    // earlier choice stays.
    pimpl_->fallback_route = name.empty() ? -1 : pimpl_->index_of(name, "fallback");
}

std::string localization_backend_manager::fallback() const
{
    const std::int32_t i = pimpl_->fallback_route;
    return i < 0 ? std::string() : pimpl_->named_backends[static_cast<std::size_t>(i)].first;
}

std::vector<std::string> localization_backend_manager::get_all_backends() const
{
    std::vector<std::string> names;
    names.reserve(pimpl_->named_backends.size());
    for (const auto& entry : pimpl_->named_backends)
        names.push_back(entry.first);
    return names;
}

void localization_backend_manager::select(const std::string& name, category_mask mask)
{
    pimpl_->select(name, mask);
}

namespace {

std::mutex& localization_backend_manager_mutex()
{
    // Built on first use, so a static initialiser in another source file that gets here early
    // still finds it constructed. The registry below relies on the same.
    static std::mutex the_mutex;
    return the_mutex;
}

localization_backend_manager& localization_backend_manager_global()
{
    static localization_backend_manager the_manager;
    return the_manager;
}

} // namespace

namespace impl {

// Must not call loaded_state(): the load-time set-up calls this function while that state is still
// being initialised, and would enter its own initialisation again.
localization_backend_manager replace_global_registry(const localization_backend_manager& in)
{
    std::lock_guard<std::mutex> lock(localization_backend_manager_mutex());
    localization_backend_manager previous = localization_backend_manager_global();
    localization_backend_manager_global() = in;
    return previous;
}

} // namespace impl

localization_backend_manager localization_backend_manager::global()
{
    // The built-in backends are registered before anyone sees the registry.
    locale::impl::loaded_state();
    std::lock_guard<std::mutex> lock(localization_backend_manager_mutex());
    // The copy is made before the lock is released. Changing it does not affect the process until
    // it is passed to global(in).
    return localization_backend_manager_global();
}

localization_backend_manager localization_backend_manager::global(const localization_backend_manager& in)
{
    // Needed although the registry is about to be replaced: if the set-up ran later, it would
    // overwrite the caller's registry with the built-in backends.
    locale::impl::loaded_state();
    return locale::impl::replace_global_registry(in);
}

} // namespace locale
} // namespace halyx
