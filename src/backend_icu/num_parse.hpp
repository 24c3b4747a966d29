#ifndef HALYX_LOCALE_SRC_BACKEND_ICU_NUM_PARSE_HPP
#define HALYX_LOCALE_SRC_BACKEND_ICU_NUM_PARSE_HPP

#include "backend_icu/formatters.hpp"
#include "backend_icu/icu_locale.hpp"

#include "formatting/formatting_facets.hpp"

#include <cstddef>
#include <ios>
#include <memory>
#include <string>

namespace halyx {
namespace locale {
namespace impl_icu {

/// The number input facet over ICU: numbers, currency amounts, percentages
/// and dates and times (in the stream's style and zone) are read as this
/// locale writes them. A number is taken off the stream as far as its
/// characters can belong to one; a date or time as many blank-separated
/// words as the locale writes for one. Text that is not a whole value sets
/// failbit and stores nothing. Classic input, hexadecimal and octal, and
/// spelled-out or ordinal modes are the base facet's.
template<typename CharType>
class num_parse : public util::base_num_parse<CharType> {
public:
    using iter_type = typename util::base_num_parse<CharType>::iter_type;
    using base = util::base_num_parse<CharType>;

    num_parse(std::shared_ptr<const formatters> f, icu_locale data, std::size_t refs = 0);

protected:
    iter_type do_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                     long& val) const override;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                     long long& val) const override;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                     unsigned short& val) const override;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                     unsigned int& val) const override;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                     unsigned long& val) const override;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                     unsigned long long& val) const override;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                     float& val) const override;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                     double& val) const override;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                     long double& val) const override;

private:
    template<typename ValueType>
    iter_type get_value(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                        ValueType& val) const;
    /// The value of the text, false when it is not one whole value.
    bool parse_number(number_style style, const std::basic_string<CharType>& text, long double& value) const;
    bool parse_time(std::ios_base& ios, const std::basic_string<CharType>& text, long double& value) const;
    std::size_t words_per_time(std::ios_base& ios) const;

    std::shared_ptr<const formatters> formatters_;
    icu_locale data_;
};

extern template class num_parse<char>;
extern template class num_parse<wchar_t>;

} // namespace impl_icu
} // namespace locale
} // namespace halyx

#endif
