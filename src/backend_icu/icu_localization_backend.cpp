#include "backend_icu/icu_localization_backend.hpp"

#include "backend_icu/factories.hpp"
#include "backend_icu/formatters.hpp"
#include "backend_icu/formatting_factories.hpp"
#include "backend_icu/icu_calendar_facet.hpp"
#include "backend_icu/icu_locale.hpp"

#include <memory>

namespace halyx {
namespace locale {
namespace impl_icu {

namespace {

// The formatters of one locale, shared by the formatting and parsing facets
// of every character type and made when a facet first needs them.
class shared_formatters {
public:
    explicit shared_formatters(const icu::Locale& locale) : locale_(locale) {}

    std::shared_ptr<const formatters> get()
    {
        if (!made_)
            made_ = std::make_shared<const formatters>(locale_);
        return made_;
    }

private:
    icu::Locale locale_;
    std::shared_ptr<const formatters> made_;
};

} // namespace

localization_backend* icu_localization_backend::clone() const
{
    return new icu_localization_backend(*this);
}

impl::backend_locale icu_localization_backend::open(const impl::opened_locale& locale) const
{
    const auto data = std::make_shared<const icu_locale>(icu_locale::from_name(locale.data));
    // A locale made from names that differ by category: one ICU locale per
    // name, each in the ctype name's encoding.
    const auto for_category = [&](category_mask cat) {
        return locale.requested.uniform() ? data
                                          : std::make_shared<const icu_locale>(icu_locale::from_name(locale.data_for(cat)));
    };
    const auto numbers = for_category(cat_formatting);
    const auto collation = for_category(cat_collation);
    const auto calendar = for_category(cat_calendar);
    const auto fmt = std::make_shared<shared_formatters>(numbers->locale());
    const auto punct = std::make_shared<shared_punctuation>();
    impl::backend_locale made;
    made.available = data->available();
    // The encoding of the facets: the name's own, unless ICU cannot convert it.
    made.encoding = data->encoding();
    made.factories = {
        {cat_convert, [data](const std::locale& base, char_type_mask type) { return create_convert(base, *data, type); }},
        {cat_collation,
         [collation](const std::locale& base, char_type_mask type) { return create_collate(base, *collation, type); }},
        {cat_codepage,
         [data](const std::locale& base, char_type_mask type) { return create_codecvt(base, *data, type); }},
        {cat_formatting,
         [numbers, fmt, punct](const std::locale& base, char_type_mask type) {
             return create_formatting(base, fmt->get(), *numbers, *punct, type);
         }},
        {cat_parsing,
         [numbers, fmt, punct](const std::locale& base, char_type_mask type) {
             return create_parsing(base, fmt->get(), *numbers, *punct, type);
         }},
        {cat_boundary,
         [data](const std::locale& base, char_type_mask type) { return create_boundary(base, *data, type); }},
        {cat_calendar,
         [calendar](const std::locale& base, char_type_mask) { return install_calendar(base, calendar->locale()); }},
    };
    return made;
}

localization_backend* create_localization_backend()
{
    return new icu_localization_backend();
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
