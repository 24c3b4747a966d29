#ifndef HALYX_LOCALE_SRC_BACKEND_STD_STD_BACKEND_HPP
#define HALYX_LOCALE_SRC_BACKEND_STD_STD_BACKEND_HPP

#include "backend_std/utf8_support.hpp"

#include <halyx/locale/config.hpp>
#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/util/locale_data.hpp>

#include <string>
#include <vector>

namespace halyx {
namespace locale {
namespace impl_std {

/// The "std" backend: facets built on the standard library's named locales.
/// Options: "locale", "message_path", "message_application",
/// "use_ansi_encoding". A name the standard library rejects falls back to
/// "C" for the facets, while catalogs, calendar and info follow the name.
class std_localization_backend : public localization_backend {
public:
    std_localization_backend() = default;
    /// Copies the options; everything derived from them is prepared anew.
    std_localization_backend(const std_localization_backend& other);
    std_localization_backend& operator=(const std_localization_backend&) = delete;

    localization_backend* clone() const override;
    void set_option(const std::string& name, const std::string& value) override;
    void clear_options() override;
    std::locale install(const std::locale& base, category_mask category, char_type_mask type) override;

private:
    void prepare_data();

    std::vector<std::string> catalog_paths_;
    std::vector<std::string> catalog_domains_;
    std::string requested_name_;
    util::locale_data parsed_name_;
    std::string std_locale_name_;
    std::string effective_name_;
    utf8_support utf8_mode_ = utf8_support::not_utf8;
    bool needs_prepare_ = true;
    bool ansi_requested_ = false;
    bool platform_has_locale_ = true;
};

/// A new "std" backend; the caller owns it.
localization_backend* create_localization_backend();

} // namespace impl_std
} // namespace locale
} // namespace halyx

#endif
