#include "sort_key_field.hpp"

#include "tool.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace tool {
namespace {

// The decimal number in `key` at `at`; advances `at` past it.
std::size_t number(const std::string& key, std::size_t& at, const char* what)
{
    std::size_t end = at;
    while (end < key.size() && key[end] >= '0' && key[end] <= '9')
        ++end;
    if (end == at)
        throw error("sort: invalid key " + key + ": " + what + " expected");
    errno = 0;
    const unsigned long long v = std::strtoull(key.substr(at, end - at).c_str(), nullptr, 10);
    at = end;
    // Beyond any line: the key is then empty, as it would be.
    return errno == ERANGE || v > (std::size_t(1) << 40) ? std::size_t(1) << 40 : static_cast<std::size_t>(v);
}

} // namespace

key_field::key_field(const std::string& key)
{
    std::size_t at = 0;
    start_field_ = number(key, at, "a field number");
    if (start_field_ == 0)
        throw error("sort: invalid key " + key + ": fields count from 1");
    if (at < key.size() && key[at] == '.') {
        ++at;
        start_char_ = number(key, at, "a character offset");
        if (start_char_ == 0)
            throw error("sort: invalid key " + key + ": characters count from 1");
    }
    if (at < key.size() && key[at] == ',') {
        ++at;
        end_field_ = number(key, at, "a field number");
        if (end_field_ == 0)
            throw error("sort: invalid key " + key + ": fields count from 1");
        if (at < key.size() && key[at] == '.') {
            ++at;
            end_char_ = number(key, at, "a character offset");
        }
    }
    if (at != key.size())
        throw error("sort: invalid key " + key + ": only POS1[,POS2] with POS = F[.C] is supported, without "
                                                  "ordering letters");
}

const char* key_field::skip_fields(const char* p, const char* end, std::size_t fields, bool past_last_separator) const
{
    for (; p < end && fields > 0; --fields) {
        if (separator_ >= 0) {
            p = std::find(p, end, static_cast<char>(separator_));
            if (p < end && (fields > 1 || past_last_separator))
                ++p;
        } else {
            while (p < end && blank(*p))
                ++p;
            while (p < end && !blank(*p))
                ++p;
        }
    }
    return p;
}

std::string_view key_field::of(std::string_view line) const
{
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* first = skip_fields(begin, end, start_field_ - 1, true);
    first += std::min<std::size_t>(static_cast<std::size_t>(end - first), start_char_ - 1);
    const char* last = end;
    if (end_field_ > 0) {
        if (end_char_ == 0) {
            last = skip_fields(begin, end, end_field_, false);
        } else {
            last = skip_fields(begin, end, end_field_ - 1, true);
            last += std::min<std::size_t>(static_cast<std::size_t>(end - last), end_char_);
        }
    }
    return last <= first ? std::string_view() : std::string_view(first, static_cast<std::size_t>(last - first));
}

} // namespace tool
