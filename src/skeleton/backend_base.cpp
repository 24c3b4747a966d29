#include "skeleton/backend_base.hpp"

#include "calendar/gregorian_facet.hpp"
#include "calendar/week_rule.hpp"
#include "messages/install_messages.hpp"
#include "skeleton/platform_locale_data.hpp"

#include <halyx/locale/date_time_facet.hpp>
#include <halyx/locale/info.hpp>

#include <stdexcept>
#include <utility>

namespace halyx {
namespace locale {
namespace impl {

struct backend_base::prepared_locale {
    opened_locale opened;
    backend_locale made;
    /// The opened name in the encoding the catalogs are converted to.
    util::locale_data catalog_name;
};

opened_locale open_locale(const std::string& name)
{
    opened_locale lc;
    lc.name = name;
    lc.platform = impl_posix::posix_locale::open(lc.name);
    // A name the C library does not know still names the locale for
    // catalogs, calendar and info; the backend's facets follow "C".
    lc.platform_has_locale = static_cast<bool>(lc.platform);
    if (!lc.platform)
        lc.platform = impl_posix::posix_locale::open("C");
    if (!lc.platform)
        throw std::runtime_error("newlocale failed");
    lc.data = util::platform_locale_data(lc.name, lc.platform.get());
    return lc;
}

backend_base::backend_base() = default;

backend_base::backend_base(const backend_base& other) : localization_backend(other), options_(other.options_) {}

backend_base::~backend_base() = default;

void backend_base::set_option(const std::string& name, const std::string& value)
{
    prepared_.reset();
    if (name == "locale")
        options_.locale = value;
    else if (name == "message_path")
        options_.message_paths.push_back(value);
    else if (name == "message_application")
        options_.message_domains.push_back(value);
    else if (name == "use_ansi_encoding")
        options_.ansi_encoding = value == "true";
}

void backend_base::clear_options()
{
    prepared_.reset();
    options_ = backend_options();
}

const backend_base::prepared_locale& backend_base::prepared()
{
    // Nothing is kept from a preparation that throws: the next install tries again.
    if (!prepared_) {
        std::unique_ptr<prepared_locale> p(new prepared_locale());
        p->opened = open_locale(options_.locale.empty() ? util::get_system_locale(!options_.ansi_encoding)
                                                        : options_.locale);
        p->made = open(p->opened);
        p->catalog_name = p->opened.data;
        if (!p->made.encoding.empty())
            p->catalog_name.set_encoding(p->made.encoding);
        prepared_ = std::move(p);
    }
    return *prepared_;
}

std::locale backend_base::install(const std::locale& base, category_mask category, char_type_mask type)
{
    const bool untyped = category == cat_calendar || category == cat_information;
    if (!untyped && type != chars_narrow && type != chars_wide)
        return base;
    const prepared_locale& lc = prepared();
    for (const category_factory& f : lc.made.factories) {
        if (f.category == category)
            return f.make(base, type);
    }
    switch (category) {
    case cat_message:
        return gnu_gettext::install_messages_facet(base, lc.catalog_name, options_.message_domains,
                                                   options_.message_paths, type, options_.locale.empty());
    case cat_calendar: {
        // The C library's week data for the locale, the territory's where it has none.
        const locale_t weeks = lc.opened.platform_has_locale ? lc.opened.platform.get() : static_cast<locale_t>(0);
        return util::install_gregorian_calendar(base, util::platform_week_rule(weeks, lc.opened.data.country_code));
    }
    case cat_information: return util::create_info(base, lc.opened.name, lc.opened.data, lc.made.available);
    default: return base;
    }
}

} // namespace impl
} // namespace locale
} // namespace halyx
