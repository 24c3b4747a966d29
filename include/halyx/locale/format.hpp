#ifndef HALYX_LOCALE_FORMAT_HPP
#define HALYX_LOCALE_FORMAT_HPP

#include <halyx/locale/config.hpp>
#include <halyx/locale/message.hpp>
#include <halyx/locale/text_argument.hpp>

#include <cstddef>
#include <locale>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace halyx {
namespace locale {

/// Format strings
/// ==============
///
///     std::cout << format(translate("{1} file deleted", "{1} files deleted", n)) % n;
///
/// Text is copied as it stands; `{{` and `}}` write one brace. A placeholder
/// is `{` options `}`, options separated by commas, each `key` or
/// `key=value`. A value may be quoted in single quotes to hold commas and
/// braces, `''` writing one quote inside quotes; quoted and unquoted parts of
/// one value join. Blanks (space, tab, CR, LF) around keys and unquoted
/// values are ignored. A key of digits selects the argument (`{1}` is the
/// first); the other keys are the stream options: `{1,num}`, `{2,cur=iso}`,
/// `{1,date=l,tz=GMT}`, `{1,ftime='%H:%M'}`, `{1,w=8,>}`, `{1,locale=de_DE}`.
/// Each placeholder changes the stream only while its argument is written.
///
/// Format strings come from translators, so a malformed one is written as
/// well as it can be and never throws:
/// - a `}` outside a placeholder that is not doubled is written as it is;
/// - a placeholder without an argument index, or whose index is not in
///   1..number of arguments, writes nothing;
/// - a placeholder that is not closed before the end of the string (also
///   inside an open quote) is written as plain text, from its `{` to the end;
/// - an option that cannot be applied (unknown key or value, a `locale` the
///   stream cannot switch to) is ignored, and so is a width or precision
///   beyond 1000 either way, which would only make the output enormous.
/// Only a failure to allocate, or an exception of an argument's own output
/// operator, leaves `write`.

namespace details {

/// One `key` or `key=value` of a placeholder, blanks and quotes removed.
/// Wide format strings give their options in UTF-8.
struct format_option {
    std::string key;
    std::string value;
};

/// A run of plain text, or a placeholder with its options.
template<typename CharType>
struct format_segment {
    bool placeholder = false;
    std::basic_string<CharType> text;
    std::vector<format_option> options;
};

/// Splits a format string into text and placeholders, following the rules
/// above; never throws except std::bad_alloc.
HALYX_LOCALE_API std::vector<format_segment<char>> parse_format(const char* begin, const char* end);
HALYX_LOCALE_API std::vector<format_segment<wchar_t>> parse_format(const wchar_t* begin, const wchar_t* end);

/// One bound argument of a format: a copy of the value that writes itself.
template<typename CharType>
class format_argument {
public:
    virtual ~format_argument() = default;
    virtual void write(std::basic_ostream<CharType>& out) const = 0;
};

template<typename CharType, typename T>
class format_value final : public format_argument<CharType> {
public:
    explicit format_value(T v) : value_(std::move(v)) {}
    void write(std::basic_ostream<CharType>& out) const override { out << value_; }

private:
    T value_;
};

/// Writes text padded to the stream's width in characters (code points in a
/// UTF-8 locale), as the library's number facets pad.
HALYX_LOCALE_API void write_text(std::basic_ostream<char>& out, const std::string& text);
HALYX_LOCALE_API void write_text(std::basic_ostream<wchar_t>& out, const std::wstring& text);

template<typename CharType>
class format_value<CharType, std::basic_string<CharType>> final : public format_argument<CharType> {
public:
    explicit format_value(std::basic_string<CharType> v) : value_(std::move(v)) {}
    void write(std::basic_ostream<CharType>& out) const override { write_text(out, value_); }

private:
    std::basic_string<CharType> value_;
};

/// Text of the other character type, copied when bound and converted
/// through the encoding of the stream's locale when written (UTF-8 for a
/// locale without the library's info facet); what does not convert is dropped.
template<typename FromChar>
struct foreign_text {
    std::basic_string<FromChar> text;
};

HALYX_LOCALE_API void write_foreign(std::basic_ostream<char>& out, const std::wstring& text);
HALYX_LOCALE_API void write_foreign(std::basic_ostream<wchar_t>& out, const std::string& text);

template<typename CharType, typename FromChar>
class format_value<CharType, foreign_text<FromChar>> final : public format_argument<CharType> {
public:
    explicit format_value(foreign_text<FromChar> v) : value_(std::move(v)) {}
    void write(std::basic_ostream<CharType>& out) const override { write_foreign(out, value_.text); }

private:
    foreign_text<FromChar> value_;
};

/// What an argument of type T is stored as. Text is always copied, so a
/// format never points into a caller's buffer: pointers and views of the
/// format's own character type become strings; text of the other character
/// type is kept for conversion when written.
template<typename CharType, typename T, typename Char = typename text_char<std::decay_t<T>>::type>
struct format_storage_of {
    using type = std::conditional_t<std::is_void<Char>::value, std::decay_t<T>,
                                    std::conditional_t<std::is_same<Char, CharType>::value, std::basic_string<CharType>,
                                                       foreign_text<Char>>>;
};

template<typename CharType, typename T>
using format_storage = typename format_storage_of<CharType, T>::type;

/// A copy of a text argument; a null pointer writes nothing.
template<typename T>
std::basic_string<text_char_t<T>> copy_text(const T& s)
{
    return std::basic_string<text_char_t<T>>(text_view(s));
}

/// Builds the stored copy of a bound argument.
template<typename CharType, typename T>
format_storage<CharType, T> make_storage(const T& value)
{
    using stored = format_storage<CharType, T>;
    using Char = typename text_char<std::decay_t<T>>::type;
    if constexpr (std::is_void<Char>::value)
        return stored(value);
    else if constexpr (std::is_same<Char, CharType>::value)
        return copy_text(value);
    else
        return stored{copy_text(value)};
}

/// Writes `segments` to `out`, placeholder by placeholder.
HALYX_LOCALE_API void write_format(std::basic_ostream<char>& out, const std::vector<format_segment<char>>& segments,
                                   const std::vector<std::shared_ptr<const format_argument<char>>>& args);
HALYX_LOCALE_API void write_format(std::basic_ostream<wchar_t>& out,
                                   const std::vector<format_segment<wchar_t>>& segments,
                                   const std::vector<std::shared_ptr<const format_argument<wchar_t>>>& args);

} // namespace details

/// A format string with its bound arguments. The string may be a message,
/// translated when the format is written, through the target stream's
/// locale and domain. Arguments are copied when bound; copies of a format
/// share them.
template<typename CharType>
class basic_format {
public:
    /// The character type, its string, and the message a format may be made of.
    ///@{
    using char_type = CharType;
    using string_type = std::basic_string<CharType>;
    using message_type = basic_message<CharType>;

