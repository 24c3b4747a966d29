#ifndef HALYX_LOCALE_FORMAT_PARSER_HPP
#define HALYX_LOCALE_FORMAT_PARSER_HPP

#include <halyx/locale/config.hpp>

#include <ios>
#include <locale>
#include <memory>
#include <string>

namespace halyx {
namespace locale {
namespace details {

/// Applies the key/value options of one format placeholder to a stream and
/// puts the stream back afterwards:
///
///     format_parser p(stream, &stream, imbue_stream);
///     p.set_one_flag("num", "hex");
///     stream << value;
///     p.restore();
///
/// The destructor does not restore.
class HALYX_LOCALE_API format_parser {
public:
    using imbue_callback_type = void (*)(void*, const std::locale&);

    format_parser(std::ios_base& ios, void* cookie, imbue_callback_type imbue_callback);
    ~format_parser();
    format_parser(const format_parser&) = delete;
    format_parser& operator=(const format_parser&) = delete;

    /// Imbues the caller's stream through the callback.
    void imbue(const std::locale& loc);
    /// Puts back the flags, precision, formatting state and locale the stream
    /// had at construction, and clears the width.
    void restore();
    /// Zero-based argument index chosen by a numeric key, -1 when none.
    int get_position();
    /// Applies one option; unknown keys and values are ignored.
    void set_one_flag(const std::string& key, const std::string& value);

private:
    struct data;
    std::ios_base& ios_;
    std::unique_ptr<data> d;
};

} // namespace details
} // namespace locale
} // namespace halyx

#endif
