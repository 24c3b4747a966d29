#include "backend_posix/posix_localization_backend.hpp"

#include "backend_posix/codecvt.hpp"
#include "backend_posix/factories.hpp"
#include "calendar/gregorian_facet.hpp"
#include "core/platform_locale_data.hpp"

#include <halyx/locale/date_time_facet.hpp>
#include "messages/install_messages.hpp"
#include <halyx/locale/info.hpp>
#include <halyx/locale/message.hpp>
#include <halyx/locale/util/locale_data.hpp>

#include <memory>
#include <stdexcept>

namespace halyx {
namespace locale {
namespace impl_posix {

posix_localization_backend::posix_localization_backend(const posix_localization_backend& other)
    : localization_backend(other),
      catalog_paths(other.catalog_paths),
      catalog_domains(other.catalog_domains),
      requested_name(other.requested_name)
{
}

posix_localization_backend::~posix_localization_backend() = default;

localization_backend* posix_localization_backend::clone() const
{
    return new posix_localization_backend(*this);
}

void posix_localization_backend::set_option(const std::string& name, const std::string& value)
{
    needs_prepare = true;
    if (name == "locale")
        requested_name = value;
    else if (name == "message_path")
        catalog_paths.push_back(value);
    else if (name == "message_application")
        catalog_domains.push_back(value);
}

void posix_localization_backend::clear_options()
{
    needs_prepare = true;
    requested_name.clear();
    catalog_paths.clear();
    catalog_domains.clear();
}

void posix_localization_backend::prepare_data()
{
    if (!needs_prepare)
        return;
    needs_prepare = false;
    posix_locale_ = posix_locale();
    effective_name = requested_name.empty() ? util::get_system_locale(false) : requested_name;
    posix_locale lc = posix_locale::open(effective_name);
    // A name the C library does not know still names the locale for
    // messages, calendar and info; the C functions follow "C".
    platform_has_locale = static_cast<bool>(lc);
    if (!lc)
        lc = posix_locale::open("C");
    if (!lc)
        throw std::runtime_error("newlocale failed");
    posix_locale_ = std::move(lc);
    parsed_name = util::platform_locale_data(effective_name, posix_locale_.get());
}

std::locale posix_localization_backend::install(const std::locale& base, category_mask category, char_type_mask type)
{
    prepare_data();
    switch (category) {
    case cat_convert: return create_convert(base, posix_locale_, type);
    case cat_collation: return create_collate(base, posix_locale_, type);
    case cat_formatting: return create_formatting(base, posix_locale_, type);
    case cat_parsing: return create_parsing(base, posix_locale_, type);
    case cat_message: return gnu_gettext::install_messages_facet(base, parsed_name, catalog_domains, catalog_paths, type);
    case cat_codepage:
        return create_codecvt(base, posix_locale_.codeset(), type, posix_locale_.max_char_length());
    case cat_calendar:
        return util::install_gregorian_calendar(
            base, util::platform_week_rule(platform_has_locale ? posix_locale_.get() : nullptr, parsed_name.country_code));
    case cat_information: return util::create_info(base, effective_name, parsed_name, platform_has_locale);
    default: return base;
    }
}

localization_backend* create_localization_backend()
{
    return new posix_localization_backend();
}

} // namespace impl_posix
} // namespace locale
} // namespace halyx
