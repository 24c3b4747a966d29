#ifndef HALYX_LOCALE_SRC_BACKEND_POSIX_NUM_FORMAT_HPP
#define HALYX_LOCALE_SRC_BACKEND_POSIX_NUM_FORMAT_HPP

#include "backend_posix/posix_locale.hpp"
#include "formatting/formatting_facets.hpp"

namespace halyx {
namespace locale {
namespace impl_posix {

/// The posix number writer: the base writer's numbers and dates, currency
/// amounts as strfmon_l writes them (integers exactly), padded to the
/// stream's width in characters.
template<typename CharType>
class num_format : public util::base_num_format<CharType> {
public:
    using iter_type = typename util::base_num_format<CharType>::iter_type;

    /// `multibyte_punctuation`: the locale's numpunct keeps whole texts.
    num_format(posix_locale lc, bool multibyte_punctuation, std::size_t refs = 0);

protected:
    bool do_format_currency(bool intl, iter_type& out, std::ios_base& ios, CharType fill,
                            const util::number_value& value) const override;

private:
    /// Writes strfmon_l's text (in the locale's code set) padded to the width.
    iter_type write_it(iter_type out, std::ios_base& ios, CharType fill, const char* text, std::size_t n) const;

    posix_locale lc_;
};

} // namespace impl_posix
} // namespace locale
} // namespace halyx

#endif
