#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_ICU_LOCALIZATION_BACKEND_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_ICU_LOCALIZATION_BACKEND_HPP

#include "backend_icu/formatters.hpp"
#include "backend_icu/icu_locale.hpp"

#include <halyx/locale/localization_backend.hpp>

#include <memory>
#include <string>
#include <vector>

namespace halyx {
namespace locale {
namespace impl_icu {

/// The "icu" backend: facets over ICU's data for the ICU locale a POSIX
/// name maps to. Options: "locale", "message_path", "message_application";
/// others are ignored.
class icu_localization_backend : public localization_backend {
public:
    icu_localization_backend() = default;
    /// Copies the options only: the copy maps the name again when first used.
    icu_localization_backend(const icu_localization_backend& other);
    icu_localization_backend& operator=(const icu_localization_backend&) = delete;
    ~icu_localization_backend() override;

    localization_backend* clone() const override;
    void set_option(const std::string& name, const std::string& value) override;
    void clear_options() override;
    std::locale install(const std::locale& base, category_mask category, char_type_mask type) override;

private:
    void prepare_data();
    /// The formatters of the prepared locale, made when a facet first needs them.
    std::shared_ptr<const formatters> shared_formatters();

    std::vector<std::string> catalog_paths;
    std::vector<std::string> catalog_domains;
    std::string requested_name;
    std::string effective_name;
    bool needs_prepare = true;
    std::unique_ptr<icu_locale> data_;
    // Shared by the formatting and parsing facets of every character type.
    std::shared_ptr<const formatters> formatters_;
};

/// A new "icu" backend with no options; the caller owns it.
localization_backend* create_localization_backend();

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
