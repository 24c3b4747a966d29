// Splitting format strings into text and placeholders. Format strings come
// from translators' catalogs: every path is bounded by the end pointer and a
// malformed string degrades to text instead of failing.
#include <halyx/locale/format.hpp>
#include <halyx/locale/utf.hpp>

#include <iterator>

namespace halyx {
namespace locale {
namespace details {
namespace {

template<typename CharType>
bool is_blank(CharType c)
{
    return c == CharType(' ') || c == CharType('\t') || c == CharType('\r') || c == CharType('\n');
}

void append_narrow(std::string& out, char c)
{
    out += c;
}

// Wide options are handed on in UTF-8; values that are not code points are dropped.
void append_narrow(std::string& out, wchar_t wc)
{
    const auto c = static_cast<utf::code_point>(wc);
    if (utf::is_valid_codepoint(c))
        utf::utf_traits<char>::encode(c, std::back_inserter(out));
}

void trim_end(std::string& s, std::size_t keep)
{
    while (s.size() > keep && is_blank(s.back()))
        s.pop_back();
}

// Reads the options of one placeholder from `p` (just after its `{`). On
// success `p` is left after the closing `}`; false when the string ends first.
template<typename CharType>
bool read_placeholder(const CharType*& p, const CharType* end, std::vector<format_option>& options)
{
    const CharType* q = p;
    for (;;) {
        format_option option;
        while (q != end && is_blank(*q))
            ++q;
        while (q != end && *q != CharType('=') && *q != CharType(',') && *q != CharType('}'))
            append_narrow(option.key, *q++);
        trim_end(option.key, 0);
        if (q == end)
            return false;
        if (*q == CharType('=')) {
            ++q;
            while (q != end && is_blank(*q))
                ++q;
            std::size_t quoted_end = 0;  // blanks up to here came from quotes
            while (q != end && *q != CharType(',') && *q != CharType('}')) {
                if (*q != CharType('\'')) {
                    append_narrow(option.value, *q++);
                    continue;
                }
                ++q;
                for (;;) {
                    if (q == end)
                        return false;
                    if (*q == CharType('\'')) {
                        if (end - q > 1 && q[1] == CharType('\'')) {
                            option.value += '\'';
                            q += 2;
                            continue;
                        }
                        ++q;
                        break;
                    }
                    append_narrow(option.value, *q++);
                }
                quoted_end = option.value.size();
            }
            if (q == end)
                return false;
            trim_end(option.value, quoted_end);
        }
        if (!option.key.empty())
            options.push_back(std::move(option));
        if (*q++ == CharType('}')) {
            p = q;
            return true;
        }
    }
}

template<typename CharType>
std::vector<format_segment<CharType>> parse(const CharType* begin, const CharType* end)
{
    std::vector<format_segment<CharType>> segments;
    std::basic_string<CharType> text;
    auto flush = [&] {
        if (text.empty())
            return;
        segments.emplace_back();
        segments.back().text.swap(text);
    };
    if (!begin)
        return segments;
    const CharType* p = begin;
    while (p != end) {
        const CharType c = *p;
        if ((c == CharType('{') || c == CharType('}')) && end - p > 1 && p[1] == c) {
            text += c;
            p += 2;
        } else if (c == CharType('{')) {
            const CharType* q = p + 1;
            format_segment<CharType> placeholder;
            placeholder.placeholder = true;
            if (!read_placeholder(q, end, placeholder.options)) {
                text.append(p, end);
                break;
            }
            flush();
            segments.push_back(std::move(placeholder));
            p = q;
        } else {
            text += c;
            ++p;
        }
    }
    flush();
    return segments;
}

} // namespace

std::vector<format_segment<char>> parse_format(const char* begin, const char* end)
{
    return parse(begin, end);
}

std::vector<format_segment<wchar_t>> parse_format(const wchar_t* begin, const wchar_t* end)
{
    return parse(begin, end);
}

} // namespace details
} // namespace locale
} // namespace halyx