    ///@}
    /// A format of the text `text`, copied (a null pointer is empty).
    explicit basic_format(const char_type* text) : text_(text ? text : string_type()) {}
    /// A format of the text `text`.
    explicit basic_format(string_type text) : text_(std::move(text)) {}
    /// A format of a message, translated by the stream it is written to.
    explicit basic_format(message_type text) : message_(std::move(text)), translated_(true) {}

    /// Binds the next argument: the first `%` gives `{1}`.
    template<typename T>
    basic_format& operator%(const T& value)
    {
        using stored = details::format_storage<CharType, T>;
        args_.push_back(
            std::make_shared<details::format_value<CharType, stored>>(details::make_storage<CharType>(value)));
        return *this;
    }

    /// Writes the text with the bound arguments to `out`, in its locale.
    void write(std::basic_ostream<CharType>& out) const
    {
        const string_type text =
            translated_ ? message_.str(out.getloc(), details::stream_domain_id(out)) : string_type();
        const string_type& source = translated_ ? text : text_;
        details::write_format(out, details::parse_format(source.data(), source.data() + source.size()), args_);
    }

    /// The formatted text in `loc`.
    string_type str(const std::locale& loc = std::locale()) const
    {
        std::basic_ostringstream<CharType> out;
        out.imbue(loc);
        write(out);
        return out.str();
    }

private:
    string_type text_;
    message_type message_;
    bool translated_ = false;
    std::vector<std::shared_ptr<const details::format_argument<CharType>>> args_;
};

using format = basic_format<char>;
using wformat = basic_format<wchar_t>;

template<typename CharType>
std::basic_ostream<CharType>& operator<<(std::basic_ostream<CharType>& out, const basic_format<CharType>& f)
{
    f.write(out);
    return out;
}

} // namespace locale
} // namespace halyx

#endif
