// Writing a parsed format string to a stream: each placeholder's options are
// applied to the stream for the one argument it writes, then undone.
#include <halyx/locale/format.hpp>
#include <halyx/locale/format_parser.hpp>

#include <halyx/locale/encoding.hpp>
#include "formatting/formatting_facets.hpp"
#include <halyx/locale/encoding_errors.hpp>
#include <halyx/locale/info.hpp>

#include "formatting/option_int.hpp"

#include <exception>
#include <new>

namespace halyx {
namespace locale {
namespace details {
namespace {

template<typename CharType>
void imbue_stream(void* stream, const std::locale& loc)
{
    static_cast<std::basic_ostream<CharType>*>(stream)->imbue(loc);
}

// A translator's typo must not make one placeholder pad to kilobytes: such
// widths and precisions are dropped here, well inside the bound that the
// parser keeps for every caller.
constexpr int size_limit = 1000;
static_assert(size_limit <= max_width_or_precision, "the writer's limit lies within the parser's");

bool oversized(const format_option& option)
{
    if (option.key != "w" && option.key != "width" && option.key != "p" && option.key != "precision")
        return false;
    const int v = option_int(option.value);
    return v > size_limit || v < -size_limit;
}

template<typename CharType>
void write_placeholder(std::basic_ostream<CharType>& out, const format_segment<CharType>& segment,
                       const std::vector<std::shared_ptr<const format_argument<CharType>>>& args)
{
    format_parser parser(out, &out, &imbue_stream<CharType>);
    for (const format_option& option : segment.options) {
        if (oversized(option))
            continue;
        // An option this stream cannot take (a locale that cannot be made,
        // a stream locale without the library's facets) is skipped like an
        // unknown key: a translator's typo must not break the output.
        try {
            parser.set_one_flag(option.key, option.value);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
        }
    }
    const int position = parser.get_position();
    try {
        if (position >= 0 && static_cast<std::size_t>(position) < args.size())
            args[static_cast<std::size_t>(position)]->write(out);
    } catch (...) {
        parser.restore();
        throw;
    }
    parser.restore();
}

template<typename CharType>
void write_all(std::basic_ostream<CharType>& out, const std::vector<format_segment<CharType>>& segments,
               const std::vector<std::shared_ptr<const format_argument<CharType>>>& args)
{
    for (const auto& segment : segments) {
        if (segment.placeholder)
            write_placeholder(out, segment, args);
        else
            out.write(segment.text.data(), static_cast<std::streamsize>(segment.text.size()));
    }
}

/// The encoding text of the stream's locale is written in.
std::string stream_encoding(const std::ios_base& ios)
{
    const std::locale loc = ios.getloc();
    if (std::has_facet<info>(loc))
        return std::use_facet<info>(loc).get_string_property(info::info_encoding);
    return "UTF-8";
}

template<typename CharType>
void write_padded_text(std::basic_ostream<CharType>& out, const std::basic_string<CharType>& text)
{
    const std::streamsize w = out.width();
    if (w <= 0) {
        out << text;
        return;
    }
    const std::size_t n = util::formatting_size_traits<CharType>::size(text, out.getloc());
    const std::size_t pad = n < static_cast<std::size_t>(w) ? static_cast<std::size_t>(w) - n : 0;
    std::basic_string<CharType> padded;
    padded.reserve(text.size() + pad);
    const bool left = (out.flags() & std::ios_base::adjustfield) == std::ios_base::left;
    if (left)
        padded.append(text).append(pad, out.fill());
    else
        padded.append(pad, out.fill()).append(text);
    out.width(0);
    out << padded;
}

} // namespace

// The standard output of a string pads by code units; a width counts
// characters, as the library's number facets count them.
void write_text(std::basic_ostream<char>& out, const std::string& text)
{
    write_padded_text(out, text);
}

void write_text(std::basic_ostream<wchar_t>& out, const std::wstring& text)
{
    write_padded_text(out, text);
}

// Converted text goes out as any string argument does, so that width and
// adjustment apply; an encoding the converter does not know writes nothing.
void write_foreign(std::basic_ostream<char>& out, const std::wstring& text)
{
    std::string narrow;
    try {
        narrow = conv::from_utf<wchar_t>(text.data(), text.data() + text.size(), stream_encoding(out),
                                         conv::skip_invalid);
    } catch (const conv::invalid_charset_error&) {
    }
    write_text(out, narrow);
}

void write_foreign(std::basic_ostream<wchar_t>& out, const std::string& text)
{
    std::wstring wide;
    try {
        wide = conv::to_utf<wchar_t>(text.data(), text.data() + text.size(), stream_encoding(out), conv::skip_invalid);
    } catch (const conv::invalid_charset_error&) {
    }
    write_text(out, wide);
}

void write_format(std::basic_ostream<char>& out, const std::vector<format_segment<char>>& segments,
                  const std::vector<std::shared_ptr<const format_argument<char>>>& args)
{
    write_all(out, segments, args);
}

void write_format(std::basic_ostream<wchar_t>& out, const std::vector<format_segment<wchar_t>>& segments,
                  const std::vector<std::shared_ptr<const format_argument<wchar_t>>>& args)
{
    write_all(out, segments, args);
}

} // namespace details
} // namespace locale
} // namespace halyx
