#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_NUM_FORMAT_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_NUM_FORMAT_HPP

#include "backend_icu/formatters.hpp"
#include "backend_icu/icu_locale.hpp"

#include "formatting/formatting_facets.hpp"

#include <unicode/unistr.h>

#include <cstddef>
#include <cstdint>
#include <ios>
#include <memory>

namespace halyx {
namespace locale {
namespace impl_icu {

/// The number writer over ICU for the library's number front end: numbers,
/// currency, percent, spelled-out, ordinal, dates and times in four styles
/// and strftime patterns (in IANA or GMT-offset zones) are ICU's text for
/// the locale, padded to the stream's width. Hexadecimal or octal integers
/// are the base writer's.
template<typename CharType>
class num_format : public util::base_num_format<CharType> {
public:
    using iter_type = typename util::base_num_format<CharType>::iter_type;
    using base = util::base_num_format<CharType>;

    num_format(std::shared_ptr<const formatters> f, icu_locale data, std::size_t refs = 0);

protected:
    bool do_format_number(std::uint64_t display, iter_type& out, std::ios_base& ios, CharType fill,
                          const util::number_value& val) const override;
    bool do_format_currency(bool intl, iter_type& out, std::ios_base& ios, CharType fill,
                            const util::number_value& val) const override;
    bool do_format_time(std::uint64_t display, iter_type& out, std::ios_base& ios, CharType fill,
                        const util::number_value& val) const override;

private:
    iter_type write(iter_type out, std::ios_base& ios, CharType fill, const icu::UnicodeString& text) const;

    std::shared_ptr<const formatters> formatters_;
    icu_locale data_;
};

extern template class num_format<char>;
extern template class num_format<wchar_t>;

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
