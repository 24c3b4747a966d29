// Writing a parsed format string to a stream.
#include <halyx/locale/format.hpp>

#include <cstdlib>

namespace halyx {
namespace locale {
namespace details {
namespace {

bool all_digits(const std::string& s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return !s.empty();
}

template<typename CharType>
void write_all(std::basic_ostream<CharType>& out, const std::vector<format_segment<CharType>>& segments,
               const std::vector<std::shared_ptr<const format_argument<CharType>>>& args)
{
    for (const auto& segment : segments) {
        if (!segment.placeholder) {
            out.write(segment.text.data(), static_cast<std::streamsize>(segment.text.size()));
            continue;
        }
        int position = -1;
        for (const auto& option : segment.options)
            if (all_digits(option.key))
                position = std::atoi(option.key.c_str()) - 1;
        if (position >= 0 && static_cast<std::size_t>(position) < args.size())
            args[static_cast<std::size_t>(position)]->write(out);
    }
}

} // namespace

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
