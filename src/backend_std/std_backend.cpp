#include "backend_std/std_backend.hpp"

#include "backend_std/codecvt.hpp"
#include "backend_std/collate.hpp"
#include "backend_std/formatting.hpp"
#include "backend_std/convert.hpp"
#include "calendar/gregorian_facet.hpp"
#include "core/platform_locale_data.hpp"

#include <halyx/locale/date_time_facet.hpp>
#include "messages/install_messages.hpp"
#include <halyx/locale/info.hpp>
#include <halyx/locale/message.hpp>

#include <exception>
#include <memory>

namespace halyx {
namespace locale {
namespace impl_std {

std_localization_backend::std_localization_backend(const std_localization_backend& other)
    : localization_backend(other),
      catalog_paths_(other.catalog_paths_),
      catalog_domains_(other.catalog_domains_),
      requested_name_(other.requested_name_),
      ansi_requested_(other.ansi_requested_)
{
}

localization_backend* std_localization_backend::clone() const
{
    return new std_localization_backend(*this);
}

void std_localization_backend::set_option(const std::string& name, const std::string& value)
{
    needs_prepare_ = true;
    if (name == "locale")
        requested_name_ = value;
    else if (name == "message_path")
        catalog_paths_.push_back(value);
    else if (name == "message_application")
        catalog_domains_.push_back(value);
    else if (name == "use_ansi_encoding")
        ansi_requested_ = value == "true";
}

void std_localization_backend::clear_options()
{
    needs_prepare_ = true;
    ansi_requested_ = false;
    requested_name_.clear();
    catalog_paths_.clear();
    catalog_domains_.clear();
}

void std_localization_backend::prepare_data()
{
    if (!needs_prepare_)
        return;
    needs_prepare_ = false;
    effective_name_ = requested_name_.empty() ? util::get_system_locale(!ansi_requested_) : requested_name_;
    // A name without a code set takes the one its locale data has.
    parsed_name_ = util::platform_locale_data(effective_name_);
    std_locale_name_ = "C";
    utf8_mode_ = utf8_support::not_utf8;
    bool accepted = false;
    try {
        std::locale trial(effective_name_);
        accepted = true;
    } catch (const std::exception&) {
        // Not an error: the facets fall back to "C".
    }
    platform_has_locale_ = accepted;
    if (accepted) {
        std_locale_name_ = effective_name_;
        utf8_mode_ = parsed_name_.is_utf8 ? utf8_support::utf8_wide_assisted : utf8_support::not_utf8;
    }
}

std::locale std_localization_backend::install(const std::locale& base, category_mask category, char_type_mask type)
{
    prepare_data();
    switch (category) {
    case cat_convert: return create_convert(base, std_locale_name_, type, utf8_mode_);
    case cat_collation: return create_collate(base, std_locale_name_, type, utf8_mode_);
    case cat_formatting: return create_formatting(base, std_locale_name_, type, utf8_mode_);
    case cat_parsing: return create_parsing(base, std_locale_name_, type, utf8_mode_);
    case cat_codepage: return create_codecvt(base, std_locale_name_, type, utf8_mode_);
    case cat_message: return gnu_gettext::install_messages_facet(base, parsed_name_, catalog_domains_, catalog_paths_, type);
    case cat_calendar:
        return util::install_gregorian_calendar(base, platform_has_locale_
                                                          ? util::platform_week_rule(std_locale_name_, parsed_name_.country_code)
                                                          : util::territory_week_rule(parsed_name_.country_code));
    case cat_information: return util::create_info(base, effective_name_, parsed_name_, platform_has_locale_);
    default: return base;
    }
}

localization_backend* create_localization_backend()
{
    return new std_localization_backend();
}

} // namespace impl_std
} // namespace locale
} // namespace halyx
