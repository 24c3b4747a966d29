#include "skeleton/backend_base.hpp"

#include "calendar/gregorian_facet.hpp"
#include "calendar/week_rule.hpp"
#include "core/simple_info.hpp"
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

namespace {

std::string code_set_of(const impl_posix::posix_locale& lc)
{
    const char* cs = lc.codeset();
    return cs ? cs : "";
}

// Where the ctype name's code set is not plain ASCII, the name of the
// same locale in that code set when the C library has it: text in one
// generated locale has one encoding. Otherwise the name as it is.
std::string in_code_set(const std::string& name, const impl_posix::posix_locale& opened,
                        const std::string& ctype_code_set)
{
    const std::string own = code_set_of(opened);
    if (own == ctype_code_set || ctype_code_set.empty() || ctype_code_set == "ANSI_X3.4-1968")
        return name;
    const util::locale_data parts(name);
    std::string candidate = parts.lang_code;
    if (!parts.country_code.empty())
        candidate += "_" + parts.country_code;
    candidate += "." + ctype_code_set;
    if (!parts.variant_tag.empty())
        candidate += "@" + parts.variant_tag;
    return impl_posix::posix_locale::open(candidate) ? candidate : name;
}

} // namespace

util::locale_data opened_locale::data_for(category_mask cat) const
{
    if (requested.uniform())
        return data;
    const std::string& asked = requested.name_of(cat);
    util::locale_data d(asked);
    d.set_encoding(data.charset_name);
    return d;
}

opened_locale open_locale(const std::string& name)
{
    opened_locale lc;
    lc.requested = category_names(name);
    const std::string& ctype_name = lc.requested.get(posix_category::ctype);
    impl_posix::posix_locale ctype = impl_posix::posix_locale::open(ctype_name);
    // A name the C library does not know still names the locale for
    // catalogs, calendar and info; the backend's facets follow "C".
    lc.platform_has_locale = static_cast<bool>(ctype);
    if (!ctype)
        ctype = impl_posix::posix_locale::open("C");
    if (!ctype)
        throw std::runtime_error("newlocale failed");
    lc.data = util::platform_locale_data(ctype_name, ctype.get());
    if (lc.requested.uniform()) {
        lc.name = ctype_name;
        lc.platform = std::move(ctype);
        lc.category_available.fill(lc.platform_has_locale);
        return lc;
    }
    category_names opened(lc.platform_has_locale ? ctype_name : std::string("C"));
    const std::string ctype_code_set = code_set_of(ctype);
    for (std::size_t i = 1; i < lc.category_available.size(); ++i) {
        const auto c = static_cast<posix_category>(i);
        const std::string& asked = lc.requested.get(c);
        if (asked == ctype_name) {
            lc.category_available[i] = lc.platform_has_locale;
            continue; // opened already, with the ctype name
        }
        const impl_posix::posix_locale own = impl_posix::posix_locale::open(asked);
        lc.category_available[i] = static_cast<bool>(own);
        opened.set(c, own ? in_code_set(asked, own, ctype_code_set) : std::string("C"));
    }
    lc.category_available[0] = lc.platform_has_locale;
    lc.name = opened.str();
    lc.platform = impl_posix::posix_locale::open(lc.name);
    if (!lc.platform)
        throw std::runtime_error("newlocale failed for " + lc.name);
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
        p->opened = open_locale(options_.locale.empty() ? category_names::from_environment().str() : options_.locale);
        p->made = open(p->opened);
        p->catalog_name = p->opened.data_for(cat_message);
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
        const locale_t weeks = lc.opened.available_for(cat_calendar) ? lc.opened.platform.get() : static_cast<locale_t>(0);
        return util::install_gregorian_calendar(
            base, util::platform_week_rule(weeks, lc.opened.data_for(cat_calendar).country_code));
    }
    case cat_information: {
        // One name: what the backend's own data says. Several: a category
        // whose name the C library lacks was made from "C" in every backend.
        std::array<bool, 6> available = lc.opened.category_available;
        for (bool& a : available)
            a = lc.opened.requested.uniform() ? lc.made.available : a && lc.made.available;
        return util::create_info(base, lc.opened.requested, lc.opened.data, available);
    }
    default: return base;
    }
}

} // namespace impl
} // namespace locale
} // namespace halyx
