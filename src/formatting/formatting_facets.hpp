#ifndef HALYX_LOCALE_SRC_FORMATTING_FORMATTING_FACETS_HPP
#define HALYX_LOCALE_SRC_FORMATTING_FORMATTING_FACETS_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/formatting.hpp>
#include "formatting/parse_tz.hpp"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <ios>
#include <locale>
#include <string>

namespace halyx {
namespace locale {
namespace util {

/// Display positions of formatted text, for padding to a stream's width:
/// for a char string in a locale with the info facet, its characters (code
/// points in UTF-8, characters of the locale's codecvt in other multibyte
/// code sets); otherwise code units.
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

/// A value on its way to a number writer: integers keep all their bits,
/// a floating value its type (hexadecimal floats differ between them).
struct number_value {
    enum kind_type { signed_integer, unsigned_integer, floating, long_floating } kind;
    union { // the member `kind` names
        long long i;
        unsigned long long u;
        long double f;
    };

    number_value(long long v) : kind(signed_integer), i(v) {}
    number_value(long v) : kind(signed_integer), i(v) {}
    number_value(unsigned long long v) : kind(unsigned_integer), u(v) {}
    number_value(unsigned long v) : kind(unsigned_integer), u(v) {}
    number_value(double v) : kind(floating), f(v) {}
    number_value(long double v) : kind(long_floating), f(v) {}

    bool is_integer() const { return kind == signed_integer || kind == unsigned_integer; }
    /// The value as a long double: exact for every integer of 64 bits.
    long double as_long_double() const
    {
        return kind == signed_integer ? static_cast<long double>(i)
                                      : kind == unsigned_integer ? static_cast<long double>(u) : f;
    }
};

/// What a number reader took off a stream, spelled as the classic locale
/// spells numbers: a sign, digits, for a real a '.', digits and an exponent.
/// The number front end stores it into the target as std::num_get stores.
struct parsed_number {
    enum status_type {
        invalid,      ///< not a number: 0 is stored
        bad_grouping, ///< the digits are stored, with failbit
        ok
    } status = invalid;
    std::string classic;
};

/// The number output facet: the one display-mode dispatch of every backend.
/// What a number written to a stream becomes depends on the stream's
/// ios_info display field: classic "C" text, the locale's number format (and
/// percent, spell-out and ordinal), a currency amount, or a point in time
/// (seconds since the epoch) shown as a date, a time, both or through a
/// pattern. A backend derives from it and writes the modes it has its own
/// data for; a value a writer cannot show sets failbit and writes nothing.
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
    iter_type do_put(iter_type out, std::ios_base& ios, char_type fill, long val) const final;
    iter_type do_put(iter_type out, std::ios_base& ios, char_type fill, unsigned long val) const final;
    iter_type do_put(iter_type out, std::ios_base& ios, char_type fill, long long val) const final;
    iter_type do_put(iter_type out, std::ios_base& ios, char_type fill, unsigned long long val) const final;
    iter_type do_put(iter_type out, std::ios_base& ios, char_type fill, double val) const final;
    iter_type do_put(iter_type out, std::ios_base& ios, char_type fill, long double val) const final;

    // The writers. Each writes `val` padded to the stream's width in
    // characters and sets the width to 0, or returns false (writing nothing)
    // when it cannot show the value.

    /// display_number, display_percent, display_spellout, display_ordinal and
    /// unknown modes: here all of them a locale number.
    virtual bool do_format_number(std::uint64_t display, iter_type& out, std::ios_base& ios, char_type fill,
                                  const number_value& val) const;
    /// `val` currency units; `intl` asks for the international form. This
    /// one goes through the locale's std::moneypunct and std::money_put.
    virtual bool do_format_currency(bool intl, iter_type& out, std::ios_base& ios, char_type fill,
                                    const number_value& val) const;
    /// display_date, display_time, display_date_time, display_pattern: here
    /// the locale's time_put with %x, %X, %c or the stream's pattern.
    virtual bool do_format_time(std::uint64_t display, iter_type& out, std::ios_base& ios, char_type fill,
                                const number_value& val) const;

private:
    template<typename ValueType>
    iter_type do_real_put(iter_type out, std::ios_base& ios, char_type fill, ValueType val) const;
    template<typename ValueType>
    iter_type put_locale_number(iter_type out, std::ios_base& ios, char_type fill, ValueType val) const;
    template<bool intl>
    iter_type format_currency(iter_type out, std::ios_base& ios, char_type fill, const number_value& val) const;
    bool format_time(iter_type& out, std::ios_base& ios, char_type fill, std::time_t time,
                     const string_type& format) const;

    bool multibyte_punctuation_ = false;
};

/// The number input facet: the one display-mode dispatch of every backend,
/// over readers a backend may replace. Whatever the mode, a failed read
/// stores what std::num_get stores: 0 when the text is no number, the
/// type's limit when it is out of range, the digits when only their
/// grouping is wrong, each with failbit.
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
                     long& val) const final;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                     long long& val) const final;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                     unsigned short& val) const final;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                     unsigned int& val) const final;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                     unsigned long& val) const final;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                     unsigned long long& val) const final;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                     float& val) const final;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                     double& val) const final;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                     long double& val) const final;

    // The readers. Each takes one value off [in, end) into `result` and
    // adds eofbit to `err` when it reached the end; the front end stores.

    /// Every mode but classic and currency (a decimal integer or a real, as
    /// `real` says): here a locale number.
    virtual iter_type do_read_number(std::uint64_t display, iter_type in, iter_type end, std::ios_base& ios,
                                     std::ios_base::iostate& err, bool real, parsed_number& result) const;
    /// A currency amount in currency units, as the locale writes it.
    virtual iter_type do_read_currency(bool intl, iter_type in, iter_type end, std::ios_base& ios,
                                       std::ios_base::iostate& err, parsed_number& result) const;

private:
    template<typename ValueType>
    iter_type do_real_get(iter_type in, iter_type end, std::ios_base& ios, std::ios_base::iostate& err,
                          ValueType& val) const;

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
