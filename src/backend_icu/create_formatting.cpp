#include "backend_icu/formatting_factories.hpp"

#include "backend_icu/num_format.hpp"
#include "backend_icu/num_parse.hpp"

#include <halyx/locale/categories.hpp>

namespace halyx {
namespace locale {
namespace impl_icu {

std::locale create_formatting(const std::locale& in, std::shared_ptr<const formatters> f,
                              icu_locale data, unsigned type)
{
    switch (type) {
    case chars_narrow: return std::locale(in, new num_format<char>(std::move(f), std::move(data)));
    case chars_wide: return std::locale(in, new num_format<wchar_t>(std::move(f), std::move(data)));
    default: return in;
    }
}

std::locale create_parsing(const std::locale& in, std::shared_ptr<const formatters> f,
                           icu_locale data, unsigned type)
{
    switch (type) {
    case chars_narrow: return std::locale(in, new num_parse<char>(std::move(f), std::move(data)));
    case chars_wide: return std::locale(in, new num_parse<wchar_t>(std::move(f), std::move(data)));
    default: return in;
    }
}

} // namespace impl_icu
} // namespace locale
} // namespace halyx
