#ifndef HALYX_LOCALE_SRC_FORMATTING_FORMATTING_FACETS_HPP
#define HALYX_LOCALE_SRC_FORMATTING_FORMATTING_FACETS_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/formatting.hpp>
#include "formatting/parse_tz.hpp"

#include <cstddef>
#include <ctime>
#include <ios>
#include <locale>
#include <string>

namespace halyx {
namespace locale {
namespace util {

/// Display positions of formatted text, for padding to a stream's width:
/// code points for a char string in a UTF-8 locale (one with the info facet
/// saying so), otherwise code units.
template<typename CharType>
struct formatting_size_traits;

template<>
struct formatting_size_traits<char> {
    static std::size_t size(const std::string& s, const std::locale& loc);
};

template<>
struct formatting_size_traits<wchar_t> {
    static std::size_t size(const std::wstring& s, const std::locale& loc);
};

/// The number output facet. What a number written to a stream becomes depends
/// on the stream's ios_info display field: classic "C" text, the locale's
/// number format, a currency amount, or a point in time (seconds since the
/// epoch) shown as a date, a time, both or through a pattern. Backends derive
/// from it to write currency their own way.
template<typename CharType>
class base_num_format : public std::num_put<CharType> {
public:
    using char_type = CharType;
    using iter_type = std::ostreambuf_iterator<CharType>;
    using string_type = std::basic_string<CharType>;

    explicit base_num_format(std::size_t refs = 0);
    /// For a backend whose narrow number punctuation may take more than one
    /// byte (U+202F or U+066B in UTF-8): with `multibyte_punctuation`, locale
    /// numbers are written with the whole texts that the backend's numpunct
    /// keeps beside its single characters.
    base_num_format(bool multibyte_punctuation, std::size_t refs);

protected:
    ~base_num_format() override;

    using std::num_put<CharType>::do_put;
    iter_type do_put(iter_type out, std::ios_base& ios, char_type fill, long val) const override;
    iter_type do_put(iter_type out, std::ios_base& ios, char_type fill, unsigned long val) const override;
    iter_type do_put(iter_type out, std::ios_base& ios, char_type fill, long long val) const override;
    iter_type do_put(iter_type out, std::ios_base& ios, char_type fill, unsigned long long val) const override;
    iter_type do_put(iter_type out, std::ios_base& ios, char_type fill, double val) const override;
    iter_type do_put(iter_type out, std::ios_base& ios, char_type fill, long double val) const override;

    /// Writes `val` currency units; `intl` asks for the international form.
    /// This one goes through the locale's std::moneypunct and std::money_put.
    virtual iter_type do_format_currency(bool intl, iter_type out, std::ios_base& ios, char_type fill,
                                         long double val) const;

private:
    template<typename ValueType>
    iter_type do_real_put(iter_type out, std::ios_base& ios, char_type fill, ValueType val) const;
    template<bool intl>
    iter_type format_currency(iter_type out, std::ios_base& ios, char_type fill, long double val) const;
    iter_type format_time(iter_type out, std::ios_base& ios, char_type fill, std::time_t time,
                          const string_type& format) const;

    bool multibyte_punctuation_ = false;
};

/// The number input facet: reads classic "C" numbers, currency amounts or the
/// locale's number format, as the stream's ios_info display field says.
template<typename CharType>
class base_num_parse : public std::num_get<CharType> {
public:
    using char_type = CharType;
    using iter_type = std::istreambuf_iterator<CharType>;

    explicit base_num_parse(std::size_t refs = 0);
    /// As for base_num_format: locale numbers are read with the whole texts.
    base_num_parse(bool multibyte_punctuation, std::size_t refs);

protected:
    ~base_num_parse() override;

    using std::num_get<CharType>::do_get;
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
    iter_type do_real_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                          ValueType& val) const;
    template<bool intl>
    iter_type parse_currency(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                             long double& amount) const;

    bool multibyte_punctuation_ = false;
};

extern template class base_num_format<char>;
extern template class base_num_format<wchar_t>;
extern template class base_num_parse<char>;
extern template class base_num_parse<wchar_t>;

} // namespace util
} // namespace locale
} // namespace halyx

#endif
