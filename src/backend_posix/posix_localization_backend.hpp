#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_POSIX_LOCALIZATION_BACKEND_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_POSIX_LOCALIZATION_BACKEND_HPP

#include "backend_posix/posix_locale.hpp"

#include <halyx/locale/localization_backend.hpp>
#include <halyx/locale/util/locale_data.hpp>

#include <string>
#include <vector>

namespace halyx {
namespace locale {
namespace impl_posix {

/// The "posix" backend: facets over one locale_t opened per configuration.
/// Options: "locale", "message_path", "message_application"; others are ignored.
class posix_localization_backend : public localization_backend {
public:
    posix_localization_backend() = default;
    /// Copies the options only: the copy opens its own locale_t when first used.
    posix_localization_backend(const posix_localization_backend& other);
    posix_localization_backend& operator=(const posix_localization_backend&) = delete;
    ~posix_localization_backend() override;

    localization_backend* clone() const override;
    void set_option(const std::string& name, const std::string& value) override;
    void clear_options() override;
    std::locale install(const std::locale& base, category_mask category, char_type_mask type) override;

private:
    void prepare_data();

    std::vector<std::string> catalog_paths;
    std::vector<std::string> catalog_domains;
    std::string requested_name;
    std::string effective_name;
    /// effective_name with the code set of the opened locale where it gives none.
    util::locale_data parsed_name;
    bool needs_prepare = true;
    bool platform_has_locale = true;
    posix_locale posix_locale_;
};

/// A new "posix" backend with no options; the caller owns it.
localization_backend* create_localization_backend();

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
