#include "backend_icu/icu_localization_backend.hpp"

#include "backend_icu/factories.hpp"
#include "backend_icu/formatting_factories.hpp"
#include "backend_icu/icu_calendar_facet.hpp"
#include "messages/install_messages.hpp"

#include <halyx/locale/date_time_facet.hpp>
#include <halyx/locale/info.hpp>

namespace halyx {
namespace locale {
namespace impl_icu {

icu_localization_backend::icu_localization_backend(const icu_localization_backend& other)
    : localization_backend(other),
      catalog_paths(other.catalog_paths),
      catalog_domains(other.catalog_domains),
      requested_name(other.requested_name)
{
}

icu_localization_backend::~icu_localization_backend() = default;

localization_backend* icu_localization_backend::clone() const
{
    return new icu_localization_backend(*this);
}

void icu_localization_backend::set_option(const std::string& name, const std::string& value)
{
    needs_prepare = true;
    if (name == "locale")
        requested_name = value;
    else if (name == "message_path")
        catalog_paths.push_back(value);
    else if (name == "message_application")
        catalog_domains.push_back(value);
}

void icu_localization_backend::clear_options()
{
    needs_prepare = true;
    requested_name.clear();
    catalog_paths.clear();
    catalog_domains.clear();
}

void icu_localization_backend::prepare_data()
{
    if (!needs_prepare)
        return;
    data_.reset();
    effective_name = requested_name.empty() ? util::get_system_locale(false) : requested_name;
    data_.reset(new icu_locale(icu_locale::from_name(effective_name)));
    formatters_.reset();
    needs_prepare = false;
}

std::shared_ptr<const formatters> icu_localization_backend::shared_formatters()
{
    if (!formatters_)
        formatters_ = std::make_shared<const formatters>(data_->locale());
    return formatters_;
}

std::locale icu_localization_backend::install(const std::locale& base, category_mask category, char_type_mask type)
{
    prepare_data();
    const icu_locale& data = *data_;
    switch (category) {
    case cat_convert: return create_convert(base, data, type);
    case cat_collation: return create_collate(base, data, type);
    case cat_codepage: return create_codecvt(base, data, type);
    case cat_message: {
        // Catalogs are converted to the encoding the other facets use (the
        // name's own, unless ICU cannot convert it).
        util::locale_data name = data.name();
        name.charset_name = data.encoding();
        name.is_utf8 = data.is_utf8();
        return gnu_gettext::install_messages_facet(base, name, catalog_domains, catalog_paths, type, requested_name.empty());
    }
    case cat_formatting: return create_formatting(base, shared_formatters(), data, type);
    case cat_parsing: return create_parsing(base, shared_formatters(), data, type);
    case cat_boundary: return create_boundary(base, data, type);
    case cat_calendar: return install_calendar(base, data.locale());
    case cat_information: return util::create_info(base, effective_name, data.name(), data.available());
    default: return base;
    }
}

localization_backend* create_localization_backend()
{
    return new icu_localization_backend();
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
